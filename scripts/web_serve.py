#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web page's folder on 127.0.0.1 as a static host would: .wasm as application/wasm,
and a file's precompressed .br or .gz copy to a browser that accepts it, with an ETag so a copy
the browser holds comes back "not modified".
Usage: web_serve.py FOLDER [PORT]   (PORT 0 picks a free one); prints the address once listening.
TAILSUM_SERVE_LINE=KBIT/S,MS makes it a slow line: every response waits MS milliseconds before
its body starts, and all of them together send at most KBIT/S kilobits a second."""
import errno
import functools
import http.server
import os
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SlowLine:
    """A line shared by all responses: a delay before each, and a rate for all."""

    CHUNK = 4096

    def __init__(self, kbit_per_s, delay_ms):
        self.bytes_per_s = kbit_per_s * 1000 / 8
        self.delay = delay_ms / 1000
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def send(self, source, destination):
        time.sleep(self.delay)
        while True:
            chunk = source.read(self.CHUNK)
            if not chunk:
                return
            # Each chunk takes its turn on the line, after those already sent.
            with self.lock:
                start = max(self.free_at, time.monotonic())
                self.free_at = start + len(chunk) / self.bytes_per_s
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            destination.write(chunk)


class PageHandler(http.server.SimpleHTTPRequestHandler):
    line = None
    # As hosts answer: kept-alive connections, and ETags, which browsers take only from HTTP/1.1.
    protocol_version = "HTTP/1.1"

    def copyfile(self, source, outputfile):
        if self.line is None:
            return super().copyfile(source, outputfile)
        return self.line.send(source, outputfile)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            # A folder without its slash: the server's own handling sends the browser to the
            # address with it, so the page's relative addresses resolve inside the folder.
            if not urllib.parse.urlsplit(self.path).path.endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind is None or not os.path.isfile(path):
            return super().send_head()
        accepted = [part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, served = None, path
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, served = name, path + suffix
                break
        # A copy the browser holds is checked by its tag, as static hosts do, so a service
        # worker keeping what the page has just loaded is sent "not modified". The tag is the
        # file's time to the nanosecond and size: a file rewritten within a second gets a new one.
        stat = os.stat(served)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if tag in (part.strip() for part in self.headers.get("If-None-Match", "").split(",")):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        body = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return body

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8017
    line = os.environ.get("TAILSUM_SERVE_LINE")
    if line:
        kbit_per_s, delay_ms = (float(part) for part in line.split(","))
        PageHandler.line = SlowLine(kbit_per_s, delay_ms)
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"Port {port} on 127.0.0.1 is taken; pick another with PORT=... "
                     f"(e.g. PORT={port + 1} scripts/web.sh serve), or 0 for any free one")
        raise
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
