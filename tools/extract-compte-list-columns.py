#!/usr/bin/env python3
"""Writes the golden file of the operation list's columns from the design text's tables.

Usage: extract-compte-list-columns.py DESIGN.md OUT.tsv
       extract-compte-list-columns.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the column table (the table whose header starts "| id | title (list
362) |") and the column-to-key table ("| column | key | column | key |") as
the text gives them and writes one row a column in the data file's form.
--compare fails when the data file's rows differ from the golden's.
"""
import re
import sys

import golden
from golden import cells, table_after

COLUMNS_HEAD = re.compile(r"^\| id \| title \(list 362\) \|")
KEYS_HEAD = re.compile(r"^\| column \| key \| column \| key \|")
TITLE_ITEM = re.compile(r"\((\d+)\)\s*$")
VISIBLE = {"always": "always", "yes": "yes", "no": "no", "wide": "wide", "by rule": "rule"}


def extract(text):
    lines = text.splitlines()
    keys = {}
    for row in table_after(lines, KEYS_HEAD):
        for column, key in zip(row[0::2], row[1::2]):
            for c in column.split(","):
                if c.strip():
                    keys[int(c)] = int(key)
    out = []
    for row in table_after(lines, COLUMNS_HEAD):
        ident, title, visible, width, low, high, flags, before = row
        match = TITLE_ITEM.search(title)
        item = int(match.group(1)) if match else 0
        ident = int(ident)
        flags = int(flags, 0)
        out.append("\t".join(str(v) for v in (ident, item, VISIBLE[visible], width, low, high, "0x%X" % flags,
                                                before, keys.get(ident, "-"))))
    return out


def rows_of(text):
    rows = []
    for line in text.splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        f = line.split("\t")
        f[6] = "0x%X" % int(f[6], 0)
        rows.append("\t".join(f))
    return rows


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "column table", "extract-compte-list-columns.py"))
