#!/usr/bin/env python3
"""Writes the golden file of the group's segment bars from the design text's bar tables.

Usage: extract-segment-bars.py DESIGN.md OUT.tsv
       extract-segment-bars.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads every table of bars the design text gives (bar class, family id, the
display shown for the family id, the segments with their titles and display
ids; the texts of several pieces may be given joined into one file) and
writes one row a segment in the data file's form, the bars in the order of
their family ids; --compare fails when the data file's rows differ.
"""
import re
import sys

import golden

HEAD = re.compile(r"\| [Bb]ar class \| [Ff]amily id \|")
SEGMENT = re.compile(r'"([^"]+)"\s*\(?(\d+)\)?')


def extract(text):
    lines = text.splitlines()
    bars = []
    for i, line in enumerate(lines):
        if not HEAD.match(line):
            continue
        for row in lines[i + 2:]:
            if not row.startswith("|"):
                break
            cells = golden.cells(row)
            name, family, default, segments = cells[0].strip("`"), cells[1], cells[2], cells[3]
            bars.append((int(family), name, default, SEGMENT.findall(segments)))
    if not bars:
        raise SystemExit("no bar table found")
    out = []
    for family, name, default, segments in sorted(bars):
        out += ["\t".join([name, str(family), default, title, display]) for title, display in segments]
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "segment bars table", "extract-segment-bars.py"))
