#!/usr/bin/env python3
"""Writes the golden file of the reconciliation window's columns from the design text's two tables.

Usage: extract-internet-columns.py DESIGN.md OUT.tsv
       extract-internet-columns.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the tables whose headers start "| id | title | shown at first |" (the
downloaded lines', then the operations'), finds each title in its string
list (441 for the lines, 362 for the operations) and writes one row a column
in the data file's form. --compare fails when the data file's rows differ.
"""
import os
import re
import sys

import golden

HEAD = re.compile(r"^\| id \| title \| shown at first \| width \[min\.\.max\] \| header flags \|")
WIDTH = re.compile(r"^(\d+) \[(\d+)\.\.(\d+)\]$")
STRINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "strings")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def string_list(number):
    items = {}
    for name in sorted(os.listdir(STRINGS)):
        if not name.endswith(".tsv"):
            continue
        with open(os.path.join(STRINGS, name), encoding="utf-8") as source:
            for line in source:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 3 and parts[0] == str(number):
                    items.setdefault(parts[2], parts[1])
    return items


def title_of(text, number, items):
    if text.startswith("(empty"):
        return "-"
    title = re.sub(r'^"|"( \(.*\))?$', "", text)
    if title not in items:
        raise SystemExit("title not in list %d: %s" % (number, title))
    return "%d:%s" % (number, items[title])


def shown_of(text):
    if text.startswith("always, then forced hidden"):
        return "always-hidden"
    return {"yes": "shown", "always": "shown", "no": "hidden"}[text]


def extract(text):
    lines = text.splitlines()
    tables = [i for i, line in enumerate(lines) if HEAD.match(line)]
    if len(tables) != 2:
        raise SystemExit("two tables expected: " + HEAD.pattern)
    out = []
    for (name, number), start in zip((("lines", 441), ("operations", 362)), tables):
        items = string_list(number)
        for row in lines[start + 2:]:
            if not row.startswith("|"):
                break
            c = cells(row)
            width = WIDTH.match(c[3])
            after = "-" if name == "lines" or c[5] in ("—", "-") else c[5]
            out.append("\t".join((name, c[0], title_of(c[1], number, items), shown_of(c[2]), width.group(1),
                                  width.group(2), width.group(3), c[4], after)))
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "reconciliation column table",
                         "extract-internet-columns.py"))
