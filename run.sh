#!/usr/bin/env bash
# Builds the program and starts it under Wine on the project's demo images
# (made in build/demo). Needs an X display: run it in a desktop session.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-deps.sh --run-only

cmake --preset win
cmake --build --preset win -j "$jobs" --target kestovar
# Keep the options of a native build that is already there (the test
# command's); a new one needs no test or benchmark libraries.
if [[ ! -f build/CMakeCache.txt ]]; then
    cmake --preset run
fi
cmake --build --preset run -j "$jobs"

demo="$PWD/build/demo"
if [[ ! -f "$demo/Kestovar.gba" || ! -f "$demo/Kestovar_Hack.gba" ]]; then
    # The folder is the build's own: the image that is still there is replaced too.
    build/tools/demo/make-demo-images --force "$demo"
fi

if [[ -z "${DISPLAY:-}" ]]; then
    echo "run.sh: no X display (DISPLAY is not set); start it from a desktop session." >&2
    exit 1
fi
echo "Starting kestovar.exe in $demo (arrow keys: Up/Down page, Right switches image, Left edits)"
cd "$demo"
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$OLDPWD/build-win/kestovar.exe"
