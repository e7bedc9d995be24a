#!/usr/bin/python3
"""Prints the contacts of the desktop's store (its address book's database)
as python3-vobject reads each one's vCard: a line "UID <uid>" before the
card's own "key=value" lines: fn, n (family|given), org, kind, x-abshowas,
tel (TYPE|value), email, adr (TYPE|street|city|zip|country), note (line ends
as "\\n"); "ERROR ..." for a card that does not parse."""
import sqlite3
import sys

import vobject

database = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
tables = [row[0] for row in database.execute("SELECT name FROM sqlite_master WHERE type='table'")]
# The address book's table holds one row a contact with its vCard.
table = next(t for t in tables if "vcard" in [c[1] for c in database.execute("PRAGMA table_info('%s')" % t)])


def types(line):
    return ",".join(t.lower() for t in line.params.get("TYPE", []))


for uid, text in database.execute("SELECT uid, vcard FROM '%s' ORDER BY uid" % table):
    print("UID", uid)
    try:
        card = vobject.readOne(text)
    except Exception as error:  # any refusal is the answer
        print("ERROR", error)
        continue
    for line in card.getChildren():
        name = line.name.lower()
        if name == "n":
            print("n=%s|%s" % (line.value.family, line.value.given))
        elif name == "adr":
            a = line.value
            print("adr=%s|%s|%s|%s|%s" % (types(line), a.street.replace("\n", "\\n"), a.city, a.code, a.country))
        elif name in ("tel", "email"):
            print("%s=%s|%s" % (name, types(line), line.value))
        elif name == "org":
            print("org=%s" % ";".join(line.value))
        elif name in ("fn", "kind", "x-abshowas", "note", "x-siren", "url"):
            print("%s=%s" % (name, str(line.value).replace("\n", "\\n")))
