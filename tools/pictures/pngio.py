"""Minimal PNG reading and writing with the standard library only.

Reads 8-bit non-interlaced PNGs of colour type 0, 2, 4, 6 and 3 (what
rsvg-convert and ffmpeg write); always hands back RGBA rows.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


class Image:
    """RGBA pixels as a flat list of (r, g, b, a) tuples, row by row."""

    def __init__(self, width, height, pixels=None, fill=(0, 0, 0, 0), colour_type=6):
        self.colour_type = colour_type      # as stored in the file it was read from
        self.width = width
        self.height = height
        self.pixels = pixels if pixels is not None else [fill] * (width * height)

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, rgba):
        self.pixels[y * self.width + x] = rgba

    def paste(self, other, ox, oy):
        for y in range(other.height):
            ty = oy + y
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = ox + x
                if 0 <= tx < self.width:
                    self.pixels[ty * self.width + tx] = other.pixels[y * other.width + x]

    def scaled(self, factor):
        """Nearest-neighbour enlargement by a whole factor."""
        out = []
        for y in range(self.height):
            row = self.pixels[y * self.width:(y + 1) * self.width]
            big = [p for p in row for _ in range(factor)]
            out.extend(big * factor)
        return Image(self.width * factor, self.height * factor, out)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG")
    pos = 8
    idat = b""
    palette = []
    trns = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or ctype not in CHANNELS:
                raise ValueError(f"{path}: unsupported PNG layout")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    bpp = CHANNELS[ctype]
    stride = width * bpp
    prev = bytearray(stride)
    pixels = []
    off = 0
    for _ in range(height):
        ftype = raw[off]
        line = bytearray(raw[off + 1:off + 1 + stride])
        off += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
        prev = line
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            if ctype == 6:
                pixels.append(tuple(px))
            elif ctype == 2:
                pixels.append((px[0], px[1], px[2], 255))
            elif ctype == 0:
                pixels.append((px[0], px[0], px[0], 255))
            elif ctype == 4:
                pixels.append((px[0], px[0], px[0], px[1]))
            else:
                r, g, b = palette[px[0]]
                alpha = trns[px[0]] if px[0] < len(trns) else 255
                pixels.append((r, g, b, alpha))
    return Image(width, height, pixels, colour_type=ctype)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, image, alpha=True):
    """Writes RGBA (alpha=True) or RGB (alpha=False, alpha dropped)."""
    ctype = 6 if alpha else 2
    rows = bytearray()
    for y in range(image.height):
        rows.append(0)
        for p in image.pixels[y * image.width:(y + 1) * image.width]:
            rows.extend(p if alpha else p[:3])
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, ctype, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + _chunk(b"IEND", b""))
