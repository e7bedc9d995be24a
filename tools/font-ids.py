#!/usr/bin/env python3
"""Prints the legacy font number of each family name read on standard input.

One name a line (UTF-8) in, "number<TAB>name" out. Names are taken in Mac
Roman ("?" for a character it lacks, at most 254 bytes); System, Geneva and
Arial keep their fixed numbers. A second reading of the rule the toolkit
follows, so that tests can compare the two over every installed family.
"""
import sys

FIXED = {"System": 0, "Geneva": 3, "Arial": 5}


def mac_roman(name):
    out = bytearray()
    for ch in name:
        try:
            out += ch.encode("mac_roman")
        except UnicodeEncodeError:
            out += b"?"
    return bytes(out[:254])


def font_id(name):
    if name in FIXED:
        return FIXED[name]
    data = mac_roman(name)
    odd = even = 0
    bits = [0, 0, 0]
    for i, c in enumerate(data, 1):
        if 65 <= c <= 90:
            c -= 65
        elif 97 <= c <= 122:
            c -= 97
        if i % 2:
            odd = (odd + c) & 0xFF
        else:
            even = (even + c) & 0xFF
        for b in range(3):
            bits[b] += (c >> b) & 1
    n = len(data)
    if n == 0:
        return 0
    high = (n & 0x1F) | (bits[0] & 1) << 7 | (bits[1] & 1) << 6 | (bits[2] & 1) << 5
    low = (16 * even + odd) & 0xFF
    return high << 8 | low


def main():
    for line in sys.stdin.read().splitlines():
        print(f"{font_id(line)}\t{line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
