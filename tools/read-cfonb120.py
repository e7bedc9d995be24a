#!/usr/bin/env python3
"""Reads a CFONB 120-character account statement from its public layout and
prints its movements for one account, one a line: "dd/mm/yy|label|amount"
(amount with a decimal comma, complements joined to the label with ", ").

Usage: read-cfonb120.py FILE ACCOUNT

Positions (from 1): 1-2 record code (01 old balance, 04 movement, 05
complement, 07 new balance), 20 number of decimals, 22-32 account number,
35-40 date (ddmmyy), 49-79 label, 91-104 amount whose last character holds
the last digit and the sign ({ A-I positive, } J-R negative); a complement's
46-48 qualifier and 49-118 text, with no amount.
"""
import sys

POSITIVE = {"{": 0, **{chr(ord("A") + i): i + 1 for i in range(9)}}
NEGATIVE = {"}": 0, **{chr(ord("J") + i): i + 1 for i in range(9)}}


def amount(field, decimals):
    last = field[-1]
    if last in POSITIVE:
        value, sign = int(field[:-1] + str(POSITIVE[last])), 1
    else:
        value, sign = int(field[:-1] + str(NEGATIVE[last])), -1
    return sign * value / (10 ** decimals)


def movements(data, account):
    out = []
    for record in data.replace("\r\n", "\r").replace("\n", "\r").split("\r"):
        if len(record) != 120 or record[21:32].strip() != account:
            continue
        code = record[0:2]
        if code == "04":
            date = record[34:40]
            out.append([date[0:2] + "/" + date[2:4] + "/" + date[4:6], record[48:79].strip(),
                        amount(record[90:104], int(record[19]))])
        elif code == "05" and out:
            out[-1][1] = (out[-1][1] + ", " if out[-1][1] else "") + record[48:118].strip()
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="cp1252", newline="") as f:
        data = f.read()
    for date, label, value in movements(data, argv[2]):
        print("%s|%s|%s" % (date, label, ("%.2f" % value).replace(".", ",")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
