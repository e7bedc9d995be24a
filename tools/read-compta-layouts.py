#!/usr/bin/env python3
"""Reads the entry files of the accountants' programs back, apart from the
program's writer: the CSV and TAB layouts with Python's csv, the fixed ones
(138, 111, 181 and 67 bytes a line) from their byte tables, each in its
character set; every line must give the book's date, account, label and
amount back.

    read-compta-layouts.py FOLDER   (the golden files code-N.txt of tests/business/compta)
    read-compta-layouts.py --entries FOLDER   (each code-N.txt there: every entry balances to the cent)
    read-compta-layouts.py --self-test
"""
import csv
import io
import os
import sys

# The book the writers' test writes: date, account, label, debit, credit, piece.
LABEL = 'Re\u00ebu "acompte" n\u00e91'
BOOK = [
    ("20250305", "401DUP", "Fournitures", 0.0, 1234.50, "F12"),
    ("20250305", "445660", "Fournitures", 205.75, 0.0, "F12"),
    ("20250305", "6061", "Fournitures", 1028.75, 0.0, "F12"),
    ("20250102", "411", LABEL, 0.0, 0.05, ""),
    ("20250102", "5120000", LABEL, 0.05, 0.0, ""),
]


def amount(text):
    text = text.strip().replace(",", ".")
    return float(text) if text else 0.0


def ymd(day, month, year):
    year = int(year)
    return "%04d%02d%02d" % (2000 + year if year < 100 else year, int(month), int(day))


def short(text):
    d, m, y = text.split("/")
    return ymd(d, m, y)


def text_lines(data, encoding, end, errors="strict"):
    text = data.decode(encoding, errors)
    lines = text.split(end)
    assert lines[-1] == "", "the last line ends like the others"
    return lines[:-1]


def table_rows(data, encoding, end, delimiter, quoting=csv.QUOTE_MINIMAL, errors="strict"):
    text = data.decode(encoding, errors)
    assert text.endswith(end)
    return list(csv.reader(io.StringIO(text.replace(end, "\n"), newline=""), delimiter=delimiter, quoting=quoting))


def fixed(line, table):
    """The fields of a fixed line by their byte counts; None counts as filler."""
    out, at = {}, 0
    for name, width in table:
        if name:
            out[name] = line[at:at + width]
        at += width
    assert at == len(line), f"{len(line)} bytes, not {at}"
    return out


CIEL_PC = [("mv", 5), ("journal", 2), ("y", 4), ("m", 2), ("d", 2), (None, 8), ("piece", 12), ("account", 11),
           ("label", 25), ("amount", 13), ("side", 1), (None, 18), ("accountLabel", 34), ("euro", 1)]
CEGID_PRN = [("kind", 2), (None, 1), ("journal", 3), (None, 1), ("date", 8), (None, 1), ("account", 9), (None, 1),
             ("accountLabel", 24), (None, 1), ("label", 25), (None, 1), ("mv", 5), (None, 4), ("debit", 12), (None, 1),
             ("credit", 12)]
QUADRATUS = [("m", 1), ("account", 8), ("j2", 2), (None, 3), ("d", 2), ("mo", 2), ("y", 2), (None, 1), ("label", 20),
             ("side", 1), ("sign", 1), ("cents", 12), (None, 19), ("piece5", 5), (None, 20), ("piece", 8),
             ("currency", 3), ("j3", 3), (None, 68)]
CEGI = [("e", 1), (None, 1), ("y", 2), ("m", 2), ("journal", 3), ("d", 2), (None, 1), ("account", 8), (None, 11),
        ("label", 23), ("side", 1), ("cents", 12)]


