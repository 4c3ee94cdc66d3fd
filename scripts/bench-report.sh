#!/usr/bin/env bash
# kestovar-cli report beside export of the same lines, in one run with
# hyperfine, and the time headless Chromium takes to open each report. Two
# image pairs, every line translated in both: the demo images (5,734 lines to
# translate; with --all every one of the 6,500-odd lines) and a full script
# (every line the view can reach holds text, 28,972 lines). Goals: the demo
# report in at most 1 s; on any script at most 8 MB per 6,500 rows, and open
# in Chromium in at most 4 s per 6,500 rows (about 17.8 s for 29,000).
#
#   scripts/bench-report.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/bench_setup.sh"
bench_setup "${1:-build}" /usr/bin/chromium /usr/bin/chromedriver
mkdir "$work/demo" "$work/full"
"$make_demo" "$work/demo" >/dev/null

# The full script as scripts/bench-cli.sh makes it, then in both pairs every
# line's working text changed: each code c of line i becomes c + 1 + i mod 92
# (mod 93), so every line differs, stays characters, and repeated reference
# lines get translations of their own.
/usr/bin/python3 - "$work/demo" "$work/full" <<'PY'
import sys
demo, full = sys.argv[1:]
ref = bytearray(open(f"{demo}/Kestovar.gba", "rb").read())
work = bytearray(open(f"{demo}/Kestovar_Hack.gba", "rb").read())

def is_char(image, pos):
    return image[pos] < 0x5D and image[pos + 1] == 0

def lines(image, count=30 + 998 * 29):
    """(start, end) of each line the view can reach."""
    out, pos = [], 0x94460
    while len(out) < count and pos < len(image):
        end = pos
        while end < len(image) and is_char(image, end):
            end += 2
        out.append((pos, end))
        pos = end
        while pos < len(image) and not is_char(image, pos):
            pos += 2
    return out

def translate_all(reference, working):
    for index, (start, end) in enumerate(lines(reference)):
        shift = 1 + index % 92
        for pos in range(start, end, 2):
            working[pos] = (reference[pos] + shift) % 93
            working[pos + 1] = 0

# The full script: the demo's first 300 lines again and again, each ended by a control unit.
texts = [bytes(ref[s:e]) for s, e in lines(ref, 300) if e > s]
full_ref = bytearray(ref)
pos = 0x94460
for i in range(30 + 998 * 29):
    text = texts[i % len(texts)]
    full_ref[pos:pos + len(text)] = text
    pos += len(text)
    full_ref[pos:pos + 2] = b"\x00\xff"
    pos += 2
full_work = bytearray(full_ref)
translate_all(ref, work)
translate_all(full_ref, full_work)
open(f"{demo}/Kestovar_Hack.gba", "wb").write(work)
open(f"{full}/Kestovar.gba", "wb").write(full_ref)
open(f"{full}/Kestovar_Hack.gba", "wb").write(full_work)
PY

for pair in demo full; do
    cd "$work/$pair"
    "$cli" report report.html
    "$cli" report all.html --all
    "$cli" export script.po
    echo
    echo "== $pair images: report $(grep -c '<tr id="L' report.html) rows, $(stat -c %s report.html) bytes;" \
        "report --all $(grep -c '<tr id="L' all.html) rows, $(stat -c %s all.html) bytes;" \
        "PO $(stat -c %s script.po) bytes"
    for report in report.html all.html; do
        rows=$(grep -c '<tr id="L' $report)
        awk -v name=$report -v rows="$rows" -v bytes="$(stat -c %s $report)" 'BEGIN {
            printf "%s: %.2f KB a row, %.2f MB per 6,500 rows (goal: at most 8 MB)\n",
                name, bytes / rows / 1000, bytes / rows * 6500 / 1e6 }'
    done
    hyperfine --warmup 2 --min-runs 10 -N --style basic \
        -n "report (every line diff prints)" "$cli report out.html" \
        -n "report --all (every line lines prints)" "$cli report out.html --all" \
        -n "export (the lines diff takes)" "$cli export out.po" \
        --export-markdown "$work/$pair.md" >/dev/null
    cat "$work/$pair.md"
    echo -n "report: "
    /usr/bin/python3 "$here/report-open-time.py" report.html "$(grep -c '<tr id="L' report.html)"
    if [[ $pair == demo ]]; then
        echo -n "report --all: "
        /usr/bin/python3 "$here/report-open-time.py" all.html "$(grep -c '<tr id="L' all.html)"
    fi
done
