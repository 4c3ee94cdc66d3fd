#!/usr/bin/env bash
# Installs what is missing, builds the Win32 program and the native build,
# and runs every test: unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then unit and end-to-end tests (the real
# kestovar.exe under Wine) on the optimised native build, the end-to-end ones
# three times in a row.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh

echo "== Win32 build (MinGW-w64 i686)"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
cmake --build build-win -j "$jobs"

echo "== Unit tests under ASan and UBSan"
cmake -S . -B build-asan -DKESTOVAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan -L unit --output-on-failure -j "$jobs"

echo "== Unit and end-to-end tests"
cmake -S . -B build -DKESTOVAR_TESTS=ON -DKESTOVAR_BENCH=ON -DKESTOVAR_EXE="$PWD/build-win/kestovar.exe"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== End-to-end tests twice more in a row, each run in a new session: no case may rely on the ones before it"
for run in 2 3; do
    echo "-- end-to-end run $run of 3"
    ctest --test-dir build -L e2e --output-on-failure
done

echo "== Fuzz targets over their corpus and a bounded number of new inputs (clang)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKESTOVAR_FUZZ=ON -DKESTOVAR_TESTS=OFF -DKESTOVAR_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs" --target fuzz-targets
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"
