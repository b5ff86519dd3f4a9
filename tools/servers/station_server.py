#!/usr/bin/env python3
"""A plain HTTP station server for tests, the demo and the benchmark.

Serves the files under ROOT (the list archive vlm_stations.zip and stations/*.vlm) over
HTTP/1.1 with keep-alive, one thread per connection. A request's path is percent-decoded
to bytes and names the file of exactly those bytes (so names in any encoding can be
served). A missing file answers 404. The file ROOT/behaviour.json, read on every request,
can make chosen paths misbehave:

    {"stall": ["stations/a.vlm"],       # headers, then silence until the server ends
     "truncate": ["stations/b.vlm"],    # full Content-Length, half the body, then close
     "endless": {"stations/c.vlm": [1, 1000]},  # 200 without a length, then this many
                                        # bytes every so many ms until the client leaves
     "delay_ms": 100}                   # every answer waits this long first

It writes the largest number of requests it served at the same time to ROOT/stats.json
after every request, and its port (it binds port 0) to PORT_FILE once it listens.

    station_server.py ROOT PORT_FILE
"""
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

import loopback_http

ROOT = os.fsencode(os.path.abspath(sys.argv[1]))
PORT_FILE = sys.argv[2]
lock = threading.Lock()
active = 0
peak = 0
served = 0


def behaviour():
    try:
        with open(os.path.join(ROOT, b"behaviour.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def note(delta):
    global active, peak, served
    with lock:
        active += delta
        if delta > 0:
            served += 1
        peak = max(peak, active)
        # Written under the lock: two requests ending together would share the temporary
        # file, and an older count could replace a newer one.
        if delta < 0:
            tmp = os.path.join(ROOT, b"stats.json.tmp")
            with open(tmp, "w") as f:
                json.dump({"peak": peak, "served": served}, f)
            os.replace(tmp, os.path.join(ROOT, b"stats.json"))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body are written apart: with Nagle on, each answer would wait for the
    # client's delayed ACK (about 40 ms).
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def do_GET(self):
        note(+1)
        try:
            self.answer()
        finally:
            note(-1)

    def answer(self):
        rules = behaviour()
        raw = urllib.parse.unquote_to_bytes(urllib.parse.urlsplit(self.path).path).lstrip(b"/")
        path = os.fsdecode(raw)
        time.sleep(rules.get("delay_ms", 0) / 1000.0)
        if path in rules.get("endless", {}):
            self.send_endless(*rules["endless"][path])
            return
        full = os.path.realpath(os.path.join(ROOT, raw))
        if not full.startswith(ROOT + os.sep.encode()) or not os.path.isfile(full):
            body = b"<html><body>404 Not Found</body></html>"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if path in rules.get("stall", []):
            self.wfile.flush()
            while True:
                time.sleep(1)
        if path in rules.get("truncate", []):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(body)

    def send_endless(self, size, interval_ms):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        block = b"x" * size
        try:
            while True:
                self.wfile.write(block)
                self.wfile.flush()
                time.sleep(interval_ms / 1000.0)
        except OSError:
            pass


if __name__ == "__main__":
    loopback_http.serve(Handler, PORT_FILE)
