#!/usr/bin/env python3
"""Writes the golden rows of the statement layouts from the design text's two tables.

Usage: extract-statement-layouts.py DESIGN.md OUT.tsv
       extract-statement-layouts.py --compare GOLDEN.tsv DATA.tsv

A check kept beside the generator, independent of the data file: it reads the
detector order table (header "| order | layout | Part | stream | words |") and
the converters' table (header "| order | layout | check | card lines | ref |")
as the text gives them and writes one row a layout in the data file's form
(without its last column, the reader built). --compare fails when they differ.
"""
import re
import sys

from golden import cells, table_after

DETECTORS_HEAD = re.compile(r"^\| order \| layout \| Part \| stream \| words \|")
CONVERTERS_HEAD = re.compile(r"^\| order \| layout \| check \| card lines \| ref \| balance \| ask \| stream \|")


def stream_of(text):
    name = "csv" if 'name ".csv"' in text else ("text" if text.startswith("name,") else "-")
    if "tab, then csv" in text:
        stream = "tab+csv"
    elif "raw" in text:
        stream = "raw"
    elif "csv" in text.replace('".csv"', ""):
        stream = "csv"
    else:
        stream = "tab"
    separator = "-"
    m = re.search(r"\[(.)\]", text.replace("'", ""))
    if m:
        separator = m.group(1)
    if "quoting off" in text:
        separator += "noquote"
    return stream, separator, name


def check_of(text):
    if text.startswith("yes, on accountLabel"):
        return "label"
    return {"-": "-", "yes": "yes", "per transaction": "transaction", "per statement": "statement",
            "per block": "block"}[text]


def cards_of(text):
    mode, file = "card mode" in text, "card file" in text
    return "mode+file" if mode and file else "mode" if mode else "file" if file else "-"


def balance_of(text):
    text = re.sub(r"\s*\(.*\)$", lambda m: "" if "per record" not in m.group(0) else " per record", text)
    return {"header": "header", "header today": "header-today", "header L": "header-L", "line": "line",
            "last today": "last-today", "each today": "each-today", "none": "none",
            "account block, today": "account-today", "ledger balance, today": "ledger-today",
            "block total, today": "block-today", "line per record": "record-line"}[text]


def extract(text):
    lines = text.splitlines()
    detectors = table_after(lines, DETECTORS_HEAD)
    converters = table_after(lines, CONVERTERS_HEAD)
    out = []
    for d, c in zip(detectors, converters):
        if d[0] != c[0]:
            raise SystemExit("the two tables differ in order at " + d[0])
        stream, separator, name = stream_of(d[3])
        ref = "0" if c[4] == "-" else c[4]
        out.append("\t".join([c[0], c[1], stream, separator, name, check_of(c[2]), cards_of(c[3]), ref,
                              balance_of(c[5]), c[6]]))
    return out


def data_rows(path):
    with open(path, encoding="utf-8") as f:
        return ["\t".join(l.rstrip("\n").split("\t")[:10]) for l in f if l.strip() and not l.startswith("#")]


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        golden, data = data_rows(argv[2]), data_rows(argv[3])
        if golden != data:
            for g, d in zip(golden, data):
                if g != d:
                    print("golden: " + g + "\ndata:   " + d)
            print("the layouts' data file differs from the design text's tables")
            return 1
        print("layouts: the data file holds the design text's tables")
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        rows = extract(f.read())
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write("# Extracted by tools/extract-statement-layouts.py from the design text.\n")
        f.write("\n".join(rows) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
