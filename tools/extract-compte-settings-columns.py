#!/usr/bin/env python3
"""Writes the golden file of the account settings lists' columns from the design text's tables.

Usage: extract-compte-settings-columns.py DESIGN.md OUT.tsv
       extract-compte-settings-columns.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads every column table ("| Col | Title | Field | Shown | Width | Align |")
of a list named in the paragraph before it and writes, in the data file's
form, the columns that are shown or have their own width or alignment. The
lists whose columns the text gives in prose are not compared.
"""
import re
import sys

import golden
from golden import cells

HEAD = re.compile(r"^\| Col \| Title \| Field \| Shown \| Width \| Align \|")
LIST = re.compile(r"\(`(QLM\w+Liste)`")
TYPES = {"QLMCompteModesListe": "MODE", "QLMCompteChequiersListe": "CHQS", "QLMCompteOpAutosListe": "AUTO",
         "QLMCompteOpPredsListe": "PDEF", "QLMRudavaRousOpPredsListe": "SPDF", "QLMCompteDestinationsListe": "DEST",
         "QLMCompteLibelleBancaireListe": "LIBM", "QLMCompteTitresListe": "TITR"}
ALIGN = {"left": "left", "right": "right", "centre": "centre"}


def extract(text):
    lines = text.splitlines()
    out = []
    kind = None
    for i, line in enumerate(lines):
        found = LIST.search(line)
        if found and found.group(1) in TYPES:
            kind = TYPES[found.group(1)]
        if not HEAD.match(line) or kind is None:
            continue
        for row in lines[i + 2:]:
            if not row.startswith("|"):
                break
            col, _title, _field, shown, width, align = cells(row)[:6]
            own_width = "own" in width
            own_align = "own" in align
            if shown != "yes" and not own_width and not own_align:
                continue
            out.append("\t".join((kind, col, shown, width.split()[0] if own_width else "-",
                                  ALIGN[align.split()[0]] if own_align else "-")))
        kind = None
    return out


def rows_of(text):
    return [line for line in text.splitlines()
            if line.strip() and not line.startswith("#") and line.split("\t")[0] in TYPES.values()]


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "settings column table",
                         "extract-compte-settings-columns.py"))
