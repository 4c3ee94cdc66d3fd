"""Small edits of the translation files the tool writes, as a translator
would make them in an editor, and the image bytes an import should give."""

import re

from cli_case import script_text


def po_quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _entry_pattern(offset):
    # The entry of `offset`: its msgctxt, msgid and msgstr, each possibly
    # continued on further "..." lines.
    return re.compile(rf'(msgctxt "{offset:07X}"\n)(msgid (?:".*"\n)+?)(msgstr (?:".*"\n)+?)(?=\n|$|#|msgctxt)',
                      re.MULTILINE)


def _entry(po, offset):
    match = _entry_pattern(offset).search(po)
    if match is None:
        raise AssertionError(f"no entry {offset:07X} in the PO file")
    return match


def set_msgstr(po, offset, text):
    match = _entry(po, offset)
    return po[:match.start(3)] + "msgstr " + po_quote(text) + "\n" + po[match.end(3):]


def set_msgid(po, offset, text):
    match = _entry(po, offset)
    return po[:match.start(2)] + "msgid " + po_quote(text) + "\n" + po[match.end(2):]


def set_msgctxt(po, offset, new_offset):
    match = _entry(po, offset)
    return po[:match.start(1)] + f'msgctxt "{new_offset:07X}"\n' + po[match.end(1):]


def mark_fuzzy(po, offset):
    match = _entry(po, offset)
    return po[:match.start(1)] + "#, fuzzy\n" + po[match.start(1):]


def entry_lines(po, offset):
    """The file lines (from 1) the entry of `offset` spans, its comments included."""
    match = _entry(po, offset)
    first = po.count("\n", 0, match.start(1)) + 1
    while first > 1 and po.splitlines()[first - 2].startswith("#"):
        first -= 1
    return range(first, po.count("\n", 0, match.end(3)) + 1)


def msgstr_line(po, offset):
    """The file line (from 1) where the msgstr of `offset`'s entry starts."""
    return po.count("\n", 0, _entry(po, offset).start(3)) + 1


def without_padding(working, reference):
    """A working text as export writes it: ending in as many spaces as the
    fewer of its own trailing spaces and the reference text's."""
    text = working.rstrip(" ")
    spaces = min(len(working) - len(text), len(reference) - len(reference.rstrip(" ")))
    if not text and working:
        spaces = max(spaces, 1)
    return text + " " * spaces


def units_of(text):
    """The units a translation writes: table characters and <XXXX> tokens."""
    units, at = [], 0
    while at < len(text):
        token = re.match(r"<([0-9A-Fa-f]{4})>", text[at:])
        if token:
            units.append(int(token.group(1), 16))
            at += 6
        else:
            units.append(script_text.CODES[text[at]])
            at += 1
    return units


def imported(image, offset, length, text):
    """`image` after a translation is written over the line: its units, then
    spaces (unit 0) to the line's length."""
    units = units_of(text)
    assert len(units) <= length
    units += [0] * (length - len(units))
    result = bytearray(image)
    for i, unit in enumerate(units):
        result[offset + 2 * i] = unit & 0xFF
        result[offset + 2 * i + 1] = unit >> 8
    return bytes(result)
