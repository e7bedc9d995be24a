#!/usr/bin/env python3
"""Reads an account file's data fork ('CPT3') from its record tables alone.

The 512-byte header (the account information record, big-endian, then zero
bytes), the history area and the main area, both of 256-byte slots: an
operation (type 2, its 252 bytes then 4 zero bytes) or a sub-operation (type 3,
its 168 bytes then 88 zero bytes). After the last slot comes nothing (an
account left open or stopped short of its closing) or the trailer of a closed
account: an 18-byte block header of type 4 and the account totals' stream, in
the host's byte order, read part by part to its final tag, which ends the file.
Anything else refuses the file.
Usage: read-account-file.py FILE             one JSON object, exit 1 when refused
       read-account-file.py --check PATH...    one line a refused file, exit 1 when any; a
                                               folder's ".cpt" files are read, at every depth
"""
import json
import os
import struct
import sys

MARKER = 0xA5B1C91D
HEADER = 512
INFOS = 382
SLOT = 256
OPERATION = 252
SOUS_OPERATION = 168
# marker, type, deleted, creation, modification, dataID
BLOCK = struct.Struct(">IBBIIi")
# The totals' stream: its version, then its parts, each after its tag.
STREAM_VERSION = 3
TAGS = (0xA5C25F2B, 0x5C9B8D2A, 0x1F596A2F, 0x6A8FA5A3, 0x5E76D3A6, 0x4E194F33, 0x61E8B28C, 0xA3AB671F)
ROW = 10            # ListDataItem
CATEGORY = 54       # CatTotalItem
FILTER_TOTAL = 52   # FiltreTotalItem
TRESOR = 20         # TresorCumulItem
TRESOR_EXTREMES = 17  # a cumulation's minimum and maximum (raw doubles) and their flag, before its items
TITRE = 434         # TitreTotalItem
PERIOD = 8          # CPPeriod


class Refused(ValueError):
    pass


def block(data, at):
    marker, kind, deleted, _created, _modified, data_id = BLOCK.unpack_from(data, at)
    return marker, kind, deleted, data_id


class Stream:
    """The totals' stream, host order, every read bounded by the file's end."""

    def __init__(self, data, at):
        self.data, self.at = data, at

    def take(self, count, what):
        if count < 0 or self.at + count > len(self.data):
            raise Refused("the totals cache ends inside %s" % what)
        start = self.at
        self.at += count
        return self.data[start:self.at]

    def long(self, what):
        return struct.unpack("=I", self.take(4, what))[0]

    def tag(self, index):
        value = self.long("tag %d" % (index + 1))
        if value != TAGS[index]:
            raise Refused("tag %d of the totals cache is %#010x, not %#010x" % (index + 1, value, TAGS[index]))

    def array(self, size, what):
        """A CPArray's stream form: count and element size, then the elements."""
        count = self.long(what)
        element = self.long(what)
        if count and element != size:
            raise Refused("%s: elements of %d bytes, not %d" % (what, element, size))
        self.take(count * element, what)
        return count


def read_cache(data, at):
    """The totals' stream from at; the counts of its parts. It must end the file."""
    s = Stream(data, at)
    version = s.long("the version")
    if version != STREAM_VERSION:
        raise Refused("totals cache version %d, not %d" % (version, STREAM_VERSION))
    s.take(48, "the amounts")
    s.tag(0)
    cache = {"rows": s.array(ROW, "the row cache")}
    s.tag(1)
    cache["categories"] = s.array(CATEGORY, "the totals by category")
    s.tag(2)
    filters = s.long("the filter totals")
    for _ in range(filters):
        s.take(4, "a filter item")
        s.take(s.long("a filter item's selection"), "a filter item's selection")
        if s.take(1, "a filter item")[0]:
            s.array(FILTER_TOTAL, "a filter item's totals")
    cache["filters"] = filters
    s.tag(3)
    cache["tresor"] = []
    for index, name in enumerate(("bank", "real", "final")):
        if index:
            s.tag(3 + index)
        s.take(TRESOR_EXTREMES, "the %s cumulation's extremes" % name)
        cache["tresor"].append(s.array(TRESOR, "the %s cumulation" % name))
    s.tag(6)
    s.take(TITRE, "the portfolio total")
    s.take(PERIOD, "the period")
    cache["titres"] = s.array(TITRE, "the totals by security")
    s.tag(7)
    if s.at != len(data):
        raise Refused("%d bytes after the totals cache's final tag" % (len(data) - s.at))
    return cache


