"""What the tests know of the script inside an image, worked out on their
own: the character codes of text, script strings as runs of character units,
and the bytes a replacement should leave."""

# The Windows-1252 letters of codes 80 to 92, in code order: also the items of
# the string editor's two special character lists, in list order.
SPECIAL_CHARACTERS = bytes([0xB0, 0xE0, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA, 0xEE, 0xEF, 0xF4, 0xF9, 0xFB,
                            0xE6]).decode("cp1252")
# Text characters in the order of their ROM character codes 0 to 92. The
# table skips the capital K.
CHARACTERS = (" !\"'()+,-./0123456789:;=?ABCDEFGHIJLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrstuvwxyz{"
              + SPECIAL_CHARACTERS)
assert len(CHARACTERS) == 93

CODES = {character: code for code, character in enumerate(CHARACTERS)}


def encode(text):
    """The ROM character code of each character; one without a code becomes the space."""
    return [CODES.get(character, 0) for character in text]


def decode(codes):
    return "".join(CHARACTERS[code] for code in codes)


def is_char_unit(image, offset):
    return image[offset] < 0x5D and image[offset + 1] == 0


def find_units(image, text, start=0):
    """The lowest even offset at or after `start` where the text's codes lie
    as character units, or None."""
    pattern = b"".join(bytes([code, 0]) for code in encode(text))
    offset = image.find(pattern, start)
    while offset >= 0 and offset % 2:
        offset = image.find(pattern, offset + 1)
    return None if offset < 0 else offset


def enclosing_string(image, offset):
    """(offset, length in units) of the script string holding the character unit at `offset`."""
    start = offset
    while start > 0 and is_char_unit(image, start - 2):
        start -= 2
    end = start
    while end < len(image) and is_char_unit(image, end):
        end += 2
    return start, (end - start) // 2


def string_text(image, start, length):
    return decode(image[start + 2 * i] for i in range(length))


def replaced(image, start, length, text):
    """The image after the string at `start` is overwritten with `text`: one
    code per unit, spaces past the text's end, characters beyond the length
    dropped; only the low bytes change."""
    result = bytearray(image)
    codes = encode(text[:length]) + [0] * max(0, length - len(text))
    for i, code in enumerate(codes):
        result[start + 2 * i] = code
    return bytes(result)
