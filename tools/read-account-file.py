#!/usr/bin/env python3
"""Reads an account file's data fork ('CPT3') from its record tables alone.

Big-endian throughout: the 512-byte header (the account information record),
the history area, the 256-byte slots of operations (type 2) and
sub-operations (type 3), and the trailer (a type-4 block header) that a
closed file keeps after its slots. Prints one JSON object.
Usage: read-account-file.py FILE
"""
import json
import struct
import sys

MARKER = 0xA5B1C91D
HEADER = 512
SLOT = 256
# marker, type, deleted, creation, modification, dataID
BLOCK = struct.Struct(">IBBIIi")


def block(data, at):
    marker, kind, deleted, _created, _modified, data_id = BLOCK.unpack_from(data, at)
    return marker, kind, deleted, data_id


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < HEADER:
        raise ValueError("short header")
    marker, kind, _deleted, _id = block(data, 0)
    if marker != MARKER or kind != 1:
        raise ValueError("bad header block")
    info = {
        "fileVersion": data[18],
        "crypt": data[21],
        "report": list(struct.unpack_from(">3d", data, 278)),
        "total": list(struct.unpack_from(">3d", data, 302)),
        "autoIncrement": struct.unpack_from(">H", data, 342)[0],
        "nbOfOperations": struct.unpack_from(">H", data, 344)[0],
        "historiqueOffset": struct.unpack_from(">i", data, 356)[0],
        "devise": data[360:364].decode("mac_roman"),
        "typeOfCompte": data[375],
    }
    start = HEADER + info["historiqueOffset"]
    sums = [0.0, 0.0, 0.0]
    ids = []
    amounts = []
    subs = {}
    slots = 0
    trailer = None
    at = start
    while at + 18 <= len(data):
        marker, kind, deleted, data_id = block(data, at)
        if marker == MARKER and kind == 4:
            trailer = len(data) - at
            break
        if at + SLOT > len(data):
            break
        if marker != MARKER or kind not in (2, 3):
            raise ValueError("bad slot at %d" % at)
        slots += 1
        if kind == 2 and not deleted and data_id != 0:
            amount = struct.unpack_from(">d", data, at + 124)[0]
            status = data[at + 166]
            if status in (0, 1, 2):
                sums[status] += amount
            ids.append(data_id)
            amounts.append(amount)
        elif kind == 3 and not deleted:
            parent = struct.unpack_from(">H", data, at + 18)[0]
            amount = struct.unpack_from(">d", data, at + 120)[0]
            entry = subs.setdefault(parent, [0, 0.0])
            entry[0] += 1
            entry[1] += amount
        at += SLOT
    info.update({
        "slots": slots,
        "operations": len(ids),
        "distinctIds": len(set(ids)),
        "distinctLowIds": len(set(i & 0xFFFF for i in ids)),
        "sousOperationCount": sum(v[0] for v in subs.values()),
        "sums": sums,
        "amounts": amounts,
        "sousOperations": {str(k): v for k, v in sorted(subs.items())},
        "trailer": trailer,
    })
    return info


if __name__ == "__main__":
    json.dump(read(sys.argv[1]), sys.stdout, sort_keys=True)
    print()
