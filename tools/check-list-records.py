#!/usr/bin/env python3
"""Independent check of the lists' stored and exchanged forms: runs the ui
tests' writer (the test binary given, with QLM_LISTS_OUT set), then reads the
operation list's 'LCOL' layout it wrote with struct (a big-endian 2-byte
count, then 48-byte items '>h?xHHHH33pxH') and its text export with csv
(TAB, CR, no quoting, Mac Roman).

    check-list-records.py TEST_BINARY
"""
import csv
import io
import os
import struct
import subprocess
import sys
import tempfile

ITEM = ">h?xHHHH33pxH"
EXPECTED_ITEMS = [
    # id, visible, width, wanted, min, max, title, style
    (2, True, 70, 70, 45, 100, "Date d'opération [Date]", 0),
    (7, False, 50, 50, 20, 2000, "Libellé", 256),
    (20, True, 93, 90, 20, 400, "Montant", 1),
]


def check_layout(data):
    assert struct.calcsize(ITEM) == 48
    assert len(data) == 146, len(data)
    (count,) = struct.unpack_from(">h", data, 0)
    assert count == 3, count
    items = []
    for i in range(count):
        fields = struct.unpack_from(ITEM, data, 2 + 48 * i)
        ident, visible, width, wanted, low, high, title, style = fields
        items.append((ident, visible, width, wanted, low, high, title.decode("mac_roman"), style))
    assert items == EXPECTED_ITEMS, items


def check_text(data):
    rows = list(csv.reader(io.StringIO(data.decode("mac_roman"), newline=""), delimiter="\t",
                           lineterminator="\r", quoting=csv.QUOTE_NONE))
    assert data.endswith(b"\r") and b"\n" not in data, data
    records = data.decode("mac_roman").split("\r")[:-1]
    assert [r.split("\t") for r in records] == [["A", "B", "C"], ["Tab here", "Line break", "Feed end"]], records
    assert rows[0] == ["A", "B", "C"], rows


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, QLM_LISTS_OUT=out)
        subprocess.run([sys.argv[1], "--gtest_filter=ListCells.ALineIsOneRecordOfItsShownColumns"], env=env,
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(out, "lcol.bin"), "rb") as f:
            check_layout(f.read())
        with open(os.path.join(out, "line.txt"), "rb") as f:
            check_text(f.read())
    print("list records: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
