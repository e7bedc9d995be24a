#!/usr/bin/env python3
"""Reads the archive entries of a form value saver from a JSON store file
(data entries in hexadecimal) and prints one line per archive:
name, record count, record size, then key:kind:text:integer of each record."""
import json
import struct
import sys


def decode(blob):
    n = blob[0]
    name = blob[1:1 + n].decode("mac_roman")
    count, size = struct.unpack_from("<II", blob, 1 + n)
    records = []
    for i in range(count):
        base = 9 + n + i * size
        klen = blob[base]
        key = blob[base + 1:base + 1 + klen].decode("mac_roman")
        (kind,) = struct.unpack_from("<i", blob, base + 256)
        tlen = blob[base + 260]
        text = blob[base + 261:base + 261 + tlen].decode("mac_roman")
        (number,) = struct.unpack_from("<d", blob, base + 520)
        (integer,) = struct.unpack_from("<i", blob, base + 528)
        records.append(f"{key}:{kind}:{text}:{integer}:{number:g}")
    return name, count, size, records


def main(path, base):
    store = json.load(open(path, encoding="utf-8"))
    count = store[base + "_Count"]["int"]
    for n in range(1, count + 1):
        name, c, size, records = decode(bytes.fromhex(store[f"{base}_{n}"]["data"]))
        print("|".join([name, str(c), str(size)] + records))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
