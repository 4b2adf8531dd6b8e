#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's local server on a stand-in page: what a browser gets for each address, the folder
without its slash sent on to the address with it, the precompressed copies, the types of the
page's files, and a port already taken."""
import http.client
import os
import subprocess
import sys
import tempfile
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
        cls.server = subprocess.Popen([sys.executable, SERVER, root, "0"],
                                      stdout=subprocess.PIPE, text=True)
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
        cls.folder.cleanup()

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
