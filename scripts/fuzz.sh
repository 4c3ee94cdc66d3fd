#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60),
# or only the targets named: scripts/fuzz.sh [SECONDS] [NAME...].
# New inputs collect in build-fuzz/fuzz/found/NAME; a crash leaves its input
# (crash-...) in the repository's top folder, where the script runs from: fix
# it, then add the input to fuzz/corpus/NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for folder in fuzz/corpus/*/; do
        names+=("$(basename "$folder")")
    done
fi
for name in "${names[@]}"; do
    echo "== $name: ${seconds}s"
    mkdir -p "build-fuzz/fuzz/found/$name"
    "build-fuzz/fuzz/$name-fuzz" -max_total_time="$seconds" -max_len=65536 \
        "build-fuzz/fuzz/found/$name" "fuzz/corpus/$name"
done
