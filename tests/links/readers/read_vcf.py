#!/usr/bin/python3
"""Prints a vCard file as python3-vobject reads it, one "key=value" line a
property: fn, n, org, kind, tel (TYPE|value), email, adr (street|city|zip|
country), note (line ends as "\\n"), or "ERROR ..." when it does not parse."""
import sys

import vobject

try:
    card = vobject.readOne(open(sys.argv[1], encoding="utf-8").read())
except Exception as error:  # any refusal is the answer
    print("ERROR", error)
    sys.exit(0)


def types(line):
    return ",".join(t.lower() for t in line.params.get("TYPE", []))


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
    else:
        print("%s=%s" % (name, str(line.value).replace("\n", "\\n")))
