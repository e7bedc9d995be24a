#!/usr/bin/env python3
"""Writes the golden file of the internet reconciliation's commands and menus from the design text.

Usage: extract-compte-tel-commands.py DESIGN.md OUT.tsv
       extract-compte-tel-commands.py --compare GOLDEN.tsv COMMANDS.tsv MENUS.tsv

A one-off check kept beside the generator, independent of the data files: it
reads the module's command table ("| id | menu text | enabled when | effect |")
and the two sentences that give the order of menus 2400 and 2401, and writes
the commands in the data file's form, then one "menu" row an item (the menu
id, then the command or - for a separator). --compare fails when the command
data file's rows, or the items of menus 2400 and 2401 in the menu definitions,
differ from the golden's. The menu Part's table of 2401 (25 items, which the
menu definitions follow) has a separator after 3425 that the module's sentence
lacks; the golden takes the menu Part's.
"""
import re
import sys

import golden as golden_file
from golden import table_after

HEAD = re.compile(r"^\| id \| menu text \| enabled when \| effect \|")
MENU_2400 = re.compile(r'Menu 2400 "Internet" holds, in order: (.*?)\. Menu 2401')
MENU_2401 = re.compile(r'Menu 2401 "Édition" holds: (.*?) \(texts and shortcuts')
NAME = re.compile(r"`(\w+)`")
MENUS = (2400, 2401)
# Separators the menu Part's tables add after a command of the sentence.
MENU_PART_SEPARATORS = {(2401, "3425")}

# The enabled-when texts, longest first so that a longer text wins.
ENABLED = [
    ("at least one card mode and (line and not outstanding mode, or pointing)", "cardsLineOrPointing"),
    ("at least one card mode and not pointing", "cardsNotPointing"),
    ("line, row, and pointing when in outstanding mode", "pointable"),
    ("line, row, not outstanding mode", "lineRowNormal"),
    ("outstanding mode, line, not pointing", "consultingLine"),
    ("not outstanding mode and `importDate` set", "filterDate"),
    ("as 3402 and not several rows", "pointableOneRow"),
    ("as 3402", "pointable"),
    ("always", "always"),
    ("line", "line"),
    ("row", "row"),
]
MARKED = [("check mark while consulting", "consulting"), ("check mark while pointing", "pointing"),
          ("no-match flag", "noMatch"), ("marked-added flag", "markedAdded"),
          ("check mark as the window-owner part answers", "owner")]


def keyword(text, table, what, default=None):
    for phrase, key in table:
        if phrase in text if default else text.startswith(phrase):
            return key
    if default:
        return default
    raise SystemExit("%s text not known: %s" % (what, text))


def argument_of(effect):
    kind = re.search(r"\(kind (\d)\)", effect)
    if kind:
        return "kind=" + kind.group(1)
    direct = re.search(r"with direct = (true|false)", effect)
    if direct:
        return "direct=" + direct.group(1)
    page = re.search(r"on its page (\d+)", effect)
    if page:
        return "page=" + page.group(1)
    return "beep" if "with beep" in effect else "-"


def command_rows(text):
    out = []
    for c in table_after(text.splitlines(), HEAD):
        title = c[1][1:-1] if c[1].startswith('"') else "-"
        name = NAME.search(c[3])
        out.append("\t".join((c[0], title, keyword(c[2], ENABLED, "enabled-when"), keyword(c[2], MARKED, "mark", "-"),
                              name.group(1) if name else "-", argument_of(c[3]))))
    return out


def menu_rows(text):
    out = []
    flat = " ".join(text.split())
    for ident, sentence in zip(MENUS, (MENU_2400, MENU_2401)):
        found = sentence.search(flat)
        if not found:
            raise SystemExit("the order of menu %d is not found" % ident)
        for item in found.group(1).split(", "):
            item = item.strip()
            command = "-" if item == "separator" else item.split()[-1]
            out.append("menu\t%d\t%s" % (ident, command))
            if (ident, command) in MENU_PART_SEPARATORS:
                out.append("menu\t%d\t-" % ident)
    return out


def extract(text):
    return command_rows(text) + menu_rows(text)


def definitions_menu_rows(text):
    """The items of menus 2400 and 2401 in the menu definitions data file, as menu rows."""
    out = []
    current = None
    for line in text.splitlines():
        cells = line.split("\t")
        if cells[0] == "menu":
            current = int(cells[1]) if int(cells[1]) in MENUS else None
        elif current and cells[0] == "sep":
            out.append("menu\t%d\t-" % current)
        elif current and cells[0] == "line":
            out.append("menu\t%d\t%s" % (current, cells[2]))
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


def main(argv):
    if len(argv) == 5 and argv[1] == "--compare":
        golden, commands, menus = (open(p, encoding="utf-8").read() for p in argv[2:])
        return golden_file.compare(rows_of(golden), rows_of(commands) + definitions_menu_rows(menus),
                                   "reconciliation's command and menu table")
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    return golden_file.write(argv[1], argv[2], extract, "extract-compte-tel-commands.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
