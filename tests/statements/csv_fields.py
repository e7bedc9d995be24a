#!/usr/bin/env python3
"""Prints the fields Python's csv module reads from a statement file, one
record a line, each field as hexadecimal bytes, separated by blanks.

    csv_fields.py FILE SEPARATOR
"""
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    for row in csv.reader(f, delimiter=sys.argv[2]):
        # An empty line is one empty field.
        print(" ".join(field.encode("latin-1").hex() or "-" for field in row) or "-")