def check_slot(data, at, where):
    marker, kind, _deleted, _id = block(data, at)
    if marker != MARKER:
        raise Refused("the slot at %d (%s) has the marker %#010x" % (at, where, marker))
    if kind not in (2, 3):
        raise Refused("the slot at %d (%s) is of type %d" % (at, where, kind))
    size = OPERATION if kind == 2 else SOUS_OPERATION
    if any(data[at + size:at + SLOT]):
        raise Refused("the slot at %d (%s) is not zero after its record" % (at, where))
    return kind


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < HEADER:
        raise Refused("%d bytes, shorter than the header" % len(data))
    marker, kind, _deleted, _id = block(data, 0)
    if marker != MARKER or kind != 1:
        raise Refused("the header block has the marker %#010x and type %d" % (marker, kind))
    if any(data[INFOS - 1:HEADER]):
        raise Refused("the header block is not zero after its record")
    info = {
        "fileVersion": data[18],
        "crypt": data[21],
        "report": list(struct.unpack_from(">3d", data, 278)),
        "total": list(struct.unpack_from(">3d", data, 302)),
        "autoIncrement": struct.unpack_from(">H", data, 342)[0],
        "nbOfOperations": struct.unpack_from(">H", data, 344)[0],
        "historiqueOffset": struct.unpack_from(">i", data, 356)[0],
        "devise": data[360:364].decode("mac_roman"),
        "typeOfCompte": data[375],
    }
    if info["fileVersion"] != 0:
        raise Refused("file version %d" % info["fileVersion"])
    history = info["historiqueOffset"]
    if history < 0 or history % SLOT or HEADER + history > len(data):
        raise Refused("a history area of %d bytes" % history)
    for at in range(HEADER, HEADER + history, SLOT):
        check_slot(data, at, "history")
    sums = [0.0, 0.0, 0.0]
    ids = []
    amounts = []
    subs = {}
    slots = 0
    trailer = None
    cache = None
    at = HEADER + history
    while at < len(data):
        if at + 18 <= len(data):
            marker, kind, _deleted, _id = block(data, at)
            if marker == MARKER and kind == 4:
                trailer = len(data) - at
                cache = read_cache(data, at + 18)
                break
        if at + SLOT > len(data):
            raise Refused("%d bytes after the last slot, neither a slot nor a trailer" % (len(data) - at))
        kind = check_slot(data, at, "main area")
        _marker, _kind, deleted, data_id = block(data, at)
        slots += 1
        if kind == 2 and not deleted and data_id != 0:
            amount = struct.unpack_from(">d", data, at + 124)[0]
            status = data[at + 166]
            if status in (0, 1, 2):
                sums[status] += amount
            ids.append(data_id)
            amounts.append(amount)
        elif kind == 3 and not deleted:
            parent = struct.unpack_from(">H", data, at + 18)[0]
            amount = struct.unpack_from(">d", data, at + 120)[0]
            entry = subs.setdefault(parent, [0, 0.0])
            entry[0] += 1
            entry[1] += amount
        at += SLOT
    info.update({
        "slots": slots,
        "operations": len(ids),
        "distinctIds": len(set(ids)),
        "distinctLowIds": len(set(i & 0xFFFF for i in ids)),
        "sousOperationCount": sum(v[0] for v in subs.values()),
        "sums": sums,
        "amounts": amounts,
        "sousOperations": {str(k): v for k, v in sorted(subs.items())},
        "trailer": trailer,
        "cache": cache,
    })
    return info


def account_files(paths):
    for path in paths:
        if not os.path.isdir(path):
            yield path
            continue
        for folder, _dirs, names in sorted(os.walk(path)):
            for name in sorted(names):
                if name.endswith(".cpt"):
                    yield os.path.join(folder, name)


def main(argv):
    if len(argv) > 1 and argv[1] == "--check":
        files = list(account_files(argv[2:]))
        if not files:
            print("no account file in %s" % " ".join(argv[2:]))
            return 1
        refused = 0
        for path in files:
            try:
                read(path)
            except (Refused, OSError, struct.error) as error:
                print("%s: %s" % (path, error))
                refused += 1
        return 1 if refused else 0
    if len(argv) != 2:
        print("usage: read-account-file.py FILE | --check PATH...", file=sys.stderr)
        return 2
    try:
        info = read(argv[1])
    except Refused as error:
        print("%s: %s" % (argv[1], error), file=sys.stderr)
        return 1
    json.dump(info, sys.stdout, sort_keys=True)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
