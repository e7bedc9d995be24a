#!/usr/bin/env python3
"""A tiny HTTPS service for the update check's tests.

Usage: https_stub.py CERT KEY FOLDER
Writes its port to FOLDER/port and every request path to FOLDER/requests.
/index.php answers FOLDER/replies/<query> when there is one ("@PORT@" in it
becomes the port), else the update notice; /redirect sends to an http
address; /missing answers 404; while FOLDER/hold exists, /index.php waits before answering.
A POST is logged as "POST path" and its body appended to FOLDER/posts, one
a line; it answers 500 while FOLDER/fail-post exists.
For the web client: /echo answers the raw request (request line, header
fields as received, body); /status/N answers status N with a body;
/set-cookie?v=VALUE answers the Set-Cookie field VALUE; /goto?to=PATH
redirects to PATH on this service; /big answers 16 MiB and one byte.
For the shop: .../x/orders/list.xml answers FOLDER/replies/orders-<start> (0
without one), empty when there is none.
"""
import http.server
import os
import ssl
import sys
import time
import urllib.parse

cert, key, folder = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, fields=()):
        self.send_response(status)
        for name, value in fields:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def web_client(self, body=b""):
        """The replies the web client's tests choose; False for other paths."""
        parts = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(parts.query)
        if parts.path == "/echo":
            raw = (self.requestline + "\r\n" + self.headers.as_string()).encode("latin-1") + body
            self.answer(200, raw)
        elif parts.path.startswith("/status/"):
            self.answer(int(parts.path[len("/status/"):]), b"status body")
        elif parts.path == "/set-cookie":
            self.answer(200, b"cookie set", [("Set-Cookie", query.get("v", [""])[0])])
        elif parts.path == "/goto":
            target = "https://127.0.0.1:%d%s" % (self.server.server_port, query.get("to", ["/"])[0])
            self.answer(302, b"", [("Location", target)])
        elif parts.path.endswith("/x/orders/list.xml"):
            # The shop's order pages: replies/orders-<start>, empty when absent.
            reply = os.path.join(folder, "replies", "orders-%s" % query.get("start", ["0"])[0])
            self.answer(200, open(reply, "rb").read() if os.path.isfile(reply) else b"")
        elif parts.path == "/big":
            self.answer(200, b"x" * (16 * 1024 * 1024 + 1))
        else:
            return False
        return True

    def do_GET(self):
        with open(os.path.join(folder, "requests"), "a") as log:
            log.write(self.path + "\n")
        if self.web_client():
            return
        if self.path.startswith("/redirect"):
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/index.php" % self.server.server_port)
            self.end_headers()
            return
        if self.path.startswith("/missing"):
            self.send_response(404)
            self.send_header("Content-Length", "9")
            self.end_headers()
            self.wfile.write(b"not found")
            return
        while os.path.exists(os.path.join(folder, "hold")):
            time.sleep(0.05)
        body = b"UPDATE\ty\r\nMESSAGE\tNouvelle version\r\n"
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query).get("query", [""])[0]
        reply = os.path.join(folder, "replies", os.path.basename(query))
        if query and os.path.isfile(reply):
            with open(reply, "rb") as source:
                body = source.read().replace(b"@PORT@", str(self.server.server_port).encode())
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        data = self.rfile.read(length)
        with open(os.path.join(folder, "requests"), "a") as log:
            log.write("POST " + self.path + "\n")
        with open(os.path.join(folder, "posts"), "ab") as log:
            log.write(data + b"\n")
        if self.web_client(data):
            return
        status = 500 if os.path.exists(os.path.join(folder, "fail-post")) else 200
        self.send_response(status)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"OK")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as out:
    out.write(str(server.server_port))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