def read(code, data, errors="strict"):
    """(date, account, label, debit, credit, entry) of each line of a layout's file; entry names the entry the
    line belongs to: its journal and movement where the layout writes one, else its journal, date and piece.
    errors: how a byte the layout's character set lacks is decoded."""
    out = []

    def rows(data, encoding, end, delimiter, quoting=csv.QUOTE_MINIMAL):
        return table_rows(data, encoding, end, delimiter, quoting, errors)

    def lines_of(data, encoding, end):
        return text_lines(data, encoding, end, errors)

    if code in (1, 12, 16, 17):
        encoding = "mac_roman" if code in (1, 12, 16) else "cp1252"
        table = rows(data, encoding, "\r" if code in (1, 16) else "\r\n", "\t", csv.QUOTE_NONE)
        if code in (12, 16, 17):
            table = table[1:]
        for r in table:
            if code == 1:
                out.append((short(r[0]), r[1], r[5], amount(r[3]), amount(r[4]), (r[6], r[0], r[9])))
            elif code == 12:
                out.append((short(r[0]), r[2], r[4], amount(r[5]), amount(r[6]), (r[1], r[0], r[3])))
            else:
                out.append((short(r[0]), r[2], r[3], amount(r[4]), amount(r[5]), (r[1], "mv", r[6])))
    elif code == 3:
        for r in rows(data, "cp1252", "\r\n", "\t")[2:]:
            debit = amount(r[5]) if r[6] == "D" else 0.0
            out.append((short(r[2]), r[3], r[8], debit, amount(r[5]) - debit, (r[1], "mv", r[0])))
    elif code == 4:
        for r in rows(data, "cp1252", "\r\n", ","):
            debit = amount(r[7]) if r[8] == "D" else 0.0
            out.append((ymd(r[1][:2], r[1][2:4], r[1][4:]), r[3], r[5], debit, amount(r[7]) - debit,
                        (r[2], "mv", r[0])))
    elif code in (6, 7):
        for r in rows(data, "cp1252", "\r\n", ";"):
            date = ymd(r[0][:2], r[0][2:4], r[0][4:]) if code == 6 else short(r[0])
            debit = amount(r[5]) if r[4] == "D" else 0.0
            out.append((date, r[2] if code == 6 else r[3], r[6], debit, amount(r[5]) - debit, (r[1], r[0])))
    elif code == 8:
        for r in rows(data, "cp1252", "\r\n", ";"):
            assert len(r) == 17
            out.append((short(r[1]), r[2], r[11], amount(r[5]), amount(r[6]), (r[0], r[1], r[10])))
    elif code == 9:
        fields = lines_of(data, "mac_roman", "\r")
        assert fields[0] == "#VER 2"
        for at in range(1, len(fields), 16):
            f = fields[at:at + 16]
            assert f[0] == "#ECG" and len(f) == 16
            credit = f[10] == "1"
            out.append((short(f[2]), f[4], f[6], 0.0 if credit else amount(f[9]), amount(f[9]) if credit else 0.0,
                        (f[1], f[2], f[3])))
    elif code == 13:
        for r in rows(data, "cp1252", "\r\n", ";"):
            assert [len(x) for x in r] == [2, 7, 6, 16, 16, 10, 15, 15]
            out.append((short(r[5]), r[1].strip(), r[3].strip(), amount(r[6]), amount(r[7]), (r[0], r[5])))
    elif code == 2:
        for line in lines_of(data, "cp437", "\r\n"):
            f = fixed(line, CIEL_PC)
            value = amount(f["amount"])
            credit = f["side"] == "C"
            out.append((f["y"] + f["m"] + f["d"], f["account"].strip(), f["label"].strip(), 0.0 if credit else value,
                        value if credit else 0.0, (f["journal"], "mv", f["mv"].strip())))
    elif code == 5:
        for line in lines_of(data, "cp1252", "\r"):
            f = fixed(line, CEGID_PRN)
            out.append((short(f["date"]), f["account"].strip(), f["label"].strip(), amount(f["debit"]),
                        amount(f["credit"]), (f["journal"], "mv", f["mv"].strip())))
    elif code in (10, 11):
        for line in lines_of(data, "cp437", "\r" if code == 10 else "\r\n"):
            f = fixed(line, QUADRATUS if code == 10 else CEGI)
            value = int(f["cents"]) / 100
            credit = f["side"] == "C"
            date = ymd(f["d"], f["mo"] if code == 10 else f["m"], f["y"])
            entry = (f["j3"], date, f["piece"]) if code == 10 else (f["journal"], date)
            out.append((date, f["account"].rstrip("0"), f["label"].strip(), 0.0 if credit else value,
                        value if credit else 0.0, entry))
    elif code == 18:
        table = rows(data, "iso8859_15", "\r\n", "\t", csv.QUOTE_NONE)
        for r in table[1:]:
            out.append((r[3], r[4], r[10], amount(r[11]), amount(r[12]), (r[0], "mv", r[2])))
    return out


def cents(value):
    return round(value * 100)


