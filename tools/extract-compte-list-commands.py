#!/usr/bin/env python3
"""Writes the golden files of the operation list's commands from the design text.

Usage: extract-compte-list-commands.py DESIGN.md COMMANDS.tsv ACTIONS.tsv MENU.tsv
       extract-compte-list-commands.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data files: it
reads the command table ("| command | title | enabled when | performs |"),
the action table ("| action | undo text | redo text | further arguments |")
and the sentence that lists the context menu's order, and writes them in the
data files' forms.
--compare fails when the data file's rows differ from the golden's.
"""
import re
import sys

from golden import cells, table_after

COMMANDS_HEAD = re.compile(r"^\| command \| title \| enabled when \| performs \|")
ACTIONS_HEAD = re.compile(r"^\| action \| undo text \| redo text \| further arguments \|")
MENU_SENTENCE = re.compile(r"in this order, separators shown as —: (.*?)\. When all selected rows", re.S)
NAME = re.compile(r"`(QLMCompte\w+Action)`")
METHOD = re.compile(r"`([A-Z]\w+)`")
PAIR = re.compile(r"\((\d+), (\d+)\)")

# The enabled-when texts, longest first so that a longer text wins.
ENABLED = [
    ("several rows are selected, or the selected row is an operation row whose sub-operation rows are hidden",
     "expandable"),
    ("several rows are selected, or the selected row is an operation row whose sub-operation rows are shown",
     "collapsible"),
    ("several rows are selected, or the selected row is a collapsed group row", "collapsedGroup"),
    ("several rows are selected, or the selected row is an expanded group row", "expandedGroup"),
    ("exactly one row is selected and it is an operation row", "oneOperation"),
    ("exactly one row is selected", "one"),
    ("the selected row is an operation row", "operation"),
    ("several rows are selected", "several"),
    ("a row is selected", "row"),
    ("the clipboard holds 'TEXT'", "clipboard"),
    ("a find has been run", "found"),
    ("the account is a securities account", "titres"),
    ("not all operations are shown", "notAllShown"),
    ("module base", "base"),
    ("never", "never"),
    ("always", "always"),
]
MARKED = [("never marked", "never"), ("balances strip", "soldes"), ("totals strip", "totaux"),
          ("bottom mode 1", "pointage"), ("bottom mode 4", "reglement"), ("grouping is on", "groups")]
# Commands whose text names no method the way the others do.
PERFORMS = {"12": "-", "13": "Copy", "16": "SelectAll", "1100": "base", "1113": "base",
            "3017": "FollowTransfer", "3018": "GenerateDocuments", "3110": "NewOperationPopUp", "3111": "NewSousOperationPopUp",
            "3124": "SelectionsPopUp", "3125": "ColorPopUp", "3126": "ActionsPopUp"}
DISABLED = set()
# Commands enabled only when the selection holds what they change, where the text enables them over any
# selected row: "Additionner les sous-opérations" over an operation holding sub-operations, "Pointer…" over
# one not cleared yet; over the others they have nothing to do.
NARROWED = {"3002": "split", "3015": "uncleared"}


def enabled_of(text):
    for phrase, key in ENABLED:
        if text.startswith(phrase):
            return key
    raise SystemExit("enabled-when text not known: " + text)


def marked_of(text):
    for phrase, key in MARKED:
        if phrase in text:
            return key
    return "-"


def performs_of(command, text):
    option = "-"
    names = NAME.findall(text)
    if text.startswith("with option:"):
        option, names = names[0], names[1:]
    if command in PERFORMS:
        return PERFORMS[command], option
    if names:
        return names[0], option
    methods = METHOD.findall(text)
    if not methods:
        raise SystemExit("command %s performs nothing named" % command)
    return methods[0], option


def commands(lines):
    out = []
    for row in table_after(lines, COMMANDS_HEAD):
        for command in row[0].split(","):
            command = command.strip()
            enabled = "never" if command in DISABLED else NARROWED.get(command) or enabled_of(row[2])
            performs, option = performs_of(command, row[3])
            titles = re.findall(r'"([^"]+)"', row[1])
            title = titles[0] if titles else "-"
            out.append("\t".join((command, title, enabled, marked_of(row[2]), performs, option)))
    return out


def actions(lines):
    out = []
    for row in table_after(lines, ACTIONS_HEAD):
        undo, redo = PAIR.search(row[1]), PAIR.search(row[2])
        pairs = [undo.groups() if undo else ("-", "-"), redo.groups() if redo else ("0", "0") if undo else ("-", "-")]
        if row[1].startswith("none"):
            pairs = [("0", "0"), ("0", "0")]
        for name in NAME.findall(row[0]):
            out.append("\t".join((name,) + pairs[0] + pairs[1]))
    return out


def menu(text):
    sentence = MENU_SENTENCE.search(text).group(1)
    subs = re.findall(r"\(menu (\d+)", sentence)
    out = []
    for part in re.split(r",\s*", sentence):
        if part.startswith("then seven sub-menus"):
            out += ["submenu\t" + s for s in subs]
        elif part.endswith("—"):
            out.append("separator")
        elif part.isdigit():
            out.append("command\t" + part)
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        golden, data = (rows_of(open(p, encoding="utf-8").read()) for p in argv[2:])
        if golden != data:
            for a, b in zip(golden, data):
                if a != b:
                    print("golden: %s\ndata:   %s" % (a, b), file=sys.stderr)
            if len(golden) != len(data):
                print("golden has %d rows, data %d" % (len(golden), len(data)), file=sys.stderr)
            print("%s differs from the design text's table" % argv[3], file=sys.stderr)
            return 1
        return 0
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        text = source.read()
    lines = text.splitlines()
    for path, rows in zip(argv[2:], (commands(lines), actions(lines), menu(text))):
        with open(path, "w", encoding="utf-8") as target:
            target.write("# Written by tools/extract-compte-list-commands.py from the design text.\n")
            target.write("\n".join(rows) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
