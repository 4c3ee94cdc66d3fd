#!/usr/bin/env bash
# Builds the Windows release, dist/kestovar-VERSION-win32.zip, from the
# commit this checkout holds: a fresh MinGW build of the two programs in
# build-release, dates from the commit (SOURCE_DATE_EPOCH). The same commit
# gives the same zip, byte for byte, in any folder.
#
#   scripts/release.sh            the zip's path and SHA-256 on the last line
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -ne 0 ]; then
    echo "usage: scripts/release.sh" >&2
    exit 2
fi
if [ -n "$(git status --porcelain)" ]; then
    echo "release.sh: the tree has changes that are not committed; a release is built from a commit:" >&2
    git status --short >&2
    exit 1
fi

export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export LC_ALL=C TZ=UTC

rm -rf build-release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
