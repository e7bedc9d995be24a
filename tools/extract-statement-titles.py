#!/usr/bin/env python3
"""Writes the statement layouts' title lists from the design text, once.

Usage: extract-statement-titles.py DESIGN.md OUT.tsv
       extract-statement-titles.py --compare DESIGN.md DATA.tsv

Each list below names the section that gives it ("# Part N: ..."), the words
that stand just before its first title, and how many quoted titles follow
them; the titles are taken as the text writes them, byte for byte (odd
spellings such as "Mopntant" or "Num_ro" are the banks' own). The reader's
comparison (conversion of the field, then the match) and the encoding of
the title's bytes travel with the list. --compare fails when the data file
no longer matches what the text gives.
"""
import re
import sys

# list, section, anchor, count, conversion, match, encoding
LISTS = [
    ("card-account", "21.142", "1. Row 1: the label is ", 3, "trim", "loose", "macroman,macroman,utf8"),
    ("card-label", "21.142", "2. Row 2: the label is ", 2, "trim", "loose", "macroman"),
    ("card-kind", "21.142", "when the value of row 2 begins with ", 2, "raw", "loose-prefix", "macroman"),
    ("card-date", "21.142", "rows are passed over until one whose first field is ", 1, "raw", "loose", "macroman"),
    ("cybermut-first", "21.142", "true when it is exactly ", 3, "raw", "exact", "macroman"),
    ("cybermut-kind", "21.142", '| "[" | kind: ', 3, "raw", "exact", "macroman"),
    ("paypal-first", "21.162", "1. Fields 1 to 5, loose: ", 5, "trim", "loose", "macroman"),
    ("paypal-devise", "21.162", "3. Field 7, loose: ", 1, "trim", "loose", "macroman"),
    ("paypal-layout", "21.162", "4. Field 8, compared exactly: ", 2, "trim", "exact", "macroman"),
    ("paypal-short", "21.162", "field 9, UTF-8 and trimmed, loosely ", 2, "utf8-trim", "loose", "macroman"),
    ("paypal-short-balance", "21.162", "; field 10 loosely ", 1, "trim", "loose", "macroman"),
    ("paypal-detailed", "21.162", "(loose; UTF-8 conversion before comparing where marked *): ", 24, "trim/utf8-trim",
     "loose", "macroman"),
    ("texte-date", "21.124", "field 1 must report neither `atEnd` nor `endsRecord`, converted as Windows text it must equal ", 1, "windows", "exact", "macroman"),
    ("texte-second", "21.124", "field 2 must report neither, converted as Windows text it must equal ", 2, "windows", "exact", "macroman"),
    ("peoples-banner", "21.124", "Field 1 must report `endsRecord` and not `atEnd`; trimmed, it must equal ", 1, "trim", "exact", "macroman"),
    ("peoples-account", "21.124", "Field 2 must not report `atEnd`; it must begin with ", 1, "raw", "prefix", "macroman"),
    ("peoples-name", "21.124", "Field 3 must report `endsRecord` and not `atEnd`; it must begin with ", 1, "raw", "prefix", "macroman"),
    ("peoples-period", "21.124", "Field 4 must report `endsRecord` and not `atEnd`; it must begin with ", 1, "raw", "prefix", "macroman"),
    ("hsbc2xls", "21.124", "field 1 must not report `atEnd`; converted as Windows text it must equal ", 1, "windows", "exact", "macroman"),
    ("account-name-rows", "21.144", "1. Row 1: field 1 (must not end) is ", 1, "trim", "loose", "macroman"),
    ("account-name-rows", "21.144", "2. Row 2: field 1 (must not end) is ", 1, "trim", "loose", "macroman"),
    ("account-name-rows", "21.144", "3. Row 3: field 1 (must not end) is ", 1, "trim", "loose", "macroman"),
    ("account-name-titles", "21.144", "4. Row 4: ", 5, "raw", "loose", "macroman"),
    ("customer-number", "21.144", "must begin with ", 2, "raw", "prefix", "macroman"),
    ("customer-balance", "21.144", "when it begins with ", 2, "raw", "prefix", "macroman"),
    ("cte-kind", "21.143", "the rest passed over | Windows text, exactly ", 2, "windows", "exact", "macroman"),
    ("cte-solde-au", "21.143", "| first field, Windows text, exactly ", 1, "windows", "exact", "macroman"),
    ("cte-solde", "21.143", "| first field exactly ", 1, "windows", "exact", "macroman"),
    ("cte-titles", "21.143", "| 7 | exactly seven fields | ", 7,
     "windows,windows-or-raw,windows-or-raw,windows-or-raw,windows,windows,windows-or-raw", "exact", "macroman"),
    ("code-title", "21.143", "converted as Windows text it must be exactly ", 1, "windows", "exact", "macroman"),
    ("code-end", "21.143", "A record whose first field, as Windows text, equals ", 1, "windows", "loose", "macroman"),
    ("dateop-ancien", "21.143", "its text up to and including the first \":\" is exactly ", 1, "raw", "exact", "macroman"),
    ("dateop-solde", "21.143", "its first 8 characters are exactly ", 1, "raw", "prefix", "macroman"),
    ("dateop-titles", "21.143", "| 9 | exactly ", 1, "raw", "exact", "macroman"),
    ("evaluation-account", "21.145", "as Windows text, must equal ", 1, "windows", "loose", "macroman"),
    ("evaluation-relation", "21.145", "and the second field (must not end) must equal ", 2, "windows", "loose", "macroman"),
    ("evaluation-card", "21.145", "the next row's first two fields (each must not end) must be ", 1, "windows", "loose", "macroman"),
    ("evaluation-card-second", "21.145", "\"Compte/numero de carte\" and then ", 2, "windows", "loose", "macroman"),
    ("evaluation-sub-amount", "21.145", "and when it equals ", 1, "windows", "loose", "macroman"),
    ("evaluation-closing", "21.145", "Read field 1 (must not end); when, as Windows text, it equals ", 1, "windows", "loose", "macroman"),
    ("nom-rubrique", "21.155", "each is converted as Windows text and compared exactly with, in this order: ", 10, "windows", "exact", "macroman"),
    ("nom-rubrique-loose", "21.155", "each is converted as Windows text and compared exactly with, in this order: ", 10, "trim", "loose", "macroman"),
    ("communication-banner", "21.155", "First line: field 1, trimmed, must equal ", 1, "trim", "loose", "macroman"),
    ("communication", "21.155", "Second line: ten fields, each trimmed and compared loosely: ", 10, "trim", "loose", "macroman"),
    ("devise-currency", "21.156", "its only field must end the line and begin with ", 1, "raw", "prefix", "macroman"),
    ("devise-balance", "21.156", "Line 3, field 1 (must not end): begins with ", 1, "raw", "prefix", "macroman"),
    ("devise-operations", "21.156", "Line 4: field 1 (must not end), as Windows text, begins with ", 1, "windows", "prefix", "macroman"),
    ("devise-titles", "21.156", "as Windows text, field 1 equals ", 3, "windows", "exact", "macroman"),
    ("devise-debit", "21.156", "field 4 begins with ", 1, "windows", "prefix", "macroman"),
    ("devise-credit", "21.156", "field 5 begins with ", 1, "windows", "prefix", "macroman"),
    ("beneficiaire", "21.157", "each converted as Windows text and compared exactly, in this order: ", 16, "windows", "exact", "macroman"),
    ("info-complementaire", "21.157", "Title line, compared exactly as read (no conversion, no trimming): ", 6, "raw", "exact", "macroman"),
    ("underscore", "21.158", "each trimmed and compared ignoring case and accents, must be ", 8, "trim", "loose", "macroman"),
    ("account-posted", "21.159", "Title line, fields compared exactly as read: field 1 ", 4, "raw", "exact", "macroman"),
    ("account-posted-end", "21.159", "field 5 not compared, field 6 ", 2, "raw", "exact", "macroman"),
    ("account-number", "21.159", "field 1 must not end and must begin with ", 1, "utf16", "prefix", "macroman"),
    ("account-number-rest", "21.159", "fields 2 to 6 must not end and equal exactly ", 5, "utf16", "exact", "macroman"),
    ("account-fixed", "21.159", "columns compared exactly with ", 6, "trim", "exact", "macroman"),
    ("carte-differe", "21.163", "compared ignoring case and accents: ", 5, "windows-trim", "loose", "macroman"),
    ("carte-mode", "21.163", "field 4 compared exactly with ", 2, "raw", "exact", "macroman"),
    ("premier-banner", "21.164", "Field 1 must equal ", 1, "windows", "exact", "macroman"),
    ("premier-titles", "21.164", "3. Line 3: ", 10, "windows", "exact", "macroman"),
    ("mouvement-first", "21.165", "answers whether it equals loosely ", 2, "raw", "loose", "macroman"),
    ("mouvement-name", "21.165", "kind = 2; field 2 must equal ", 1, "raw", "loose", "macroman"),
    ("mouvement-dates", "21.165", "The current field must equal ", 3, "raw", "loose", "macroman"),
    ("mouvement-kind3", "21.165", "   - equal to ", 1, "raw", "loose", "macroman"),
    ("mouvement-kind3-rest", "21.165", "kind = 3; then, field after field: ", 8, "raw", "loose", "macroman"),
    ("mouvement-kind1", "21.165", "kind 1: this field must equal ", 2, "raw", "loose", "macroman"),
    ("mouvement-kind2", "21.165", "kind 2: this field must equal ", 1, "raw", "loose", "macroman"),
    ("mouvement-kind2-rest", "21.165", "kind 2: this field must equal \"Montant de l'attribution\"; then ", 8, "raw", "loose", "macroman"),
    ("partie-adverse-first", "21.165", "converts it as Windows text and answers whether it equals loosely ", 1, "windows", "loose", "macroman"),
    ("partie-adverse", "21.165", "eleven fields, each converted as Windows text and compared loosely: ", 11, "windows", "loose", "macroman"),
]

