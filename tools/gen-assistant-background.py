#!/usr/bin/env python3
"""Writes the assistants' background picture: a 600 x 420 PNG, a quiet
vertical wash from a light blue-grey to white, made here so that the
program needs no drawn artwork."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 600, 420
TOP = (206, 216, 228)
BOTTOM = (250, 251, 253)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = bytearray()
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        pixel = bytes(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM))
        rows += b"\x00" + pixel * WIDTH
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1])
