#!/usr/bin/env bash
# kestovar-cli's export of every line to translate and import of that file,
# beside one msgcat pass (gettext's own parse and write) over the same PO file,
# in one run with hyperfine. Two image pairs: the demo images, and a full
# script (every line the view can reach holds text, a third translated).
#
#   scripts/bench-cli.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/bench_setup.sh"
bench_setup "${1:-build}" "$(command -v msgcat)"

mkdir "$work/demo" "$work/full"
"$make_demo" "$work/demo" >/dev/null
# The full script: 28972 lines (30 on page 0, 29 more on each page up to 998)
# of demo text from the first page offset on, each ended by a control unit.
python3 - "$work/demo" "$work/full" <<'PY'
import sys
src, dst = sys.argv[1:]
ref = bytearray(open(f"{src}/Kestovar.gba", "rb").read())
work = bytearray(open(f"{src}/Kestovar_Hack.gba", "rb").read())
def is_char(pos):
    return ref[pos] < 0x5D and ref[pos + 1] == 0
def strings(start, count):
    """(reference, working) bytes of the first `count` lines of the demo script."""
    out, pos = [], start
    while len(out) < count:
        end = pos
        while is_char(end):
            end += 2
        if end > pos:
            out.append((bytes(ref[pos:end]), bytes(work[pos:end])))
        pos = end
        while not is_char(pos):
            pos += 2
    return out
texts = strings(0x94460, 300)
translated = [(r, w) for r, w in texts if r != w]
pos = 0x94460
for i in range(30 + 998 * 29):
    r, w = texts[i % len(texts)]
    if i % 3 == 0:
        r, w = translated[i % len(translated)]
    ref[pos:pos + len(r)] = r
    work[pos:pos + len(r)] = w if i % 3 == 0 else r
    pos += len(r)
    ref[pos:pos + 2] = work[pos:pos + 2] = b"\x00\xff"
    pos += 2
open(f"{dst}/Kestovar.gba", "wb").write(ref)
open(f"{dst}/Kestovar_Hack.gba", "wb").write(work)
PY

for pair in demo full; do
    cd "$work/$pair"
    "$cli" export script.po
    lines=$(grep -c '^msgctxt' script.po)
    echo
    echo "== $pair images: $lines entries, $(stat -c %s script.po) bytes of PO"
    hyperfine --warmup 3 --min-runs 20 -N --style basic \
        --prepare "cp Kestovar.gba fresh.gba" \
        -n "export (every line to translate)" "$cli export out.po" \
        -n "import (that file, nothing to change)" "$cli import script.po" \
        -n "import (into an untranslated copy, written)" "$cli --working fresh.gba import script.po" \
        -n "msgcat (one pass over the same file)" "msgcat script.po -o msgcat.po" \
        --export-markdown "$work/$pair.md" >/dev/null
    cat "$work/$pair.md"
done
