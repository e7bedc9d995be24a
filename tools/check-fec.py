#!/usr/bin/env python3
"""Checks a file of accounting entries (FEC) by the rules of article A47 A-1
of the French tax procedure book, not by the program's writer:

- the first record names the 18 fields in order (22 for books kept in
  receipts and payments, with DateRglt, ModeRglt, NatOp and IdClient);
- fields are separated by TAB or "|", every record has that many fields;
- dates are AAAAMMJJ, amounts have one "," and no other separator;
- the mandatory fields are filled;
- entries are in date order and numbered on a continuous sequence in each
  journal (EcritureNum);
- debit equals credit to the cent in each entry (JournalCode, EcritureNum),
  for the double-entry file;
- the text is ISO 8859-15, records end by CR LF, and Python's csv reads the
  same rows.

    check-fec.py FILE...
    check-fec.py --self-test
"""
import csv
import datetime
import io
import re
import sys

NAMES = ["JournalCode", "JournalLib", "EcritureNum", "EcritureDate", "CompteNum", "CompteLib", "CompAuxNum",
         "CompAuxLib", "PieceRef", "PieceDate", "EcritureLib", "Debit", "Credit", "EcritureLet", "DateLet",
         "ValidDate", "Montantdevise", "Idevise"]
BOOK_NAMES = NAMES + ["DateRglt", "ModeRglt", "NatOp", "IdClient"]
MANDATORY = ["JournalCode", "JournalLib", "EcritureNum", "EcritureDate", "CompteNum", "CompteLib", "PieceRef",
             "PieceDate", "EcritureLib", "Debit", "Credit", "ValidDate"]
DATES = ["EcritureDate", "PieceDate", "ValidDate", "DateLet", "DateRglt"]
AMOUNT = re.compile(r"^-?[0-9]+,[0-9]{1,2}$")


def is_date(text):
    if not re.fullmatch(r"[0-9]{8}", text):
        return False
    try:
        datetime.date(int(text[:4]), int(text[4:6]), int(text[6:]))
    except ValueError:
        return False
    return True


def cents(text):
    whole, _, frac = text.lstrip("-").partition(",")
    value = int(whole) * 100 + int((frac + "00")[:2])
    return -value if text.startswith("-") else value


def check(data):
    """The problems of a file's bytes, an empty list when it follows the rules."""
    problems = []
    if any(0x80 <= b <= 0x9F for b in data):
        problems.append("bytes 0x80 to 0x9F have no ISO 8859-15 character")
    text = data.decode("iso8859_15")
    if not text.endswith("\r\n") or "\r\n" not in text or re.search(r"\r(?!\n)|(?<!\r)\n", text):
        problems.append("records must end by CR LF")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        return problems + ["empty file"]
    separator = "\t" if "\t" in lines[0] else "|"
    names = lines[0].split(separator)
    if names not in (NAMES, BOOK_NAMES):
        return problems + [f"first record: {names!r} are not the 18 (or 22) names in order"]
    book = names == BOOK_NAMES
    rows = [line.split(separator) for line in lines[1:]]
    parsed = list(csv.reader(io.StringIO("\n".join(lines[1:])), delimiter=separator, quoting=csv.QUOTE_NONE))
    if parsed != rows:
        problems.append("Python's csv reads other rows")
    balances, sequences, last_date = {}, {}, ""
    for number, fields in enumerate(rows, 2):
        if len(fields) != len(names):
            problems.append(f"record {number}: {len(fields)} fields, not {len(names)}")
            continue
        row = dict(zip(names, fields))
        for name in MANDATORY:
            if not row[name].strip():
                problems.append(f"record {number}: {name} is empty")
        for name in DATES:
            if name in row and row[name] and not is_date(row[name]):
                problems.append(f"record {number}: {name} {row[name]!r} is no AAAAMMJJ date")
        for name in ("Debit", "Credit"):
            if not AMOUNT.match(row[name]):
                problems.append(f"record {number}: {name} {row[name]!r} is no amount with one ','")
        if bool(row["CompAuxNum"]) != bool(row["CompAuxLib"]):
            problems.append(f"record {number}: CompAuxNum and CompAuxLib go together")
        if row["EcritureDate"] < last_date:
            problems.append(f"record {number}: not in date order")
        last_date = max(last_date, row["EcritureDate"])
        if not re.fullmatch(r"[0-9]+", row["EcritureNum"]):
            problems.append(f"record {number}: EcritureNum {row['EcritureNum']!r} is no number")
            continue
        numbers = sequences.setdefault(row["JournalCode"], [])
        entry = int(row["EcritureNum"])
        if not numbers or numbers[-1] != entry:
            if entry != len(numbers) + 1:
                problems.append(f"record {number}: {row['JournalCode']} number {entry} breaks the sequence")
            numbers.append(entry)
        if AMOUNT.match(row["Debit"]) and AMOUNT.match(row["Credit"]):
            key = (row["JournalCode"], entry)
            balances[key] = balances.get(key, 0) + cents(row["Debit"]) - cents(row["Credit"])
    if not book:
        for (journal, entry), balance in sorted(balances.items()):
            if balance:
                problems.append(f"{journal} {entry}: debit and credit differ by {balance / 100:.2f}")
    return problems


def self_test():
    header = "\t".join(NAMES) + "\r\n"
    good = header + ("AC\tAchats\t1\t20250305\t401000\tFournisseurs\t401DUP\tDupont\tF12\t20250305\tPapier\t0,00\t"
                     "120,00\t\t\t20250305\t\t\r\n"
                     "AC\tAchats\t1\t20250305\t606\tAchats\t\t\tF12\t20250305\tPapier\t120,00\t0,00\t\t\t"
                     "20250305\t\t\r\n")
    assert check(good.encode("iso8859_15")) == [], check(good.encode("iso8859_15"))
    bad = {
        "unbalanced": good.replace("120,00\t0,00", "119,99\t0,00"),
        "date": good.replace("20250305\t606", "20251305\t606"),
        "dot": good.replace("0,00\t120,00", "0.00\t120,00"),
        "sequence": good.replace("AC\tAchats\t1\t20250305\t606", "AC\tAchats\t3\t20250305\t606"),
        "names": good.replace("EcritureLib", "Libelle"),
        "fields": good.replace("\t\t\r\n", "\r\n", 1),
        "empty": good.replace("\tPapier\t0,00", "\t\t0,00"),
        "order": good.replace("AC\tAchats\t1\t20250305\t606", "AC\tAchats\t2\t20250304\t606"),
        "ends": good.replace("\r\n", "\n"),
        "aux": good.replace("\tDupont\t", "\t\t"),
    }
    for name, text in bad.items():
        assert check(text.encode("iso8859_15")), f"a file with a bad {name} passed"
    assert check(good.replace("\t", "|").encode("iso8859_15")) == []
    print("self-test: ok")


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for name in argv[1:]:
        with open(name, "rb") as source:
            problems = check(source.read())
        for problem in problems:
            print(f"{name}: {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
