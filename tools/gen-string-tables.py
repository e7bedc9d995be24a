#!/usr/bin/env python3
"""Builds a compiled string table (Mac Roman bytes) from its UTF-8 data file.

    gen-string-tables.py --kind lib|app|popup DATA.tsv OUTPUT.cpp
    gen-string-tables.py --self-test

A data row is `list<TAB>index<TAB>text`. In a text, \\n is a line break,
\\t a tab, \\r a carriage return and \\\\ a backslash. An index left out is a
hole (a declared index without text); a list ends at its highest index unless
a row `list<TAB>count<TAB>N` declares more (holes at the end, or no text at
all). Lines starting with # and blank lines are comments.
"""

import argparse
import os
import sys
import tempfile

# Names of the arrays that core/CPStringListTable.h declares, by kind.
KINDS = {
    "lib": dict(title="the class library's string lists", item="kLib",
                table="kCPLibStringLists", count="kCPLibListCount"),
    "app": dict(title="the application's string lists {ranges}", item="kApp",
                table="kQLMAppStringLists{first}", count="kQLMApp{first}ListCount"),
    "popup": dict(title="the run-time item texts of pop-up menus", item="kPopup",
                  table="kCPPopupTexts", count="kCPPopupCount"),
}
UNESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
SLOTS_A_LINE = 20


class DataError(Exception):
    pass


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in UNESCAPES:
                raise DataError(f"{where}: unknown escape in {text!r}")
            out.append(UNESCAPES[text[i + 1]])
            i += 2
            continue
        if ord(c) < 0x20 or c == "\x7f":
            raise DataError(f"{where}: raw control character in {text!r} (escape it)")
        out.append(c)
        i += 1
    return "".join(out)


def read_lists(path):
    """Returns {list id: (declared count or None, {index: Mac Roman bytes})}."""
    lists = {}
    with open(path, encoding="utf-8", newline="") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            where = f"{path}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            columns = line.split("\t", 2)
            if len(columns) == 2:
                columns.append("")  # an empty text whose tab an editor dropped
            if len(columns) != 3:
                raise DataError(f"{where}: expected list, index and text")
            try:
                list_id = int(columns[0])
            except ValueError:
                raise DataError(f"{where}: bad list id {columns[0]!r}") from None
            if not 0 <= list_id <= 32767:
                raise DataError(f"{where}: list id {list_id} out of range")
            declared, texts = lists.setdefault(list_id, (None, {}))
            if columns[1] == "count":
                if declared is not None or not columns[2].isdigit():
                    raise DataError(f"{where}: bad or repeated count for list {list_id}")
                lists[list_id] = (int(columns[2]), texts)
                continue
            if not columns[1].isdigit() or int(columns[1]) < 1:
                raise DataError(f"{where}: bad index {columns[1]!r}")
            index = int(columns[1])
            if index in texts:
                raise DataError(f"{where}: list {list_id} index {index} given twice")
            try:
                data = unescape(columns[2], where).encode("mac_roman")
            except UnicodeEncodeError as e:
                raise DataError(f"{where}: {columns[2][e.start]!r} has no Mac Roman form") from None
            if len(data) > 255:
                raise DataError(f"{where}: text longer than 255 bytes")
            texts[index] = data
    for list_id, (declared, texts) in lists.items():
        if declared is not None and texts and max(texts) > declared:
            raise DataError(f"{path}: list {list_id} has index {max(texts)} past its count {declared}")
    return lists


def c_literal(data):
    out = []
    for b in data:
        if b == 0x22:
            out.append('\\"')
        elif b == 0x5C:
            out.append("\\\\")
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append(f"\\{b:03o}")  # always three digits: no digit can follow into it
    return '"' + "".join(out) + '"'


def id_ranges(ids):
    runs = []
    for i in ids:
        if runs and runs[-1][1] == i - 1:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    words = [f"{a} to {b}" if a != b else f"{a}" for a, b in runs]
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]


