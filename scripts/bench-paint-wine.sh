#!/bin/sh
# Runs kestovar-paint-bench.exe under Wine on an Xvfb display of its own, in a
# folder holding the demo images, and prints its figures.
#
#   scripts/bench-paint-wine.sh BENCH_EXE MAKE_DEMO_IMAGES
#
# BENCH_EXE: kestovar-paint-bench.exe of the Windows build (beside kestovar.exe);
# MAKE_DEMO_IMAGES: the native make-demo-images. The display and the Wine
# prefix are made for this run and removed afterwards; ~/.wine is not touched.
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BENCH_EXE MAKE_DEMO_IMAGES" >&2
    exit 64
fi
bench_exe=$(realpath "$1")
make_demo_images=$(realpath "$2")

root=$(mktemp -d "${TMPDIR:-/tmp}/kestovar-bench-XXXXXX")
xvfb_pid=
cleanup() {
    if [ -d "$root/prefix" ]; then
        WINEPREFIX="$root/prefix" wineserver -k 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

mkdir "$root/fb" "$root/images"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$root/fb" -nolisten tcp -nocursor \
    3>"$root/display" >"$root/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
while [ ! -s "$root/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        echo "Xvfb did not start:" >&2
        cat "$root/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

export DISPLAY=":$(cat "$root/display")"
export WINEPREFIX="$root/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

"$make_demo_images" "$root/images"
wineboot -i >"$root/wineboot.log" 2>&1
cd "$root/images"
wine "$bench_exe"
