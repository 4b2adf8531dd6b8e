#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""For local testing only: not a web server to put on a network.
Serves the web page's folder on 127.0.0.1 as a static host would: .wasm as application/wasm,
and a file's precompressed .br or .gz copy to a browser that accepts it, with an ETag so a copy
the browser holds comes back "not modified". Only regular files inside the folder are served
(a symlink leading out of it is not), a folder only through its index.html, never as a listing.
A client gets a few seconds for each read of its request and a bound for the whole of it, and
at most MAX_CLIENTS are served at once; the others wait to be accepted.
Usage: web_serve.py FOLDER [PORT]   (PORT 0 picks a free one); prints the address once listening.
TAILSUM_SERVE_LINE=KBIT/S,MS makes it a slow line: every response waits MS milliseconds before
its body starts, and all of them together send at most KBIT/S kilobits a second."""
import errno
import functools
import http.server
import mimetypes
import os
import socket
import sys
import threading
import time
import urllib.parse

# A read of a request that stalls this long drops the connection, and so does a request whose
# head is not all in after REQUEST_WITHIN (an idle kept-alive connection counts as one).
READ_TIMEOUT = 5
REQUEST_WITHIN = 15
MAX_CLIENTS = 256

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
    timeout = READ_TIMEOUT
    # As hosts answer: kept-alive connections, and ETags, which browsers take only from HTTP/1.1.
    protocol_version = "HTTP/1.1"

    def copyfile(self, source, outputfile):
        if self.line is None:
            return super().copyfile(source, outputfile)
        return self.line.send(source, outputfile)

    def setup(self):
        super().setup()
        self.request_timer = None

    def handle_one_request(self):
        # A request trickled in a byte at a time passes every read's time-out; this bounds it.
        self.request_timer = threading.Timer(REQUEST_WITHIN, self.drop_connection)
        self.request_timer.daemon = True
        self.request_timer.start()
        try:
            super().handle_one_request()
        finally:
            self.request_timer.cancel()

    def parse_request(self):
        self.request_timer.cancel()
        return super().parse_request()

    def drop_connection(self):
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def regular_file(self, path):
        """The real path of a regular file inside the folder, or None."""
        real = os.path.realpath(path)
        root = os.path.realpath(self.directory)
        if os.path.commonpath([real, root]) != root or not os.path.isfile(real):
            return None
        return real

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(os.path.realpath(path)) and self.regular_file(path) is None:
            index = self.regular_file(os.path.join(path, "index.html"))
            if index is None:
                self.send_error(404, "File not found")
                return None
            # A folder without its slash: the server's own handling sends the browser to the
            # address with it, so the page's relative addresses resolve inside the folder.
            if not urllib.parse.urlsplit(self.path).path.endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        real = self.regular_file(path)
        if real is None:
            self.send_error(404, "File not found")
            return None
        kind = TYPES.get(os.path.splitext(path)[1]) or mimetypes.guess_type(path)[0] or \
            "application/octet-stream"
        accepted = [part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")]
        encoding, served = None, real
        for name, suffix in ENCODINGS:
            copy = self.regular_file(path + suffix) if name in accepted else None
            if copy is not None:
                encoding, served = name, copy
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

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

    def log_message(self, format, *args):
        pass


class PageServer(http.server.ThreadingHTTPServer):
    """A thread per client, at most MAX_CLIENTS of them; the next waits to be accepted."""

    daemon_threads = True
    request_queue_size = 1024

    def __init__(self, *args, **kwargs):
        self.slots = threading.BoundedSemaphore(MAX_CLIENTS)
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8017
    line = os.environ.get("TAILSUM_SERVE_LINE")
    if line:
        kbit_per_s, delay_ms = (float(part) for part in line.split(","))
        PageHandler.line = SlowLine(kbit_per_s, delay_ms)
    handler = functools.partial(PageHandler, directory=folder)
    try:
        server = PageServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"Port {port} on 127.0.0.1 is taken; pick another with PORT=... "
                     f"(e.g. PORT={port + 1} scripts/web.sh serve), or 0 for any free one")
        raise
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    print("web_serve.py is for local testing only; do not put it on a network", file=sys.stderr,
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
