#!/usr/bin/python3
"""Prints a message file as Python's email package reads it, as JSON: the
decoded From, To, Subject, Message-ID, the raw header names, the text of the text part
and each enclosure's file name, type and bytes (hex)."""
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    # The wire's CR LF as a Unix mail file keeps it.
    raw = f.read().replace(b"\r\n", b"\n")
message = email.message_from_bytes(raw, policy=email.policy.default)
out = {
    "from": str(message["From"]),
    "to": str(message["To"]),
    "subject": str(message["Subject"]),
    "date": str(message["Date"]),
    "message_id": str(message["Message-ID"]),
    "headers": [k for k in message.keys()],
    "type": message.get_content_type(),
    "defects": len(message.defects),
    "text": None,
    "enclosures": [],
}
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_filename() is None and part.get_content_type() == "text/plain":
        out["text"] = part.get_content()
        out["charset"] = part.get_content_charset()
    else:
        out["enclosures"].append({"name": part.get_filename(),
                                  "encoding": part["Content-Transfer-Encoding"],
                                  "hex": part.get_payload(decode=True).hex()})
print(json.dumps(out))
