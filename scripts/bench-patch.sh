#!/usr/bin/env bash
# kestovar-cli patch create --from --to beside xdelta3 -e -9 -S none, as whole
# commands with hyperfine (medians of 15), on the pairs of
# bench/patch_bench.cpp: the demo images and the seeded edits of an 8 MiB
# image. Prints each pair's median times and their ratio.
#
#   scripts/bench-patch.sh [BUILD_FOLDER]      (default: build, configured with -DKESTOVAR_BENCH=ON)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/bench_setup.sh"
bench_setup "${1:-build}" "$(command -v xdelta3)" "$(realpath "${1:-build}")/bench/kestovar-bench"
KESTOVAR_PATCH_PAIRS=$work "$build/bench/kestovar-bench" --benchmark_list_tests >/dev/null
cd "$work"
printf '%-18s %10s %10s %8s\n' pair kestovar xdelta3 ratio
for source in *.source; do
    pair=${source%.source}
    hyperfine -N -w 3 -r 15 --export-json "$pair.json" \
        "$cli patch create $pair.bps --from $pair.source --to $pair.target" \
        "xdelta3 -e -9 -S none -f -s $pair.source $pair.target $pair.vcdiff" >/dev/null
    python3 - "$pair" <<'PY'
import json, sys
pair = sys.argv[1]
ours, theirs = (r["median"] * 1000 for r in json.load(open(pair + ".json"))["results"])
print(f"{pair:<18} {ours:8.1f}ms {theirs:8.1f}ms {ours / theirs:7.2f}x")
PY
done
