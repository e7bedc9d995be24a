#!/usr/bin/env python3
"""Writes the golden file of the group displays' commands from the design text's two tables.

Usage: extract-groupe-commands.py DESIGN.md OUT.tsv
       extract-groupe-commands.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the special rows (header "| Command | Title in the menus | Status |
Execution |") by their phrases and the ordinary rows (header "| Command |
Display | Title |") and writes one row a command in the data file's form.
"""
import re
import sys

import golden

SPECIAL = re.compile(r"^\| Command \| Title in the menus \| Status \| Execution \|")
ORDINARY = re.compile(r"^\| Command \| Display \| Title \|")


def status_of(text):
    for phrase, code in (("always enabled", "always"), ("always disabled", "disabled"),
                         ("enabled with a group", "group"), ("enabled when the group reports VAT support", "vat"),
                         ("not handled", "none")):
        if text.startswith(phrase):
            break
    else:
        raise SystemExit("unknown status: " + text)
    marked = re.search(r"marked when (?:display )?([\d, or]+?) is current", text)
    marks = "-" if not marked else ",".join(re.findall(r"\d+", marked.group(1)))
    return code, marks


def executions_of(text, count):
    if text == "not handled":
        return [("-", "pass")] * count
    if text.startswith("handled, do"):
        return [("-", "nothing")] * count
    shown = re.match(r"^shows? ([\d, ]+)$", text)
    if not shown:
        raise SystemExit("unknown execution: " + text)
    displays = re.findall(r"\d+", shown.group(1))
    if len(displays) != count:
        raise SystemExit("one display a command: " + text)
    return [(d, "show") for d in displays]


def extract(text):
    out = []
    for commands, _title, status, execution in golden.table_after(text.splitlines(), SPECIAL):
        commands = re.findall(r"\d+", commands)
        code, marks = status_of(status)
        for command, (display, kind) in zip(commands, executions_of(execution, len(commands))):
            out.append("\t".join((command, display, marks, code, kind)))
    for command, display, _title in golden.table_after(text.splitlines(), ORDINARY):
        out.append("\t".join((str(int(command)), str(int(display)), str(int(display)), "group", "show")))
    return out


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "group command table", "extract-groupe-commands.py"))