HEADER = ("# list\tconversion\tmatch\tencoding\ttitle\n"
          "# The title lists of the statement layouts, each in the order its reader reads them, written by\n"
          "# tools/extract-statement-titles.py. conversion: what is done to the field first (raw, trim,\n"
          "# windows, windows-trim, windows-or-raw, utf8-trim, utf16); match: exact, loose (case and accents ignored),\n"
          "# prefix (exact start) or loose-prefix; encoding: the title's bytes (macroman, cp1252, utf8).\n")


def section(text, number):
    m = re.search(r"^# Part %s:.*?(?=^# Part )" % re.escape(number), text, re.S | re.M)
    if not m:
        raise SystemExit("section not found: " + number)
    return m.group(0)


def titles(text, number, anchor, count):
    body = section(text, number)
    at = body.find(anchor)
    if at < 0:
        raise SystemExit(f"{number}: words not found: {anchor!r}")
    rest = body[at + len(anchor):].split("\n", 1)[0]
    # A title marked with a star takes the list's second conversion.
    found = re.findall(r'"([^"]*)"(\*?)', rest)[:count]
    if len(found) != count:
        raise SystemExit(f"{number}: {count} titles expected after {anchor!r}, {len(found)} found")
    return found


def extract(text):
    rows = []
    for name, number, anchor, count, conversion, match, encoding in LISTS:
        # One conversion and encoding for the list, or one a title.
        conversions, encodings = conversion.split(","), encoding.split(",")
        for i, (title, star) in enumerate(titles(text, number, anchor, count)):
            kinds = conversions[min(i, len(conversions) - 1)].split("/")
            rows.append("\t".join((name, kinds[-1] if star else kinds[0], match,
                                   encodings[min(i, len(encodings) - 1)], title)))
    return HEADER + "\n".join(rows) + "\n"


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        with open(argv[2], encoding="utf-8") as f:
            wanted = extract(f.read())
        with open(argv[3], encoding="utf-8") as f:
            if f.read() != wanted:
                print("the title lists differ from the design text", file=sys.stderr)
                return 1
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        out = extract(f.read())
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
