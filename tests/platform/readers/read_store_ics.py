#!/usr/bin/python3
"""Prints a calendar or task list of the desktop's store as python3-icalendar
reads it: one line a component, "NAME|SUMMARY|DESCRIPTION|UID|X-QLMID|
DTSTART|DTEND|DUE" (dates in ISO form, line ends in texts as "\\n"), or
"ERROR ..." when the file does not parse."""
import sys

import icalendar

try:
    calendar = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
except Exception as error:  # any refusal is the answer
    print("ERROR", error)
    sys.exit(0)


def text(component, name):
    value = component.get(name)
    if value is None:
        return ""
    if hasattr(value, "dt"):
        return value.dt.isoformat()
    return str(value).replace("\r\n", "\\n").replace("\n", "\\n")


for component in calendar.walk():
    if component.name in ("VEVENT", "VTODO"):
        print("|".join([component.name] + [text(component, n) for n in
                                            ("SUMMARY", "DESCRIPTION", "UID", "X-QLMID", "DTSTART", "DTEND", "DUE")]))
