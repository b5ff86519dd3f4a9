#!/usr/bin/env python3
"""Makes a program folder with N realistic station files for benchmarks and manual tests.

Each stations/<name>.vlm is a zip archive (deflate) holding station_id.txt (name,
homepage, genre, URL count, URLs, CR LF between lines), most with a small PNG logo
under station_ico.png and a few marked "custom". About one station in eight gets a
rating file db/<name>.db. File times are spread over two years. The same seed gives
the same library.

    tools/make_station_library.py --count 20000 /tmp/velmora-library
"""
import argparse
import os
import random
import struct
import zipfile
import zlib

WORDS = """radio rock jazz classic fm hits pop dance house metal blues soul funk country
folk chill lounge news talk sport city coast bay river mountain sun star night morning
wave sound beat groove vibe pulse echo live central north south east west united free
gold silver retro modern deep smooth urban indie alternative electro techno trance
ambient reggae latino salsa tango opera piano guitar choir gospel kids family college
campus love heart dream magic cosmic planet""".split()
PLACES = """Berlin Paris London Madrid Roma Wien Praha Oslo Dublin Lisboa Zürich Köln
München Kraków Göteborg Malmö Århus Québec Montréal Austin Denver Seattle Boston Tokyo
Sydney Auckland Nairobi Lagos Lima Bogotá""".split()
LOGO_SIDE = 48
LOGO_VARIANTS = 16
LOGO_SHARE = 0.85
CUSTOM_SHARE = 0.03
RATED_SHARE = 0.125
TWO_YEARS = 2 * 365 * 86400
NEWEST = 1_750_000_000


def png(width, height, rgb, seed):
    """A small real PNG: a colour gradient with some noise."""
    rnd = random.Random(seed)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            n = rnd.randrange(24)
            rows += bytes(((rgb[0] * x // width + n) & 255, (rgb[1] * y // height + n) & 255, (rgb[2] + n) & 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b"")


def station_name(rnd):
    words = [rnd.choice(WORDS).capitalize() for _ in range(rnd.randint(1, 3))]
    if rnd.random() < 0.4:
        words.append(rnd.choice(PLACES))
    if rnd.random() < 0.3:
        words.append(f"{rnd.randint(87, 108)}.{rnd.randint(0, 9)}")
    return " ".join(words)


def station_id(rnd, name, stem):
    host = f"stream{rnd.randint(1, 40)}.{stem[:20].replace('_', '-')}.example.net"
    urls = [f"http://{host}:{rnd.choice((80, 8000, 8080, 8443))}/{rnd.choice(('live', 'stream', 'high', 'mp3', 'aac'))}"
            for _ in range(rnd.choice((1, 1, 1, 2, 2, 3, 4)))]
    lines = [name, f"http://www.{stem[:24].replace('_', '-')}.example.org", str(rnd.randint(0, 24)), str(len(urls))] + urls
    return "\r\n".join(lines).encode("latin-1", "replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--count", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=42)
    args = parser.parse_args()

    rnd = random.Random(args.seed)
    stations = os.path.join(args.folder, "stations")
    db = os.path.join(args.folder, "db")
    os.makedirs(stations, exist_ok=True)
    os.makedirs(db, exist_ok=True)
    logos = [png(LOGO_SIDE, LOGO_SIDE, (rnd.randrange(256), rnd.randrange(256), rnd.randrange(256)), i)
             for i in range(LOGO_VARIANTS)]
    used = set()
    made = 0
    while made < args.count:
        name = station_name(rnd)
        stem = "".join(c if c.isalnum() else "_" for c in name.lower().encode("ascii", "ignore").decode())
        stem = f"{stem}_{rnd.randint(0, 9999):04d}"
        if stem.upper() in used:
            continue
        used.add(stem.upper())
        path = os.path.join(stations, stem + ".vlm")
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zf:
            zf.writestr("station_id.txt", station_id(rnd, name, stem))
            if rnd.random() < LOGO_SHARE:
                zf.writestr("station_ico.png", rnd.choice(logos))
            if rnd.random() < CUSTOM_SHARE:
                zf.writestr("custom", b"")
        when = NEWEST - rnd.randrange(TWO_YEARS)
        os.utime(path, (when, when))
        if rnd.random() < RATED_SHARE:
            with open(os.path.join(db, stem + ".db"), "wb") as f:
                f.write(f"{rnd.randint(0, 5)}\r\n{1 if rnd.random() < 0.5 else 0}\r\n".encode())
        made += 1
    print(f"{made} station files in {stations}")


if __name__ == "__main__":
    main()
