#!/usr/bin/env python3
"""Writes the golden file of the account view commands from the design text's table.

Usage: extract-compte-view-commands.py DESIGN.md OUT.tsv
       extract-compte-view-commands.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the table whose header starts "| command | menu title | display id |"
as the text gives it and writes one row a command in the data file's form.
--compare fails when the data file's rows differ from the golden's.
"""
import re
import sys

import golden

HEAD = re.compile(r"^\| command \| menu title \| display id \|")
EXECUTIONS = {"yes": "show", "passed on": "pass"}


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def extract(text):
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if HEAD.match(line):
            out = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                command, _title, display, _status, execution = cells(row)
                display = "-" if display == "none" else str(int(display))
                out.append("\t".join((str(int(command)), display, EXECUTIONS[execution])))
            return out
    raise SystemExit("table not found: " + HEAD.pattern)


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


if __name__ == "__main__":
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "view-command table", "extract-compte-view-commands.py"))
