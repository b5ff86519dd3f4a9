#!/usr/bin/env python3
"""Checks every rendered picture against its expected kind and pixel size.

Reads lines "file width height kind" on standard input; the argument is the
picture folder. Mask pictures must be opaque RGB.
"""
import os
import struct
import sys


def png_size(data):
    width, height, _, ctype = struct.unpack(">IIBB", data[16:26])
    return width, height, ctype


def jpeg_size(data):
    pos = 2
    while pos < len(data):
        marker, length = data[pos + 1], struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[pos + 5:pos + 9])
            return width, height
        pos += 2 + length
    raise ValueError("no frame header")


def main():
    folder = sys.argv[1]
    bad = 0
    count = 0
    for row in sys.stdin:
        parts = row.split()
        if len(parts) != 4:
            continue
        name, width, height, kind = parts[0], int(parts[1]), int(parts[2]), parts[3]
        count += 1
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        if kind == "jpeg":
            ok = data[:2] == b"\xff\xd8" and jpeg_size(data) == (width, height)
        else:
            w, h, ctype = png_size(data)
            ok = data[:8] == b"\x89PNG\r\n\x1a\n" and (w, h) == (width, height) and (kind != "mask" or ctype == 2)
        if not ok:
            bad += 1
            print(f"WRONG: {name}", file=sys.stderr)
    print(f"{count} pictures checked, {bad} wrong")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
