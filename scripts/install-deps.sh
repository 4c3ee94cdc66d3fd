#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev zlib1g-dev
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 xvfb xdotool
    console-setup-linux python3
    gettext libmgba-dev xdelta3 libz-mingw-w64-dev
    clang libclang-rt-14-dev
    hyperfine
)
if [[ "${1:-}" == "--run-only" ]]; then
    packages=(cmake make g++ pkg-config libpng-dev zlib1g-dev g++-mingw-w64-i686
              binutils-mingw-w64-i686 libz-mingw-w64-dev wine wine32:i386 console-setup-linux)
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
