#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 xvfb xdotool locales-all  # locales-all: the window under Polish and Russian locales
    console-setup-linux python3
    gettext libmgba-dev xdelta3 libz-mingw-w64-dev libutf8proc-dev libtomlplusplus-dev
    tidy python3-pil python3-selenium zip unzip
    clang libclang-rt-14-dev
    hyperfine
)
# A spreadsheet program (Gnumeric's ssconvert) for the CSV tests, translate-toolkit
# and ImageMagick, Chromium and its driver for the browser tests, without
# the desktop it recommends; the ARM compiler of the demo cartridge's program,
# without the C library it recommends (the program links none).
lean_packages=(gnumeric translate-toolkit imagemagick chromium chromium-driver gcc-arm-none-eabi)
if [[ "${1:-}" == "--run-only" ]]; then
    packages=(cmake make g++ pkg-config libpng-dev zlib1g-dev libutf8proc-dev g++-mingw-w64-i686
              binutils-mingw-w64-i686 libz-mingw-w64-dev libtomlplusplus-dev wine wine32:i386
              console-setup-linux)
    lean_packages=(gcc-arm-none-eabi)
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

# The packages of the list given that are not installed yet.
missing_of() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || echo "$package"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${lean_packages[@]}")
if [[ ${#missing[@]} -eq 0 && ${#missing_lean[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]} ${missing_lean[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -q
if [[ ${#missing[@]} -gt 0 ]]; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
if [[ ${#missing_lean[@]} -gt 0 ]]; then
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing_lean[@]}"
fi
