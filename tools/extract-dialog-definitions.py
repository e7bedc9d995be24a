#!/usr/bin/env python3
"""Writes the dialog definitions of the design text as a tab-separated file.

Reads the design text given as argument: each head sentence
'Dialog N, title "T": frame left L, top T, width W, height H; count C;
convert yes.' and the item table after it (Index, Type, Title, Left, Top,
Width, Height, Extra, Role). Cells are kept as written ("-" an absent key,
titles quoted or as code points, extras as key=value); only the minus sign
becomes "-". The catalogue table (Id, Title, Items) is checked against the
dialogs found: every id once, its title and its number of items.
Usage: extract-dialog-definitions.py TEXT > definitions/tables/QLMCocoaDialogs.tsv
"""
import re
import sys

HEAD = re.compile(r'^Dialog (\d+), title "([^"]*)": frame left (-?\d+), top (-?\d+), width (\d+), height (\d+); '
                  r'count (\d+); convert (yes|no)\.$')
ITEM_HEADER = "| Index | Type | Title | Left | Top | Width | Height | Extra | Role |"
CATALOGUE_HEADER = "| Id | Title | Items | Part |"


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def plain(cell):
    return cell.replace("\u2212", "-")


def fail(message):
    print(f"extract-dialog-definitions: {message}", file=sys.stderr)
    sys.exit(1)


def parse(lines):
    dialogs = []
    catalogue = {}
    i = 0
    while i < len(lines):
        line = lines[i]
        head = HEAD.match(line)
        if head:
            j = i + 1
            while j < len(lines) and lines[j] != ITEM_HEADER:
                if HEAD.match(lines[j]):
                    fail(f"dialog {head.group(1)} has no item table")
                j += 1
            items = []
            j += 2
            while j < len(lines) and lines[j].startswith("|"):
                c = cells(lines[j])
                if len(c) != 9:
                    fail(f"dialog {head.group(1)}: a row of {len(c)} cells: {lines[j]!r}")
                items.append([plain(c[0]), c[1], c[2]] + [plain(x) for x in c[3:7]] + [plain(c[7]) or "-"])
                j += 1
            dialogs.append((head.groups(), items))
            i = j
            continue
        if line == CATALOGUE_HEADER:
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                ident, title, count, _ = cells(lines[i])
                catalogue[ident] = (title.strip('"'), int(count.replace(",", "")))
                i += 1
            continue
        i += 1
    return dialogs, catalogue


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    dialogs, catalogue = parse(lines)
    found = {}
    for head, items in dialogs:
        if head[0] in found:
            fail(f"dialog {head[0]} given twice")
        found[head[0]] = (head[1], len(items))
    if found != catalogue:
        for ident in sorted(set(found) | set(catalogue), key=int):
            if found.get(ident) != catalogue.get(ident):
                fail(f"dialog {ident}: found {found.get(ident)}, the catalogue says {catalogue.get(ident)}")
    out = sys.stdout
    out.write("# The dialog definitions of the design text, as written there; written by\n"
              "# tools/extract-dialog-definitions.py, not by hand. The project's own\n"
              "# definitions and corrections are in QLMCocoaDialogsMends.tsv.\n"
              "# dialog  id  title  left  top  width  height  count  convert\n"
              "# item    id  index  type  title  left  top  width  height  extra\n")
    for (ident, title, left, top, width, height, count, convert), items in dialogs:
        out.write("\n" + "\t".join(["dialog", ident, f'"{title}"', left, top, width, height, count, convert]) + "\n")
        for item in items:
            out.write("\t".join(["item", ident] + item) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
