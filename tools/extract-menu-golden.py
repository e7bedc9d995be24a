#!/usr/bin/env python3
"""Writes the golden file of the menu definitions from the design text's menu tables.

Usage: extract-menu-golden.py DESIGN.md OUT.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the tables as the text gives them (a "Menu N, ..." line, then a table of
items, or "the same items as menu M", or "has no items") and writes every
definition with its items expanded, so that a test compares the generated
table with it.
Output rows (tab-separated):
  menu  id  count  title
  item  index  shape  title  command  shortcut  modifier  menu
shape is line, sep, sub or entry; titles escape control characters as \\xNN.
"""
import re
import sys

HEADING = re.compile(r"^Menu (\d+), (.*)$")
ROW = re.compile(r"^\| (\d+) \| (.*) \|$")
COUNT = re.compile(r"\((\d+) items?\)")
SAME = re.compile(r"the same items as menu (\d+)")
QUOTED = re.compile(r'^"([^"]*)"')
KEY = re.compile(r"^(Cmd|Cmd\+Shift|Cmd\+Option)\+([A-Z0-9+\-=/])$")
MODIFIERS = {"Cmd": 256, "Cmd+Shift": 768, "Cmd+Option": 2304}


class ExtractError(Exception):
    pass


def title_of(rest, ident):
    if rest.startswith("with an empty title"):
        return ""
    code = re.match(r"whose title is the single character of code (\d+)", rest)
    if code:
        return chr(int(code.group(1)))
    quoted = QUOTED.match(rest)
    if not quoted:
        raise ExtractError(f"menu {ident}: no title in {rest!r}")
    return quoted.group(1)


def item_of(cells, ident):
    """One table row's cells (after the number) as (shape, title, command, shortcut, modifier, menu)."""
    first = cells[0]
    if first == "separator":
        if any(cells[1:]):
            raise ExtractError(f"menu {ident}: a separator with contents {cells!r}")
        return ("sep", "", 0, "", 0, 0)
    if len(cells) == 1:
        if first == "(empty text)":
            return ("entry", "", 0, "", 0, 0)
        quoted = QUOTED.match(first)
        if not quoted or quoted.group(0) != first:
            raise ExtractError(f"menu {ident}: bad entry {first!r}")
        return ("entry", quoted.group(1), 0, "", 0, 0)
    if len(cells) != 3:
        raise ExtractError(f"menu {ident}: {len(cells)} cells in {cells!r}")
    quoted = QUOTED.match(first)
    if not quoted or quoted.group(0) != first:
        raise ExtractError(f"menu {ident}: bad title {first!r}")
    title = quoted.group(1)
    command, key = cells[1], cells[2]
    sub = re.match(r"^sub-menu (\d+)$", command)
    if sub:
        if key:
            raise ExtractError(f"menu {ident}: a sub-menu with a key")
        return ("sub", title, 0, "", 0, int(sub.group(1)))
    if not re.match(r"^-?\d+$", command):
        raise ExtractError(f"menu {ident}: bad command {command!r}")
    if not key:
        return ("line", title, int(command), "", 256, 0)
    match = KEY.match(key)
    if not match:
        raise ExtractError(f"menu {ident}: bad key {key!r}")
    return ("line", title, int(command), match.group(2), MODIFIERS[match.group(1)], 0)


def extract(text):
    """The menus of the text in order: dicts of id, title, count, items, same."""
    menus = []
    current = None
    for line in text.splitlines():
        heading = HEADING.match(line)
        if heading:
            ident, rest = int(heading.group(1)), heading.group(2)
            head = rest.split(". ")[0]
            count = COUNT.search(head)
            same = SAME.search(head)
            current = {"id": ident, "title": title_of(rest, ident),
                       "count": 0 if "has no items" in head else int(count.group(1)) if count else None,
                       "same": int(same.group(1)) if same else None, "items": []}
            if current["count"] is None:
                raise ExtractError(f"menu {ident}: no count in {head!r}")
            menus.append(current)
            continue
        if line.startswith("#") or line.startswith("**"):
            current = None
            continue
        row = ROW.match(line)
        if row and current is not None:
            # No title holds a bar; empty cells are "| |".
            cells = [cell.strip() for cell in row.group(2).split("|")]
            if int(row.group(1)) != len(current["items"]) + 1:
                raise ExtractError(f"menu {current['id']}: row {row.group(1)} out of order")
            current["items"].append(item_of(cells, current["id"]))
    return menus


def expand(menus):
    by_id = {m["id"]: m for m in menus}
    if len(by_id) != len(menus):
        raise ExtractError("a menu is given twice")
    rows = copies = 0
    for m in menus:
        if m["same"] is not None:
            if m["items"]:
                raise ExtractError(f"menu {m['id']}: a copy with its own rows")
            m["items"] = list(by_id[m["same"]]["items"])
            copies += len(m["items"])
        else:
            rows += len(m["items"])
        if len(m["items"]) != m["count"]:
            raise ExtractError(f"menu {m['id']}: {len(m['items'])} items, {m['count']} said")
    return rows, copies


def escape(text):
    return "".join(f"\\x{ord(c):02x}" if ord(c) < 0x20 or c == "\\" else c for c in text)


def write(menus):
    out = []
    for m in sorted(menus, key=lambda m: m["id"]):
        out.append(f"menu\t{m['id']}\t{m['count']}\t{escape(m['title'])}")
        for index, (shape, title, command, shortcut, modifier, sub) in enumerate(m["items"], 1):
            out.append(f"item\t{index}\t{shape}\t{escape(title)}\t{command}\t{shortcut}\t{modifier}\t{sub}")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        menus = extract(source.read())
    try:
        rows, copies = expand(menus)
    except ExtractError as error:
        print(error, file=sys.stderr)
        return 1
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write("# The menu definitions as the design text's tables give them; written by\n"
                  "# tools/extract-menu-golden.py, do not edit.\n")
        out.write(write(menus))
    print(f"{len(menus)} definitions, {rows} tabulated rows, {copies} items of copies")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
