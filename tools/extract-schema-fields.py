#!/usr/bin/env python3
"""Writes the field tables of the record schemas as a tab-separated file.

Reads the design text given as argument (markdown field tables with the
columns "#", code, type, offset, size, ..., display name) and prints one line
per field: schema, field number, code, type, offset, size, display name.
Schemas described in prose (shared tables, field subsets) are derived here.
Usage: extract-schema-fields.py TEXT > tests/records/SchemaFields.tsv
"""
import re
import sys

UNDEF = ("????", "????", "0", "0")


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def code_of(cell):
    m = re.match(r"^'(.{4})'$", cell)
    return m.group(1) if m else None


def name_of(cell):
    m = re.search(r'"([^"]*)"', cell)
    return m.group(1) if m else ""


def number(cell):
    return cell.replace("\u2212", "-")


def parse_tables(lines):
    tables = {}
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("| # | code | type | offset | size |"):
            # The schema is the last class named before the table.
            j = i - 1
            while j >= 0 and not re.search(r"`QLM\w+Structure`", lines[j]):
                j -= 1
            names = re.findall(r"`(QLM\w+Structure)`", lines[j])
            header = cells(line)
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                c = cells(lines[i])
                row = dict(zip(header, c))
                code = code_of(row["code"])
                display = name_of(row.get("display name", "") or row.get(header[-1], ""))
                if code is None:
                    rows.append((row["#"],) + UNDEF + (display,))
                else:
                    rows.append((row["#"], code, code_of(row["type"]), number(row["offset"]),
                                 number(row["size"]), display))
                i += 1
            tables[names[0] if len(names) == 1 else tuple(names)] = rows
            continue
        i += 1
    return tables


def parse_inline(text, schema):
    # `Schema` (...): 1 'name'; 2 'code' 'type' offset N size N (...) "Name"; ...
    m = re.search(r"`%s` \([^)]*\)[^:]*: (.*)" % schema, text)
    rows = [("1", "name", "pstr", "-1", "256", "Nom")]
    for f in re.finditer(r"(\d+) '(.{4})' '(.{4})' offset (\d+) size (\d+)(?: \(`\w+`\))? \"([^\"]*)\"", m.group(1)):
        rows.append(f.groups())
    return rows


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    lines = text.splitlines()
    tables = parse_tables(lines)
    out = {}
    for key, rows in tables.items():
        if isinstance(key, tuple):
            continue
        out[key] = rows
    # The payment modes share one table; fields 11 to 14 are the account's only.
    mode = next(rows for key, rows in tables.items() if isinstance(key, tuple) and "QLMModeDataStructure" in key)
    out["QLMModeDataStructure"] = mode
    out["QLMUserModeDataStructure"] = [r if r[0] not in ("11", "12", "13", "14") else (r[0],) + UNDEF + (r[5],)
                                       for r in mode]
    for schema in ("QLMColorDataStructure", "QLMAffectationDataStructure", "QLMPosteDataStructure"):
        out[schema] = parse_inline(text, schema)
    for schema in ("QLMDicoDataStructure", "QLMDestinationDataStructure", "QLMFilterSetDataStructure"):
        out[schema] = [("1", "name", "pstr", "-1", "256", "Nom")]
    op = out["QLMOpDataStructure"]
    names = {r[0]: r[5] for r in op}
    # Sub-operations: the table lists the fields defined; names are the operation's.
    sous = {r[0]: r for r in out["QLMSousOpDataStructure"]}
    out["QLMSousOpDataStructure"] = [(str(n),) + tuple(sous[str(n)][1:5]) + (names[str(n)],) if str(n) in sous
                                     else (str(n),) + UNDEF + (names[str(n)],) for n in range(1, 24)]
    shared = {"3", "5", "6", "7", "8", "9", "13", "14"}
    comp = []
    for r in op:
        if r[0] in shared:
            comp.append(r)
        elif r[0] == "15":
            comp.append(("15", "mont", "num ", "-1", "8", r[5]))
        else:
            comp.append((r[0],) + UNDEF + (r[5],))
    out["QLMOpCompDataStructure"] = comp
    out["QLMOpData207Structure"] = [r if r[0] != "11" else r[:5] + (names["4"],) for r in op]
    sel = next(rows for key, rows in tables.items() if isinstance(key, tuple) and "QLMSelectionDataStructure" in key)
    out["QLMSelectionDataStructure"] = [r for r in sel if r[0] != "40"]
    out["QLMFilterDataStructure"] = sel
    print("# schema\tfield\tcode\ttype\toffset\tsize\tdisplay name")
    for schema in sorted(out):
        for r in out[schema]:
            print("\t".join((schema,) + tuple(r)))


if __name__ == "__main__":
    main()