def generate(kind, lists):
    names = KINDS[kind]
    ids = sorted(lists)
    if not ids:
        raise DataError("no list")
    fmt = dict(ranges=id_ranges(ids), first=ids[0])
    out = [f"// Generated table of {names['title'].format(**fmt)}",
           '#include "core/CPStringListTable.h"', "", "namespace {", ""]
    rows = []
    for list_id in ids:
        declared, texts = lists[list_id]
        count = declared if declared is not None else max(texts)
        array = f"{names['item']}{list_id}"
        if count == 0:
            rows.append(f"    {{{list_id}, 0, nullptr}},")
            continue
        out.append(f"constexpr CPStringListText {array}[] = {{")
        for index in range(1, count + 1):
            data = texts.get(index)
            if data is None:
                out.append('    {"", 0},  // no text')
            else:
                out.append(f"    {{{c_literal(data)}, {len(data)}}},")
        out += ["};", ""]
        rows.append(f"    {{{list_id}, {count}, {array}}},")
    out += ["}  // namespace", "",
            f"const CPStringList {names['table'].format(**fmt)}[{names['count'].format(**fmt)}] = {{"]
    out += rows + ["};"]
    if kind == "popup":
        slots = [0] * (ids[-1] + 1)
        for slot, popup in enumerate(ids, 1):
            slots[popup] = slot
        out += ["", "// Slot + 1 in kCPPopupTexts of each pop-up id, 0 for none.",
                "const uint8_t kCPPopupSlots[kCPPopupLastId + 1] = {"]
        for at in range(0, len(slots), SLOTS_A_LINE):
            out.append("    " + " ".join(f"{s}," for s in slots[at:at + SLOTS_A_LINE]))
        out.append("};")
    return "\n".join(out) + "\n"


def self_test():
    good = ("# comment\n"
            '7\t1\tA "quoted" caf\u00e9\\n \\\\ \\t end\n'
            "7\t3\t\n"
            "7\t4\t\u20ac\n"
            "8\tcount\t3\n"
            "8\t1\tx\n"
            "9\tcount\t0\n"
            "11\t1\n")
    expected = [
        '    {"A \\"quoted\\" caf\\216\\012 \\\\ \\011 end", 24},',
        '    {"", 0},  // no text',  # 7.2, a hole between texts
        '    {"", 0},',  # 7.3, an empty text
        '    {"\\333", 1},',
        "    {7, 4, kApp7},", "    {8, 3, kApp8},", "    {9, 0, nullptr},", "    {11, 1, kApp11},",
        "// Generated table of the application's string lists 7 to 9 and 11",
    ]
    bad = {
        "unknown escape": "7\t1\ta\\qb\n",
        "raw tab": "7\t1\ta\tb\n",
        "index given twice": "7\t1\ta\n7\t1\tb\n",
        "index past the count": "7\tcount\t1\n7\t2\tb\n",
        "index 0": "7\t0\ta\n",
        "no Mac Roman form": "7\t1\t\u0160\n",
        "text past 255 bytes": "7\t1\t" + "\u00e9" * 256 + "\n",
    }
    with tempfile.TemporaryDirectory() as root:
        data = os.path.join(root, "t.tsv")

        def run(text):
            with open(data, "w", encoding="utf-8") as f:
                f.write(text)
            return generate("app", read_lists(data)).splitlines()

        lines = run(good)
        missing = [e for e in expected if e not in lines]
        if missing or lines.count('    {"", 0},  // no text') != 3:
            print(f"self-test: generated table lacks {missing or 'the holes of list 8'}")
            return 1
        for what, text in bad.items():
            try:
                run(text)
            except DataError:
                continue
            print(f"self-test: data with {what} was accepted")
            return 1
    print("self-test: ok")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kind", choices=sorted(KINDS), required=True)
    parser.add_argument("data")
    parser.add_argument("output")
    args = parser.parse_args()
    try:
        text = generate(args.kind, read_lists(args.data))
    except DataError as e:
        print(f"gen-string-tables: {e}", file=sys.stderr)
        return 1
    # Written only when it changes, so an untouched table is not recompiled.
    try:
        with open(args.output, encoding="ascii") as f:
            if f.read() == text:
                return 0
    except FileNotFoundError:
        pass
    tmp = args.output + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
