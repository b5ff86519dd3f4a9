#!/usr/bin/env python3
"""Turns a rendered RGBA picture into an opaque RGB picture on the mask colour.

The drawing layer treats pixels of exactly (255, 0, 255) as transparent. A
pixel that is at least half covered keeps its own colour at full opacity;
every other pixel becomes the mask colour, so no blended pink fringe is left.
An opaque pixel that happens to be the mask colour is moved one step off it.

usage: snapmask.py IN.png OUT.png
"""
import sys

from pngio import Image, read_png, write_png

MASK = (255, 0, 255, 255)
NEAR_MASK = (254, 0, 255, 255)
COVERAGE = 128


def snap(image):
    out = []
    for r, g, b, a in image.pixels:
        if a < COVERAGE:
            out.append(MASK)
        elif (r, g, b) == MASK[:3]:
            out.append(NEAR_MASK)
        else:
            out.append((r, g, b, 255))
    return Image(image.width, image.height, out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_png(sys.argv[2], snap(read_png(sys.argv[1])), alpha=False)


if __name__ == "__main__":
    main()
