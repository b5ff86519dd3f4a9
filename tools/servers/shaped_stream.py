#!/usr/bin/env python3
"""A live-stream server whose start can be shaped, for tests and benchmarks.

Makes its media in WORK (a tone over quiet noise as MP3 128 kb/s CBR, AAC in ADTS and
Ogg Vorbis, with sox, lame, ffmpeg and oggenc; the same MP3 and AAC bytes every time), binds port 0 on 127.0.0.1, writes the port to PORT_FILE
and serves every GET as an endless stream of one medium, looped, with ICY metadata
(StreamTitle 'Shaped - Tone') every 16000 bytes when the client asks for it. The query
shapes the answer:

    media=mp3|aac|ogg    what is sent (mp3)
    type=TEXT            the Content-Type header; empty sends none (audio/mpeg)
    icy=0                no icy-metaint, no metadata, even when asked for (1)
    offset=N             the byte of the medium to begin with, as icecast begins a
                         listener on any byte (0; the Ogg medium always begins at 0)
    bracket=1            the body begins with "[" and 299 bytes of the medium holding
                         no line end, then waits pause_ms, then goes on with the
                         medium from where those bytes ended
    pause_ms=N           that wait (400)
    throttle=SEED        the first ten writes hold 1 to 200 bytes each, 50 to 500 ms
                         apart, drawn from SEED; the offset too when none is given
    burst=N              bytes sent at once before the rate applies (65536, icecast's
                         burst-on-connect)
    rate=N               bytes a second after the burst (16000, real time for the MP3);
                         0 sends nothing more after the burst and keeps the connection

    shaped_stream.py WORK PORT_FILE
"""
import http.server
import os
import random
import subprocess
import sys
import time
import urllib.parse

import loopback_http

WORK = os.path.abspath(sys.argv[1])
PORT_FILE = sys.argv[2]
METAINT = 16000
SECONDS = 6
TYPES = {"mp3": "audio/mpeg", "aac": "audio/aac", "ogg": "application/ogg"}


def run(*argv):
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_media():
    # A tone over quiet noise, as the same bytes at every start (-R): a shaped start
    # begins on the same bytes every time.
    wav = os.path.join(WORK, "tone.wav")
    sine, noise = os.path.join(WORK, "sine.wav"), os.path.join(WORK, "noise.wav")
    for path, sound in ((sine, ["sine", "440", "vol", "0.5"]), (noise, ["whitenoise", "vol", "0.1"])):
        run("sox", "-q", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", str(SECONDS), *sound)
    run("sox", "-q", "-R", "-m", sine, noise, wav)
    # -t: no Info frame, so every frame is sound, as in a live stream.
    run("lame", "--quiet", "-t", "-b", "128", "--cbr", wav, os.path.join(WORK, "tone.mp3"))
    run("ffmpeg", "-loglevel", "quiet", "-y", "-i", wav, "-c:a", "aac", "-b:a", "96k", "-f", "adts",
        os.path.join(WORK, "tone.aac"))
    run("oggenc", "--quiet", "-q", "3", "-o", os.path.join(WORK, "tone.ogg"), wav)
    media = {}
    for name in TYPES:
        with open(os.path.join(WORK, "tone." + name), "rb") as f:
            media[name] = f.read()
    return media


MEDIA = {}


class IcyWriter:
    """Writes the body, with a metadata block after every METAINT bytes when asked."""

    def __init__(self, connection, metadata):
        self.connection = connection
        self.metadata = metadata
        self.count = 0
        self.titled = False

    def block(self):
        if self.titled:
            return b"\0"
        self.titled = True
        text = b"StreamTitle='Shaped - Tone';"
        text += b"\0" * (-len(text) % 16)
        return bytes([len(text) // 16]) + text

    def write(self, data):
        out = b""
        while data:
            if not self.metadata:
                out, data = data, b""
                break
            room = METAINT - self.count
            out += data[:room]
            self.count += min(room, len(data))
            data = data[room:]
            if self.count == METAINT:
                out += self.block()
                self.count = 0
        self.connection.sendall(out)


class Medium:
    """The medium looped for ever from a start byte."""

    def __init__(self, data, offset):
        self.data = data
        self.at = offset % len(data)

    def take(self, size):
        out = b""
        while len(out) < size:
            piece = self.data[self.at:self.at + size - len(out)]
            out += piece
            self.at = (self.at + len(piece)) % len(self.data)
        return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def do_GET(self):
        query = {k: v[-1] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query,
                                                             keep_blank_values=True).items()}
        media = query.get("media", "mp3")
        if media not in MEDIA:
            self.send_error(404)
            return
        throttle = query.get("throttle")
        draw = random.Random(throttle)
        offset = 0
        if media != "ogg":
            offset = int(query.get("offset", draw.randrange(len(MEDIA[media])) if throttle else 0))
        metadata = query.get("icy", "1") != "0" and self.headers.get("Icy-MetaData") == "1"
        content_type = query.get("type", TYPES[media])

        self.send_response(200)
        if content_type:
            self.send_header("Content-Type", content_type)
        self.send_header("icy-br", "128")
        self.send_header("icy-name", "Shaped")
        if metadata:
            self.send_header("icy-metaint", str(METAINT))
        self.end_headers()
        self.wfile.flush()

        medium = Medium(MEDIA[media], offset)
        body = IcyWriter(self.connection, metadata)
        try:
            if query.get("bracket") == "1":
                lead = medium.take(299).replace(b"\n", b" ").replace(b"\r", b" ")
                body.write(b"[" + lead)
                time.sleep(int(query.get("pause_ms", "400")) / 1000.0)
            if throttle:
                for _ in range(10):
                    body.write(medium.take(draw.randint(1, 200)))
                    time.sleep(draw.randint(50, 500) / 1000.0)
            body.write(medium.take(int(query.get("burst", "65536"))))
            self.pace(body, medium, int(query.get("rate", "16000")))
        except OSError:
            pass

    def pace(self, body, medium, rate):
        # On a clock of its own, so that the rate holds however long the writes take.
        step = 0.1
        due = time.monotonic()
        while True:
            if rate > 0:
                body.write(medium.take(max(1, int(rate * step))))
            due += step
            time.sleep(max(0.0, due - time.monotonic()))


if __name__ == "__main__":
    MEDIA.update(make_media())
    loopback_http.serve(Handler, PORT_FILE)