def unbalanced(code, data):
    """The entries of a file whose debit and credit differ by a cent or more: an entry is the lines of one
    movement (wherever they are) in the layouts that write it, else consecutive lines of one journal, date and
    piece."""
    sums, order, previous, group = {}, [], None, 0
    # The amounts and keys are ASCII; a label in another character set (code 5 writes the account's name as
    # stored) does not stop the check.
    for line in read(code, data, "replace"):
        key = line[5]
        if key[1] != "mv":
            if key != previous:
                group += 1
            previous = key
            key = (group,) + key
        if key not in sums:
            sums[key] = 0
            order.append(key)
        sums[key] += cents(line[3]) - cents(line[4])
    return [(key, sums[key]) for key in order if sums[key] != 0]


def check_entries(folder):
    faults = []
    for name in sorted(os.listdir(folder)):
        if not (name.startswith("code-") and name.endswith(".txt")):
            continue
        code = int(name[5:-4])
        if code in (14, 15, 19):
            continue  # receipts and payments: no entries
        with open(os.path.join(folder, name), "rb") as source:
            data = source.read()
        assert read(code, data, "replace"), f"{name}: no line read"
        for key, difference in unbalanced(code, data):
            faults.append(f"{name}: entry {key} off by {difference / 100:.2f}")
    return faults


def entry_text(piece, label):
    return ((piece + " - ") if piece else "") + label


def compare(code, read_back):
    assert len(read_back) == len(BOOK), f"code {code}: {len(read_back)} lines"
    for got, (date, account, label, debit, credit, piece) in zip(read_back, BOOK):
        g_date, g_account, g_label, g_debit, g_credit = got[:5]
        assert g_date == date, f"code {code}: date {g_date}"
        if code in (10, 11):
            assert account.rstrip("0") == g_account, f"code {code}: account {g_account}"
        elif code != 7:
            assert g_account == account, f"code {code}: account {g_account}"
        whole = entry_text(piece, label) if code in (5, 11, 13) else label
        assert g_label and whole.startswith(g_label), f"code {code}: label {g_label!r}"
        assert abs(g_debit - debit) < 0.001 and abs(g_credit - credit) < 0.001, f"code {code}: {g_debit} {g_credit}"


def check(folder):
    for code in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17):
        with open(os.path.join(folder, f"code-{code}.txt"), "rb") as source:
            compare(code, read(code, source.read()))
    # The letters of the Windows and DOS code pages.
    with open(os.path.join(folder, "code-4.txt"), "rb") as source:
        assert "\u00e9" in source.read().decode("cp1252")
    with open(os.path.join(folder, "code-2.txt"), "rb") as source:
        text = source.read().decode("cp437")
        assert "\u00dc" in text and "\u00eb" in text


def self_test():
    line = "   20AC20250305" + " " * 8 + "F12".ljust(12) + "401DUP".ljust(11) + "Fournitures".ljust(25) + \
        "1234.50".rjust(13) + "C" + " " * 18 + "Dupont".ljust(34) + "N"
    assert [x[:5] for x in read(2, (line + "\r\n").encode("cp437"))] == [
        ("20250305", "401DUP", "Fournitures", 0.0, 1234.5)]
    # An entry is its movement's lines, wherever they are; without movements, consecutive lines.
    other = line.replace("   20AC", "   21AC").replace("1234.50", "   0.50")
    assert unbalanced(2, (line + "\r\n" + other + "\r\n").encode("cp437")) == [
        (("AC", "mv", "20"), -123450), (("AC", "mv", "21"), -50)]
    book = "01/02/25\t411\tx\t10,00\t0,00\tx\tVE\t\t\tF1\t\t\t\r"
    assert unbalanced(1, (book + book.replace("10,00\t0,00", "0,00\t10,00")).encode("mac_roman")) == []
    try:
        read(2, (line[:-1] + "\r\n").encode("cp437"))
    except AssertionError:
        pass
    else:
        raise AssertionError("a short fixed line was read")
    print("self-test: ok")


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        self_test()
    elif len(sys.argv) == 3 and sys.argv[1] == "--entries":
        found = check_entries(sys.argv[2])
        print("\n".join(found) if found else "entries: ok")
        sys.exit(1 if found else 0)
    elif len(sys.argv) == 2:
        check(sys.argv[1])
        print("layouts: ok")
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
