#!/usr/bin/env python3
"""Checks payment files the way a bank does before taking them.

SEPA XML files (pain.001 transfers, pain.008 direct debits), by the EPC
implementation guidelines: every text in the SEPA character set, names of 70
characters at most and remittance texts of 140, identifiers of 35 that neither
begin nor end with "/" nor hold "//", MsgId unique
over the files given, PmtInfId and InstrId unique in their file, NbOfTxs and
CtrlSum equal to the transactions they count, every IBAN and BIC valid, the
creditor identifier's ISO 7064 check digits right, CreDtTm the day given
(today by default).

CFONB files (.txt), by the 160-character AFB-CFONB layouts: every record 160
characters followed by CR LF, only upper-case letters, digits, space and the
layouts' punctuation, a header, details and a total whose amount is their sum.

Prints one line a fault and exits 1 when there is any.
usage: check-payment-files.py [--today YYYY-MM-DD] FILE...
"""

import argparse
import datetime
import re
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal

from stdnum import bic as stdnum_bic
from stdnum import iban as stdnum_iban
from stdnum.iso7064 import mod_97_10

SEPA_SET = re.compile(r"[A-Za-z0-9/\-?:().,'+ ]*")
CFONB_SET = re.compile(r"[A-Z0-9 *().,/+\-:]*")
NAME_LIMIT, REMITTANCE_LIMIT, ID_LIMIT = 70, 140, 35
ID_TAGS = ("MsgId", "PmtInfId", "InstrId", "EndToEndId", "MndtId")


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, path, text):
        self.lines.append(f"{path}: {text}")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def children(node, name):
    return [c for c in node if local(c.tag) == name]


def child(node, *path):
    for name in path:
        found = children(node, name) if node is not None else []
        node = found[0] if found else None
    return node


def creditor_id_valid(text):
    # EPC262: country, check digits, a business code left out of the check, the national identifier.
    if not re.fullmatch(r"[A-Z]{2}[0-9]{2}[A-Z0-9]{3}[A-Z0-9]{1,28}", text):
        return False
    return mod_97_10.is_valid(text[7:] + text[:4])


def check_sepa(path, faults, message_ids, today):
    root = ET.parse(path).getroot()
    initiation = root[0]
    kind = local(initiation.tag)
    if kind not in ("CstmrCdtTrfInitn", "CstmrDrctDbtInitn"):
        faults.add(path, f"not a transfer or debit initiation: {kind}")
        return
    transaction_tag = "CdtTrfTxInf" if kind == "CstmrCdtTrfInitn" else "DrctDbtTxInf"

    for node in root.iter():
        name = local(node.tag)
        text = node.text.strip() if node.text else ""
        if text and not SEPA_SET.fullmatch(text):
            faults.add(path, f"{name} outside the SEPA set: {text!r}")
        for value in node.attrib.values():
            if not value.startswith("urn:") and not value.startswith("http:") and not SEPA_SET.fullmatch(value):
                faults.add(path, f"attribute of {name} outside the SEPA set: {value!r}")
        if name == "Nm" and len(text) > NAME_LIMIT:
            faults.add(path, f"name of {len(text)} characters")
        if name == "Ustrd" and len(text) > REMITTANCE_LIMIT:
            faults.add(path, f"remittance text of {len(text)} characters")
        if name in ID_TAGS and not 1 <= len(text) <= ID_LIMIT:
            faults.add(path, f"{name} of {len(text)} characters")
        if name in ID_TAGS and (text.startswith("/") or text.endswith("/") or "//" in text):
            faults.add(path, f"{name} {text!r} begins or ends with / or holds //")
        if name == "IBAN" and not stdnum_iban.is_valid(text):
            faults.add(path, f"invalid IBAN {text}")
        if name == "BIC" and not stdnum_bic.is_valid(text):
            faults.add(path, f"invalid BIC {text}")

    header = child(initiation, "GrpHdr")
    message_id = child(header, "MsgId").text
    if message_id in message_ids:
        faults.add(path, f"MsgId {message_id} already in {message_ids[message_id]}")
    message_ids[message_id] = path
    created = child(header, "CreDtTm").text
    if not created.startswith(today + "T"):
        faults.add(path, f"CreDtTm {created} is not of {today}")

    all_amounts = []
    payment_ids = set()
    for payment in children(initiation, "PmtInf"):
        payment_id = child(payment, "PmtInfId").text
        if payment_id in payment_ids:
            faults.add(path, f"PmtInfId {payment_id} repeated")
        payment_ids.add(payment_id)
        scheme_id = child(payment, "CdtrSchmeId", "Id", "PrvtId", "Othr", "Id")
        if scheme_id is not None and not creditor_id_valid(scheme_id.text):
            faults.add(path, f"creditor identifier {scheme_id.text} fails its check digits")
        instruction_ids = set()
        amounts = []
        for transaction in children(payment, transaction_tag):
            instruction = child(transaction, "PmtId", "InstrId")
            if instruction is not None:
                if instruction.text in instruction_ids:
                    faults.add(path, f"InstrId {instruction.text} repeated")
                instruction_ids.add(instruction.text)
            amount = child(transaction, "Amt", "InstdAmt")
            if amount is None:
                amount = child(transaction, "InstdAmt")
            value = Decimal(amount.text)
            if not Decimal("0.01") <= value <= Decimal("999999999.99"):
                faults.add(path, f"amount {amount.text} outside the EPC range")
            amounts.append(value)
        check_counts(path, faults, payment, amounts, f"PmtInf {payment_id}")
        all_amounts += amounts
    check_counts(path, faults, header, all_amounts, "GrpHdr")


