#!/usr/bin/env python3
"""The totals of sales documents recomputed in Python's decimal, from the
exact values of the doubles the typed figures are stored as and the rules of
the document's computation, not from the program's code:

- a line counts when it names an article; its amount is
  ((100 - discount) / 100 x (unit price - eco-participation)
  + eco-participation) x quantity, rounded;
- the VAT rate of a line is its record's rate, 0 when the line names none or a
  record of an exempt use (2, 3, 5, 6, 7, 8, 9); lines of one rate are
  totalled in the order rates first occur, and the VAT is the rate of that
  total, rounded, once per rate;
- the document's totals are the sums of the rates' totals, the total
  including VAT their sum without another rounding; the eco-participation and
  the purchase totals add quantity x the figure, rounded, of each line whose
  article exists;
- rounded: to the document's decimals, the value cut there and one unit
  added away from zero when the three digits dropped are 500 or more, or are
  499 while the value has at most 33 digits (integer and decimal); a value
  below 0.0001, or of more than 36 digits, is 0.

Each figure the program gave, read as the double it printed, must be the
double nearest the exact value: not one smallest unit off.

The input, one record a line, fields separated by spaces:
    V id rate use              a VAT-rate record
    D decimals                 a document begins
    L kind rateId quantity unitPrice discount eco purchase amount
                               a line; kind 0 no article, 1 an article that
                               exists, 2 one that does not; amount as the
                               program computed it ("-" for no article)
    R rate ht vat              the program's total of a rate, in order
    T ht vat ttc eco purchase  the program's document totals

    facture_oracle.py FILE
Prints one line a difference, then the number of documents; exits 1 on any
difference.
"""
import sys
from decimal import Decimal, ROUND_DOWN, getcontext

getcontext().prec = 200
EXEMPT = {2, 3, 5, 6, 7, 8, 9}


def rounded(value, decimals):
    magnitude = abs(value)
    if magnitude < Decimal("0.0001"):
        return Decimal(0)
    whole = len(str(int(magnitude))) if magnitude >= 1 else 0
    digits = decimals + whole
    if digits > 36:
        return Decimal(0)
    unit = Decimal(1).scaleb(-decimals)
    cut = magnitude.quantize(unit, rounding=ROUND_DOWN)
    dropped = int((magnitude - cut).scaleb(decimals + 3).to_integral_value(rounding=ROUND_DOWN))
    if dropped >= 500 or (dropped == 499 and digits <= 33):
        cut += unit
    return cut if value > 0 else -cut


def stored(text):
    """The exact value of the double a typed figure is stored as."""
    return Decimal(float(text))


def same(printed, exact):
    """The printed double is the double nearest the exact value."""
    return float(printed) == float(exact)


class Document:
    def __init__(self, decimals):
        self.decimals = decimals
        self.lines = []
        self.rates = []
        self.totals = None


def expected(doc, rates):
    d = doc.decimals
    per_rate = []  # [rate, ht] in order of first occurrence
    eco = purchase = Decimal(0)
    amounts = []
    for kind, rate_id, quantity, pu, discount, ecop, price, _ in doc.lines:
        if kind == 0:
            amounts.append(None)
            continue
        if kind == 1:
            purchase += rounded(quantity * price, d)
            eco += rounded(quantity * ecop, d)
        record = rates.get(rate_id)
        rate = Decimal(0) if record is None or record[1] in EXEMPT else record[0]
        amount = rounded(((100 - discount) / 100 * (pu - ecop) + ecop) * quantity, d)
        amounts.append(amount)
        for entry in per_rate:
            if entry[0] == rate:
                entry[1] += amount
                break
        else:
            per_rate.append([rate, amount])
    with_vat = [(rate, ht, rounded(ht * rate / 100, d)) for rate, ht in per_rate]
    ht = sum((r[1] for r in with_vat), Decimal(0))
    vat = sum((r[2] for r in with_vat), Decimal(0))
    return amounts, with_vat, (ht, vat, ht + vat, eco, purchase)


def main(path):
    rates, documents = {}, []
    with open(path, encoding="ascii") as f:
        for text in f:
            fields = text.split()
            if not fields:
                continue
            tag = fields[0]
            if tag == "V":
                rates[int(fields[1])] = (stored(fields[2]), int(fields[3]))
            elif tag == "D":
                documents.append(Document(int(fields[1])))
            elif tag == "L":
                kind, rate_id = int(fields[1]), int(fields[2])
                figures = [stored(x) for x in fields[3:8]]
                documents[-1].lines.append((kind, rate_id, *figures, fields[8]))
            elif tag == "R":
                documents[-1].rates.append(tuple(fields[1:4]))
            elif tag == "T":
                documents[-1].totals = tuple(fields[1:6])
    differences = units = 0

    def differ(number, what, printed, exact, decimals):
        nonlocal differences, units
        differences += 1
        print(f"document {number}: {what} {printed}, exact {exact}")
        # Not only a binary error: a smallest unit off.
        if any(abs(Decimal(p) - e) >= Decimal(1).scaleb(-decimals) / 2 for p, e in zip(printed, exact)):
            units += 1

    for number, doc in enumerate(documents, 1):
        amounts, with_vat, totals = expected(doc, rates)
        before = differences
        for i, (line, amount) in enumerate(zip(doc.lines, amounts), 1):
            printed = line[-1]
            if (amount is None) != (printed == "-") or (amount is not None and not same(printed, amount)):
                differ(number, f"line {i} amount", (printed,), (amount or 0,), doc.decimals)
        if len(doc.rates) != len(with_vat):
            differ(number, "rates", (len(doc.rates),), (len(with_vat),), 0)
            continue
        for (p_rate, p_ht, p_vat), (rate, ht, vat) in zip(doc.rates, with_vat):
            if not same(p_rate, rate) or not same(p_ht, ht) or not same(p_vat, vat):
                differ(number, f"rate {rate}", (p_rate, p_ht, p_vat), (rate, ht, vat), doc.decimals)
        for name, printed, exact in zip(("HT", "TVA", "TTC", "eco", "purchase"), doc.totals, totals):
            if not same(printed, exact):
                differ(number, name, (printed,), (exact,), doc.decimals)
        if differences != before:
            print(f"document {number}: decimals {doc.decimals}")
    print(f"{len(documents)} documents, {differences} differences, {units} a smallest unit off")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
