#!/usr/bin/env python3
"""Writes the golden files of the group's tree and of its first-display choice from the design text's tables.

Usage: extract-groupe-outline.py outline|choice DESIGN.md OUT.tsv
       extract-groupe-outline.py outline|choice --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data files: it
reads the table whose header starts "| Line | Id | Title | Icon | Condition |"
(outline) or "| Current display id | Shown |" (choice) as the text gives it and
writes its rows in the data file's form. --compare fails when a data file's
rows differ from the golden's.
"""
import re
import sys

import golden

HEADS = {"outline": re.compile(r"^\| Line \| Id \| Title \| Icon \| Condition \|"),
         "choice": re.compile(r"^\| Current display id \| Shown \|")}
CONDITIONS = [("VAT support", "vat"), ("always", "always"), ("shop enabled", "shop"), ("no filter sheet", "nosheets"),
              ("has filter sheets", "sheets"), ("one per sheet", "sheets")]


def condition_of(text):
    for phrase, code in CONDITIONS:
        if phrase in text:
            return code
    raise SystemExit("unknown condition: " + text)


def extract_outline(text):
    out = []
    header = "-"
    for line, ident, title, icon, condition in golden.table_after(text.splitlines(), HEADS["outline"]):
        inside = re.search(r"\(inside (?:\"([^\"]+)\"|(\d+))\)", line)
        kind = line.split()[0]
        parent = header
        if inside:
            parent = str(inside.group(2)) if inside.group(2) else next(
                r[1] for r in out if r[0] == "header" and r[2] == inside.group(1))
        if ident.startswith("1301 + n"):
            kind, ident = "sheet", "1302"
        quoted = re.match(r"^\"([^\"]*)\"(?: \(string list (\d+), item (\d+)\))?$", title)
        if quoted and quoted.group(2):
            title = "@%s.%s" % (quoted.group(2), quoted.group(3))
        elif quoted:
            title = quoted.group(1)
        else:
            title = "-"
        if kind == "spacer":
            icon, ident, parent = icon.split()[1], "-", "-"
        elif kind == "header":
            icon = "-"
            if not inside:
                parent = "-"
                header = ident
        out.append([kind, ident, title, icon, parent, condition_of(condition)])
    return ["\t".join(row) for row in out]


def extract_choice(text):
    out = []
    for current, shown in golden.table_after(text.splitlines(), HEADS["choice"]):
        if current.startswith("any other"):
            continue
        first, _, last = current.partition("..")
        out.append("\t".join((first, last or first, re.match(r"\d+", shown).group(0))))
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in HEADS:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    table = sys.argv.pop(1)
    extract = extract_outline if table == "outline" else extract_choice
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "group's %s table" % table,
                         "extract-groupe-outline.py"))
