#!/usr/bin/env python3
"""A loopback SOAP 1.1 address-book server for the address book's tests.

Usage: soap_stub.py FOLDER [CERT KEY]
Listens on 127.0.0.1 (https with CERT and KEY), writes its port to
FOLDER/port, and for each call writes the "query" text it received to
FOLDER/queries/NNN.xml and the SOAPAction to FOLDER/actions (a line each).
The answer is FOLDER/replies/<type>.xml for the query's type ("link-<action>"
for links), else an empty AB_Answer; a ping is echoed unless a reply is
there. A reply that reads "FAULT <code> <text>" answers a SOAP fault.
"""
import http.server
import os
import ssl
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

folder = sys.argv[1]
ENV = "http://schemas.xmlsoap.org/soap/envelope/"


def envelope(inner):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s"><SOAP-ENV:Body>%s'
            '</SOAP-ENV:Body></SOAP-ENV:Envelope>' % (ENV, inner)).encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        call = ET.fromstring(body).find("{%s}Body" % ENV)[0]
        query = call.find("query").text or ""
        queries = os.path.join(folder, "queries")
        os.makedirs(queries, exist_ok=True)
        number = len(os.listdir(queries)) + 1
        with open(os.path.join(queries, "%03d.xml" % number), "w", encoding="utf-8") as out:
            out.write(query)
        with open(os.path.join(folder, "actions"), "a", encoding="utf-8") as out:
            out.write((self.headers.get("SOAPAction") or "") + "\n")
        root = ET.fromstring(query.encode("utf-8"))
        kind = root.get("type")
        if kind == "link":
            kind += "-" + root.find("link").get("action")
        reply_file = os.path.join(folder, "replies", kind + ".xml")
        if os.path.exists(reply_file):
            with open(reply_file, encoding="utf-8") as source:
                reply = source.read()
        elif kind == "ping":
            reply = "<AB_Answer><ping>%s</ping></AB_Answer>" % root.find("ping/test").text
        else:
            reply = "<AB_Answer/>"
        status = 200
        if reply.startswith("FAULT "):
            _, code, text = reply.split(" ", 2)
            status = 500
            data = envelope("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server.%s</faultcode><faultstring>%s</faultstring>"
                            "</SOAP-ENV:Fault>" % (code, escape(text.strip())))
        else:
            data = envelope('<ns:Response xmlns:ns="urn:stub"><answer>%s</answer></ns:Response>' % escape(reply))
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) == 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w") as out:
    out.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