def check_counts(path, faults, node, amounts, where):
    count = child(node, "NbOfTxs")
    if count is None or int(count.text) != len(amounts):
        faults.add(path, f"{where}: NbOfTxs {count.text if count is not None else None} for {len(amounts)}")
    total = child(node, "CtrlSum")
    if total is not None and Decimal(total.text) != sum(amounts, Decimal(0)):
        faults.add(path, f"{where}: CtrlSum {total.text} for {sum(amounts, Decimal(0))}")


def check_cfonb(path, faults):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n"):
        faults.add(path, "the last record has no CR LF")
    records = data.split(b"\r\n")[:-1] if data.endswith(b"\r\n") else data.split(b"\r\n")
    if len(records) < 2:
        faults.add(path, "no header and total")
        return
    for number, raw in enumerate(records, 1):
        record = raw.decode("latin-1")
        if len(raw) != 160:
            faults.add(path, f"record {number} of {len(raw)} characters")
        if not CFONB_SET.fullmatch(record):
            bad = sorted(set(c for c in record if not CFONB_SET.fullmatch(c)))
            faults.add(path, f"record {number} outside the CFONB set: {bad!r}")
    operation = records[0][2:4].decode("latin-1")
    # Transfers and debits carry 16 digits of amount, bills of exchange 12.
    width = 12 if operation == "60" else 16
    codes = [r[:2] for r in records]
    if codes[0] != b"03" or codes[-1] != b"08" or any(c != b"06" for c in codes[1:-1]):
        faults.add(path, f"records not header, details, total: {codes}")
    if any(r[2:4].decode("latin-1") != operation for r in records):
        faults.add(path, "operation codes differ")
    details = sum(int(r[102:102 + width]) for r in records[1:-1])
    total = int(records[-1][102:102 + width])
    if details != total:
        faults.add(path, f"total {total} for details summing to {details}")
    if operation == "60":
        sequence = [int(r[4:12]) for r in records]
        if sequence != list(range(1, len(records) + 1)):
            faults.add(path, f"sequence numbers {sequence}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--today", default=datetime.date.today().isoformat())
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    faults = Faults()
    message_ids = {}
    for path in args.files:
        try:
            if path.endswith(".xml"):
                check_sepa(path, faults, message_ids, args.today)
            else:
                check_cfonb(path, faults)
        except (ET.ParseError, ValueError, AttributeError, IndexError) as error:
            faults.add(path, f"unreadable: {error}")
    for line in faults.lines:
        print(line)
    return 1 if faults.lines else 0


if __name__ == "__main__":
    sys.exit(main())
