#!/usr/bin/env bash
# kestovar-cli plan of a full translation of the demo images (every line the
# export writes gets a longer, German-like translation; the 13 codes of the
# French accents and the degree sign are free) with those 13 codes to spare,
# beside one import --dry-run of the same file, with hyperfine.
#
#   scripts/bench-plan.sh [BUILD_FOLDER]      (default: build)
set -euo pipefail
source "$(dirname "$(realpath "$0")")/bench_setup.sh"
bench_setup "${1:-build}"
"$make_demo" "$work" >/dev/null
cd "$work"
"$cli" export en.po
"$cli" table game.tbl
python3 - <<'PY'
import re, unicodedata
WORDS = {"the": "der", "The": "Der", "and": "und", "you": "Sie", "is": "ist", "of": "von der",
         "to": "zu dem", "in": "in dem", "a": "eine", "it": "es", "at": "bei der", "on": "auf dem"}
def german(text):
    text = unicodedata.normalize("NFD", text.replace("°", "o").replace("æ", "ae"))
    text = "".join(c for c in text if not unicodedata.combining(c))
    return re.sub(r"[A-Za-z]+", lambda m: WORDS.get(m.group(0), m.group(0)), text)
def unquote(s):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), s)
out = []
for block in open("en.po", encoding="utf-8").read().split("\n\n"):
    m = re.search(r'^msgid "(.*)"$', block, re.M)
    if m and m.group(1):
        text = german(unquote(m.group(1)))
        quoted = text.replace("\\", "\\\\").replace('"', '\\"')
        block = re.sub(r'^msgstr ".*"$', lambda _: f'msgstr "{quoted}"', block, flags=re.M)
    out.append(block)
open("de.po", "w", encoding="utf-8").write("\n\n".join(out))
PY
entries=$(grep -c '^msgctxt' de.po)
"$cli" plan de.po --codes 50-5C > plan.out 2> plan.err || true
cat plan.err
grep -E '^[0-9A-F]{4}=' plan.out > lines.tbl || true
python3 - <<'PY'
planned = {l[:4]: l for l in open("lines.tbl", encoding="utf-8").read().splitlines()}
game = open("game.tbl", encoding="utf-8").read().splitlines()
open("planned.tbl", "w", encoding="utf-8").write("".join(planned.get(l[:4], l) + "\n" for l in game))
PY
echo "== demo images: $entries entries, every one translated; $(grep -c 'too long' <("$cli" import de.po --dry-run 2>&1) || true) too long through the game's table, $(grep -c 'too long' <("$cli" --table planned.tbl import de.po --dry-run 2>&1) || true) through the planned one"
hyperfine --warmup 2 --min-runs 10 -N -i --style basic \
    -n "plan --codes 50-5C (13 codes)" "$cli plan de.po --codes 50-5C" \
    -n "import --dry-run (the game's table)" "$cli import de.po --dry-run" \
    -n "import --dry-run (the planned table)" "$cli --table planned.tbl import de.po --dry-run" \
    --export-markdown "$work/plan.md" >/dev/null
cat "$work/plan.md"
