#!/usr/bin/env bash
# Installs what is missing, builds the Win32 program and the native build,
# and runs every test: unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then unit and end-to-end tests (the real
# kestovar.exe under Wine) on the optimised native build, the end-to-end ones
# three times in a row. Each configuration is a preset of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh

echo "== Win32 build (MinGW-w64 i686)"
cmake --preset win
cmake --build --preset win -j "$jobs"

echo "== Unit tests under ASan and UBSan"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== Unit and end-to-end tests"
cmake --preset native -DKESTOVAR_EXE="$PWD/build-win/kestovar.exe"
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== End-to-end tests twice more in a row, each run in a new session: no case may rely on the ones before it"
for run in 2 3; do
    echo "-- end-to-end run $run of 3"
    ctest --preset e2e
done

echo "== Fuzz targets over their corpus and a bounded number of new inputs (clang)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
