#!/usr/bin/env python3
"""Lays all built-in pictures out on one PNG for review.

Each picture is enlarged 2x (nearest neighbour) beside its name and size.
Pictures with alpha sit on a window-grey ground; pictures on the mask colour
are shown as stored and, below, with the mask colour replaced by a dark
canvas, as the visualiser shows them. Needs rsvg-convert (for the labels) and
ffmpeg (to read the JPEGs).

usage: contact_sheet.py OUT.png [PICTURE_DIR]
"""
import base64
import os
import subprocess
import sys
import tempfile

from pngio import Image, read_png, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 2
LABEL_WIDTH = 250
GAP = 12
GROUND = (233, 236, 239, 255)
CANVAS = (24, 28, 36, 255)
MASK = (255, 0, 255)


def load(path):
    if path.endswith(".png"):
        return read_png(path)
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "p.png")
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", path, png], check=True)
        return read_png(png)


def over(image, ground):
    out = []
    for r, g, b, a in image.pixels:
        t = a / 255
        out.append(tuple(round(c * t + gc * (1 - t)) for c, gc in zip((r, g, b), ground[:3])) + (255,))
    return Image(image.width, image.height, out)


def unmask(image):
    return Image(image.width, image.height, [CANVAS if p[:3] == MASK else p for p in image.pixels])


def data_uri(image):
    with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
        path = f.name
    write_png(path, image)
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode()
    os.unlink(path)
    return "data:image/png;base64," + data


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    out_path = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "..", "..", "src", "data", "pictures")
    names = sorted(n for n in os.listdir(folder) if n.endswith((".png", ".jpg")))

    parts, y, width = [], GAP, 0
    for name in names:
        image = load(os.path.join(folder, name))
        masked = any(p[:3] == MASK for p in image.pixels)
        views = [image.scaled(SCALE)] if masked else [over(image, GROUND).scaled(SCALE)]
        if masked:
            views.append(unmask(image).scaled(SCALE))
        if name.endswith(".jpg"):
            kind = "JPEG"
        elif image.colour_type == 2:
            kind = "opaque, on the mask colour" if masked else "opaque"
        else:
            kind = "alpha"
        parts.append(f'<text x="{GAP}" y="{y + 13}" font-family="DejaVu Sans" font-size="12" fill="#1E2A38">{name}</text>'
                     f'<text x="{GAP}" y="{y + 28}" font-family="DejaVu Sans" font-size="10" fill="#56657A">'
                     f'{image.width} x {image.height}, {kind}</text>')
        row_height = 32
        vy = y
        for view in views:
            parts.append(f'<image x="{LABEL_WIDTH}" y="{vy}" width="{view.width}" height="{view.height}" '
                         f'style="image-rendering:optimizeSpeed" href="{data_uri(view)}"/>')
            vy += view.height + 4
            width = max(width, LABEL_WIDTH + view.width + GAP)
        y += max(row_height, vy - y) + GAP
        parts.append(f'<line x1="0" y1="{y - GAP / 2}" x2="100%" y2="{y - GAP / 2}" stroke="#C9D1DA" stroke-width="1"/>')

    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{y}" viewBox="0 0 {width} {y}">'
           f'<rect width="100%" height="100%" fill="#FFFFFF"/>'
           f'<rect x="{LABEL_WIDTH - 6}" y="0" width="{width}" height="{y}" fill="rgb{GROUND[:3]}"/>'
           + "".join(parts) + "</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        svg_path = f.name
    subprocess.run(["rsvg-convert", "--format", "png", "-o", out_path, svg_path], check=True)
    os.unlink(svg_path)
    print(f"{len(names)} pictures on {out_path}")


if __name__ == "__main__":
    main()
