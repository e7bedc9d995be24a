#!/usr/bin/env python3
"""The selection dialogs' criteria as the design text gives them, and the check of the data file.

Reads the design text's criteria table (row (account), row (group), criterion
name, member, set or menu) and writes it as a tab-separated golden file: the
two rows, the quoted name and the comparison menu (0 for none). With
--compare GOLDEN TABLE, every criterion of the golden file must have a row of
the data file analyses/tables/QLMSelectionCriteria.tsv with the same two row
numbers, a name whose string-list text (core/strings/*.tsv) is the golden
name, and the same menu; the differences are printed and the exit code is 1.
Usage: extract-selection-criteria.py TEXT > tests/analyses/selection/QLMSelectionCriteriaGolden.tsv
       extract-selection-criteria.py --compare GOLDEN TABLE
"""
import glob
import os
import re
import sys

HEADER = "| row (account) | row (group) | criterion name |"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def design_rows(lines):
    for i, line in enumerate(lines):
        if line.startswith(HEADER):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    return rows
                account, group, name, _member, source = cells(row)[:5]
                quoted = re.match(r'"([^"]*)"', name)
                # "menus 38 and 33": the kinds, then the comparisons.
                menus = [int(m) for m in re.findall(r"\d+", source)] if "menu" in source else []
                rows.append({"account": int(account), "group": int(group), "name": quoted.group(1),
                             "menu": menus[-1] if menus else 0})
            return rows
    raise SystemExit("extract-selection-criteria: no criteria table in the text")


def strings():
    table = {}
    for path in glob.glob(os.path.join(ROOT, "core", "strings", "*.tsv")):
        with open(path, encoding="utf-8") as source:
            for line in source:
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 3 and parts[0].isdigit() and parts[1].isdigit():
                    table[(int(parts[0]), int(parts[1]))] = parts[2]
    return table


def data_rows(path):
    rows = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            account, group, name, role, menu = line.rstrip("\n").split("\t")
            list_id, index = (int(x) for x in name.split("/"))
            rows.append({"account": int(account), "group": int(group), "list": list_id, "index": index,
                         "role": role, "menu": 0 if menu == "-" else int(menu)})
    return rows


def golden_rows(path):
    rows = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            if not line.strip() or line.startswith("#"):
                continue
            account, group, name, menu = line.rstrip("\n").split("\t")
            rows.append({"account": int(account), "group": int(group), "name": name, "menu": int(menu)})
    return rows


def compare(expected, table):
    texts = strings()
    found = {row["account"]: row for row in data_rows(table)}
    problems = []
    if len(found) != len(expected):
        problems.append(f"{len(found)} criteria in the table, {len(expected)} in the text")
    for want in expected:
        row = found.get(want["account"])
        if not row:
            problems.append(f"no row {want['account']}")
            continue
        name = texts.get((row["list"], row["index"]), "?")
        if name != want["name"]:
            problems.append(f"row {want['account']}: {name!r} for {want['name']!r}")
        if row["group"] != want["group"]:
            problems.append(f"row {want['account']}: group row {row['group']}, {want['group']} expected")
        if row["menu"] != want["menu"]:
            problems.append(f"row {want['account']}: menu {row['menu']}, {want['menu']} expected")
    for problem in problems:
        print(f"extract-selection-criteria: {problem}", file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        return compare(golden_rows(argv[2]), argv[3])
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        rows = design_rows(source.read().splitlines())
    print("# The selection dialogs' criteria as designed; written by tools/extract-selection-criteria.py.")
    print("# account row, group row, name, comparison menu (0 for none)")
    for row in rows:
        print(f"{row['account']}\t{row['group']}\t{row['name']}\t{row['menu']}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
