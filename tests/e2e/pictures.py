"""Pictures as the end-to-end tests see them: 8-bit RGB rows from PNG files
(what kestovar-render writes) and from the XWD screen file that Xvfb keeps
under -fbdir (what the program painted), with just enough PNG writing to
leave both behind when they differ."""

import struct
import zlib


class Picture:
    """A width x height picture of 8-bit RGB pixels, rows top first."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{width}x{height} picture needs {width * height * 3} bytes, got {len(rgb)}")
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _png_chunks(data):
    position = len(PNG_SIGNATURE)
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if len(body) != length:
            raise ValueError("PNG chunk runs past the end of the file")
        yield kind, body
        position += 12 + length


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    to_left, to_up, to_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def _unfilter(raw, width, height, pixel_bytes):
    stride = width * pixel_bytes
    if len(raw) != height * (stride + 1):
        raise ValueError(f"PNG data holds {len(raw)} bytes, {height * (stride + 1)} expected")
    rows = bytearray(height * stride)
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(pixel_bytes, stride):
                row[i] = (row[i] + row[i - pixel_bytes]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - pixel_bytes] if i >= pixel_bytes else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - pixel_bytes] if i >= pixel_bytes else 0
                up_left = previous[i - pixel_bytes] if i >= pixel_bytes else 0
                row[i] = (row[i] + _paeth(left, previous[i], up_left)) & 0xFF
        elif kind != 0:
            raise ValueError(f"PNG row {y} has filter type {kind}")
        rows[y * stride:(y + 1) * stride] = row
        previous = row
    return rows


def read_png(path):
    """An 8-bit RGB or RGBA PNG without interlacing, as a Picture (alpha dropped)."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path} is not a PNG file")
    header = None
    compressed = bytearray()
    for kind, body in _png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path} has no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}; "
                         "8-bit RGB or RGBA without interlacing expected")
    pixel_bytes = 3 if colour == 2 else 4
    rows = _unfilter(zlib.decompress(bytes(compressed)), width, height, pixel_bytes)
    if pixel_bytes == 4:
        del rows[3::4]
    return Picture(width, height, rows)


def png_chunk(kind, body):
    """One PNG chunk: length, type, data and the CRC-32 of type and data."""
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(path, picture):
    """Writes the picture as an 8-bit RGB PNG, every row unfiltered."""
    stride = picture.width * 3
    raw = b"".join(b"\x00" + picture.rgb[y * stride:(y + 1) * stride] for y in range(picture.height))
    with open(path, "wb") as file:
        file.write(PNG_SIGNATURE)
        file.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)))
        file.write(png_chunk(b"IDAT", zlib.compress(raw, 6)))
        file.write(png_chunk(b"IEND", b""))


XWD_HEADER_FIELDS = 25


def read_xwd_area(path, x, y, width, height):
    """The area (x, y, width, height) of a 32-bit XWD screen file, as a Picture.

    Xvfb keeps its screen in this file as it draws, so each call sees the
    screen as it is now."""
    with open(path, "rb") as file:
        header = struct.unpack(">%dI" % XWD_HEADER_FIELDS, file.read(4 * XWD_HEADER_FIELDS))
        header_size, bits_per_pixel, bytes_per_line, colour_count = header[0], header[11], header[12], header[19]
        screen_width, screen_height = header[4], header[5]
        if bits_per_pixel != 32:
            raise ValueError(f"{path}: {bits_per_pixel} bits per pixel, 32 expected")
        if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
            raise ValueError(f"area {width}x{height}+{x}+{y} is not inside the {screen_width}x{screen_height} screen")
        data_start = header_size + 12 * colour_count
        rgb = bytearray(width * height * 3)
        for row in range(height):
            file.seek(data_start + (y + row) * bytes_per_line + 4 * x)
            pixels = file.read(4 * width)
            line = rgb[row * width * 3:(row + 1) * width * 3]
            line[0::3] = pixels[2::4]
            line[1::3] = pixels[1::4]
            line[2::3] = pixels[0::4]
            rgb[row * width * 3:(row + 1) * width * 3] = line
    return Picture(width, height, rgb)


def differing_pixels(actual, expected):
    """Positions (x, y) where two pictures of the same size differ."""
    width = expected.width
    positions = []
    for start in range(0, len(expected.rgb), 3):
        if actual.rgb[start:start + 3] != expected.rgb[start:start + 3]:
            index = start // 3
            positions.append((index % width, index // width))
    return positions


def difference_picture(actual, expected):
    """The expected picture darkened, with every differing pixel in red."""
    rgb = bytearray(b // 3 for b in expected.rgb)
    for x, y in differing_pixels(actual, expected):
        start = (y * expected.width + x) * 3
        rgb[start:start + 3] = b"\xff\x00\x00"
    return Picture(expected.width, expected.height, rgb)
