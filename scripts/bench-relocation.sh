#!/usr/bin/env bash
# The pointer tools as whole commands on the demo images (8 MiB), in one run
# with hyperfine: `pointers` beside `diff --stat` of the same images, and an
# `import --relocate` of a translation in which every message of the script
# that can move grows (each moves) beside an import of the same lines that
# fit in place (nothing moves).
#
#   scripts/bench-relocation.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/bench_setup.sh"
bench_setup "${1:-build}"
"$make_demo" "$work" >/dev/null
cd "$work"
# The dialogue's lines (the demo script ends before 0x9A200) whose message
# can move once the lone word is left alone; each grows past its line, or
# (the second file) is rewritten at its own length.
"$cli" --table Kestovar.tbl export script.po --from 94460 --to 9A200
python3 - <<'PY'
import re
text = open("script.po", encoding="utf-8").read()
entries = re.findall(r'#\. page [^\n]*\n#\. (message [^\n]*)\nmsgctxt "(\w+)"\nmsgid "((?:[^"\\]|\\.)*)"\nmsgstr "(?:[^"\\]|\\.)*"\n', text)
grow, keep = [], []
for note, offset, reference in entries:
    if "can move" not in note:
        continue
    grow.append(f'msgctxt "{offset}"\nmsgid "{reference}"\nmsgstr "{reference} encore"\n')
    same = reference[::-1] if "\\" not in reference else reference
    keep.append(f'msgctxt "{offset}"\nmsgid "{reference}"\nmsgstr "{same}"\n')
open("grow.po", "w", encoding="utf-8").write("\n".join(grow))
open("keep.po", "w", encoding="utf-8").write("\n".join(keep))
print(f"{len(grow)} lines of messages that can move")
PY
cp Kestovar_Hack.gba start.gba
"$cli" --table Kestovar.tbl import grow.po --relocate --not-pointer 8C344 --dry-run 2>&1 | grep -c "would move" \
    | sed 's/$/ messages move/'

hyperfine --warmup 3 --min-runs 15 -N --style basic \
    -n "pointers" "$cli --table Kestovar.tbl pointers -o pointers.txt" \
    -n "diff --stat" "$cli --table Kestovar.tbl diff --stat -o stat.txt" \
    --export-markdown scan.md --export-json scan.json >/dev/null
hyperfine --warmup 2 --min-runs 15 -N --style basic --prepare "cp start.gba Kestovar_Hack.gba" \
    -n "import --relocate (every message moves)" \
    "$cli --table Kestovar.tbl import grow.po --relocate --not-pointer 8C344" \
    -n "import (the same lines in place, nothing moves)" "$cli --table Kestovar.tbl import keep.po" \
    --export-markdown import.md --export-json import.json >/dev/null
cat scan.md import.md
python3 - <<'PY'
import json
for name in ("scan", "import"):
    results = json.load(open(f"{name}.json"))["results"]
    print(f"{results[0]['command']}: {results[0]['median'] / results[1]['median']:.2f} x {results[1]['command']} (medians)")
PY
