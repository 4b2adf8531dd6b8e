#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's local server on a stand-in page: what a browser gets for each address, the folder
without its slash sent on to the address with it, the precompressed copies, the types of the
page's files, nothing from outside the folder nor a listing of it, a client that stops halfway
through its request, and a port already taken."""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "web_serve.py")


class WebServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = cls.folder.name
        os.makedirs(os.path.join(root, "sub"))
        for name, body in (("index.html", b"top"), ("sub/index.html", b"inner"),
                           ("Tailsum.wasm", b"raw"), ("Tailsum.wasm.br", b"brotli"),
                           ("Tailsum.wasm.gz", b"gzip"), ("tailsum.css", b"css"),
                           ("Sans.woff2", b"font")):
            with open(os.path.join(root, name), "wb") as file:
                file.write(body)
        # Beside the page: a file and a folder its links lead out to.
        cls.outside = tempfile.TemporaryDirectory()
        secret = os.path.join(cls.outside.name, "secret.html")
        with open(secret, "wb") as file:
            file.write(b"secret")
        os.makedirs(os.path.join(root, "empty"))
        os.makedirs(os.path.join(root, "listed"))
        with open(os.path.join(root, "listed", "notes.txt"), "wb") as file:
            file.write(b"notes")
        os.symlink(secret, os.path.join(root, "out.html"))
        os.symlink(cls.outside.name, os.path.join(root, "outdir"))
        os.symlink(os.path.join(root, "tailsum.css"), os.path.join(root, "in.css"))
        os.symlink(secret + ".br", os.path.join(root, "index.html.br"))
        with open(secret + ".br", "wb") as file:
            file.write(b"secret brotli")
        os.mkfifo(os.path.join(root, "pipe.html"))
        cls.server = subprocess.Popen([sys.executable, SERVER, root, "0"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        # The server prints its address once it listens; a server that dies ends the read.
        address = cls.server.stdout.readline().strip()
        if not address:
            cls.server.wait(timeout=10)
            raise RuntimeError("the server did not say its address")
        cls.port = int(address.rsplit(":", 1)[1].strip("/"))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=10)
        cls.server.stdout.close()
        cls.server.stderr.close()
        cls.folder.cleanup()
        cls.outside.cleanup()

    def get(self, path, encodings=""):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encodings} if encodings else {}
        connection.request("GET", path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_addresses(self):
        cases = [
            # path, accepted encodings, status, Location, Content-Encoding, body, type
            ("/", "", 200, None, None, b"top", "text/html; charset=utf-8"),
            ("/sub/", "", 200, None, None, b"inner", None),
            ("/sub", "", 301, "/sub/", None, None, None),
            ("/sub?x=1", "", 301, "/sub/?x=1", None, None, None),
            ("/Tailsum.wasm", "", 200, None, None, b"raw", "application/wasm"),
            ("/Tailsum.wasm", "gzip, br", 200, None, "br", b"brotli", "application/wasm"),
            ("/Tailsum.wasm", "gzip", 200, None, "gzip", b"gzip", "application/wasm"),
            ("/tailsum.css", "", 200, None, None, b"css", "text/css; charset=utf-8"),
            ("/Sans.woff2", "gzip, br", 200, None, None, b"font", "font/woff2"),
            ("/missing.js", "", 404, None, None, None, None),
            # Only regular files inside the folder, and folders only through their index.
            ("/in.css", "", 200, None, None, b"css", "text/css; charset=utf-8"),
            ("/listed/notes.txt", "", 200, None, None, b"notes", None),
            ("/out.html", "", 404, None, None, None, None),
            ("/outdir/secret.html", "", 404, None, None, None, None),
            ("/outdir/", "", 404, None, None, None, None),
            ("/index.html", "br", 200, None, None, b"top", None),
            ("/pipe.html", "", 404, None, None, None, None),
            ("/empty/", "", 404, None, None, None, None),
            ("/empty", "", 404, None, None, None, None),
            ("/listed/", "", 404, None, None, None, None),
            ("/../" + os.path.basename(self.outside.name) + "/secret.html", "", 404, None, None,
             None, None),
            ("/%2e%2e/" + os.path.basename(self.outside.name) + "/secret.html", "", 404, None,
             None, None, None),
            ("/sub/%2e%2e/%2e%2e/etc/passwd", "", 404, None, None, None, None),
        ]
        for path, encodings, status, location, encoding, body, kind in cases:
            with self.subTest(path=path, encodings=encodings):
                response, got = self.get(path, encodings)
                self.assertEqual(response.status, status)
                if location is not None:
                    self.assertEqual(response.getheader("Location"), location)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                if body is not None:
                    self.assertEqual(got, body)
                if kind is not None:
                    self.assertEqual(response.getheader("Content-Type"), kind)

    def test_half_sent_request(self):
        # A client that sends half a request and then nothing is let go, not held for ever.
        cases = [
            ("half a request line", b"GET /index.ht"),
            ("a request line without its headers' end", b"GET / HTTP/1.1\r\nHost: x\r\n"),
        ]
        for what, sent in cases:
            with self.subTest(what=what):
                with socket.create_connection(("127.0.0.1", self.port), timeout=10) as client:
                    client.sendall(sent)
                    # Generous: this checks that the server closes the connection, not how fast.
                    client.settimeout(30)
                    started = time.monotonic()
                    try:
                        rest = client.recv(4096)
                        while rest:
                            rest = client.recv(4096)
                    except socket.timeout:
                        self.fail(f"the server still held {what} after 30 s")
                    except ConnectionResetError:
                        pass
                    print(f"{what}: closed after {time.monotonic() - started:.1f} s",
                          file=sys.stderr)
        # And it still serves others.
        response, body = self.get("/")
        self.assertEqual((response.status, body), (200, b"top"))

    def test_says_local_only(self):
        line = self.server.stderr.readline()
        self.assertIn("local testing only", line)

    def test_port_taken(self):
        # A second server on the same port says so and how to pick another, without a traceback.
        second = subprocess.run([sys.executable, SERVER, self.folder.name, str(self.port)],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(second.returncode, 1)
        self.assertIn(f"Port {self.port}", second.stderr)
        self.assertIn("PORT=", second.stderr)
        self.assertNotIn("Traceback", second.stderr)


if __name__ == "__main__":
    unittest.main()
