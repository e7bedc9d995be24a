#!/usr/bin/env python3
"""Generates the dialog definitions (C++ rows) from their tab-separated data files.

Usage: gen-dialog-definitions.py TABLE.tsv MENDS.tsv OUT.cpp
       gen-dialog-definitions.py --self-test
TABLE holds the definitions as the design text gives them; MENDS the
project's own definitions and corrections, each row ending with its reason.
Lines starting with '#' are comments. A "dialog" row (id, title, left, top,
width, height, count, convert) opens a definition; "item" rows (id, index,
type, title, left, top, width, height, extra) follow in list order. In MENDS
an item of a dialog of TABLE replaces the one item of its index, a
"frame" row (id, width, height, "-" keeping one) sets the window's size,
a "title" row (id, title) gives the window the title a user reads, and a
"copy" row (id, from, count) defines id as the definition of from as it
stands there, with a count of its own; items after it replace the copy's.
A cell "-" is a key the item does not carry; a title is quoted text or code
points (U+00BF U+0003); extra is "-" or key=value pairs separated by ", ".
Every item carries exactly the keys its type has, every number fits in 16
signed bits, every title is Mac OS Roman text, and no id comes twice.
"""
import copy
import io
import re
import struct
import sys

import gentable
from gentable import TableError, c_string

# The scale factors: the single-precision numbers nearest to 1.1 and 1.2.
H_SCALE = struct.unpack("f", struct.pack("f", 1.1))[0]
V_SCALE = struct.unpack("f", struct.pack("f", 1.2))[0]

BASE = ("index", "title", "type", "left", "width", "top", "height")
FRAMED = ("index", "type", "left", "width", "top", "height")
# The keys of an item by its type, in the order the definitions list them.
SHAPES = {14: FRAMED, 17: FRAMED,
          15: ("type", "tab", "title", "hOffset", "vOffset"),
          16: ("index", "type", "tab"),
          18: ("index", "type", "box"),
          19: ("index", "box", "type", "left", "width", "top", "height")}
# Optional keys: the kind that may add one after the base keys.
OPTIONAL = {"offset": 10, "marks": 13}
EXTRAS = ("tab", "hOffset", "vOffset", "box", "offset", "marks")
# The engine keeps titles as length-prefixed strings.
TITLE_MAX = 254


def short(cell, what):
    try:
        value = int(cell)
    except ValueError:
        raise TableError(f"{what}: {cell!r} is no number") from None
    if not -32768 <= value < 32768:
        raise TableError(f"{what}: {value} does not fit in 16 signed bits")
    return value


def title_of(cell, what):
    if cell == "-":
        return None
    m = re.fullmatch(r'"(.*)"', cell)
    if m:
        text = m.group(1)
    elif re.fullmatch(r"U\+[0-9A-F]{4,6}( U\+[0-9A-F]{4,6})*", cell):
        text = "".join(chr(int(point[2:], 16)) for point in cell.split())
    else:
        raise TableError(f"{what}: bad title {cell!r}")
    try:
        encoded = text.encode("mac_roman")
    except UnicodeEncodeError:
        raise TableError(f"{what}: title {cell!r} is not Mac OS Roman text") from None
    if len(encoded) > TITLE_MAX:
        raise TableError(f"{what}: title longer than {TITLE_MAX} bytes")
    return text


def parse_item(cells, what):
    index, kind, title, left, top, width, height, extra = cells
    item = {"type": short(kind, what)}
    if not 1 <= item["type"] <= 22:
        raise TableError(f"{what}: no item type {item['type']}")
    if index != "-":
        item["index"] = short(index, what)
    text = title_of(title, what)
    if text is not None:
        item["title"] = text
    geometry = (left, top, width, height)
    if geometry != ("-",) * 4:
        for key, cell in zip(("left", "top", "width", "height"), geometry):
            item[key] = short(cell, what)
    if extra != "-":
        for pair in extra.split(", "):
            key, _, value = pair.partition("=")
            if key not in EXTRAS or key in item:
                raise TableError(f"{what}: unknown or repeated key {pair!r}")
            if key == "marks":
                if value not in ("yes", "no"):
                    raise TableError(f"{what}: marks={value!r} is neither yes nor no")
                item[key] = value == "yes"
            else:
                item[key] = short(value, what)
    shape = SHAPES.get(item["type"], BASE)
    shape += tuple(key for key, kind in OPTIONAL.items() if kind == item["type"] and key in item)
    if set(item) != set(shape):
        raise TableError(f"{what}: keys {sorted(item)} are not those of type {item['type']} {sorted(shape)}")
    item["keys"] = shape
    return item


def parse_dialog(cells, what):
    ident, title, left, top, width, height, count, convert = cells
    if convert not in ("yes", "no"):
        raise TableError(f"{what}: convert {convert!r} is neither yes nor no")
    text = title_of(title, what)
    if text is None:
        raise TableError(f"{what}: a dialog needs a title")
    return {"id": short(ident, what), "title": text, "left": short(left, what), "top": short(top, what),
            "width": short(width, what), "height": short(height, what), "count": short(count, what),
            "convert": convert == "yes", "items": []}


def rows(text, name, mends):
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        what = f"{name} line {number}"
        if mends:
            if len(cells) < 2 or not cells[-1].strip():
                raise TableError(f"{what}: a correction needs its reason")
            cells = cells[:-1]
        yield what, cells


def parse(table, mends=""):
    dialogs = {}
    order = []

    def dialog_of(cell, what):
        ident = short(cell, what)
        if ident not in dialogs:
            raise TableError(f"{what}: dialog {ident} has no definition")
        return dialogs[ident]

    own = set()
    for correcting, text in ((False, table), (True, mends)):
        current = None
        for what, cells in rows(text, "mends" if correcting else "table", correcting):
            if cells[0] == "dialog" and len(cells) == 9:
                current = parse_dialog(cells[1:], what)
                if current["id"] in dialogs:
                    raise TableError(f"{what}: dialog {current['id']} given twice")
                dialogs[current["id"]] = current
                order.append(current["id"])
                if correcting:
                    own.add(current["id"])
            elif cells[0] == "item" and len(cells) == 10:
                dialog = dialog_of(cells[1], what)
                item = parse_item(cells[2:], what)
                if not correcting and dialog is not current:
                    raise TableError(f"{what}: an item outside its dialog")
                if not correcting or dialog["id"] in own:
                    dialog["items"].append(item)
                    continue
                at = [i for i, old in enumerate(dialog["items"])
                      if "index" in item and old.get("index") == item["index"]]
                if len(at) != 1:
                    raise TableError(f"{what}: dialog {dialog['id']} has {len(at)} items of index {item.get('index')}")
                dialog["items"][at[0]] = item
            elif correcting and cells[0] == "copy" and len(cells) == 4:
                ident = short(cells[1], what)
                if ident in dialogs:
                    raise TableError(f"{what}: dialog {ident} given twice")
                dialogs[ident] = dict(copy.deepcopy(dialog_of(cells[2], what)), id=ident,
                                      count=short(cells[3], what))
                order.append(ident)
            elif correcting and cells[0] == "title" and len(cells) == 3:
                dialog = dialog_of(cells[1], what)
                text = title_of(cells[2], what)
                if not text:
                    raise TableError(f"{what}: a window's title cannot be empty")
                dialog["title"] = text
            elif correcting and cells[0] == "frame" and len(cells) == 4:
                dialog = dialog_of(cells[1], what)
                for key, cell in zip(("width", "height"), cells[2:]):
                    if cell != "-":
                        dialog[key] = short(cell, what)
            else:
                raise TableError(f"{what}: unknown row {cells[0]!r} of {len(cells)} cells")
    return [dialogs[ident] for ident in order]


def generate(dialogs):
    out = io.StringIO()
    out.write("// Generated by tools/gen-dialog-definitions.py; do not edit.\n")
    out.write('#include "definitions/QLMCocoaDialogs.h"\n\nnamespace {\n')
    out.write("constexpr QLMCocoaDialogItemRow kItems[] = {\n")
    first = 0
    spans = []
    for d in dialogs:
        for item in d["items"]:
            title = item.get("title", "")
            numbers = ", ".join(str(int(item.get(key, 0))) for key in
                                ("index", "type", "left", "width", "top", "height", "tab", "hOffset", "vOffset", "box",
                                 "offset", "marks"))
            out.write(f'    {{{c_string(",".join(item["keys"]))}, {numbers}, {c_string(title)}, '
                      f'{c_string(title.encode("mac_roman"))}}},\n')
        spans.append((d, first, len(d["items"])))
        first += len(d["items"])
    out.write("};\nconstexpr QLMCocoaDialogRow kDialogs[] = {\n")
    for d, start, count in spans:
        out.write(f'    {{{d["id"]}, {c_string(d["title"])}, {c_string(d["title"].encode("mac_roman"))}, {d["count"]}, '
                  f'{d["left"]}, {d["width"]}, {d["top"]}, {d["height"]}, {H_SCALE!r}f, {V_SCALE!r}f, '
                  f'{str(d["convert"]).lower()}, {start}, {count}}},\n')
    out.write("};\n} // namespace\n\n")
    out.write("std::span<const QLMCocoaDialogRow> QLMCocoaDialogRows() { return kDialogs; }\n\n")
    out.write("std::span<const QLMCocoaDialogItemRow> QLMCocoaDialogItemRows() { return kItems; }\n")
    return out.getvalue()


def self_test():
    table = ('# c\ndialog\t900\t"Alerte"\t41\t45\t400\t113\t3\tyes\n'
             'item\t900\t1\t1\t"OK"\t287\t82\t100\t20\t-\n'
             'item\t900\t2\t8\tU+00F3 U+0005\t5\t5\t317\t78\t-\n'
             'dialog\t1204\t"Auto"\t0\t0\t500\t300\t74\tno\n'
             'item\t1204\t5\t14\t-\t10\t40\t496\t220\t-\n'
             'item\t1204\t-\t15\t"Pro"\t-\t-\t-\t-\ttab=5, hOffset=-469, vOffset=-60\n'
             'item\t1204\t6\t10\t"Type"\t20\t10\t300\t20\toffset=90\n'
             'item\t1204\t7\t13\t""\t20\t40\t300\t200\tmarks=yes\n'
             'item\t1204\t35\t16\t-\t-\t-\t-\t-\ttab=5\n')
    mends = ('frame\t900\t436\t-\tgrown\n'
             'item\t900\t2\t3\t">>"\t222\t52\t23\t16\t-\ta button\n'
             'title\t900\t"Attention"\tread by users\n'
             'dialog\t1301\t"Paiement échelonné"\t85\t74\t507\t150\t9\tyes\tnew\n'
             'item\t1301\t1\t1\t"OK"\t367\t75\t85\t20\t-\tok\n'
             'copy\t1507\t900\t4\tjoined\n'
             'item\t1507\t1\t1\t"Oui"\t10\t10\t60\t20\t-\tmoved\n')
    dialogs = parse(table, mends)
    assert [d["id"] for d in dialogs] == [900, 1204, 1301, 1507]
    alert, auto, own, copied = dialogs
    assert alert["title"] == "Attention" and auto["title"] == "Auto"
    # The copy takes the source as corrected before it and changes nothing of it.
    assert copied["count"] == 4 and copied["width"] == 436 and copied["title"] == "Attention"
    assert [i["title"] for i in copied["items"]] == ["Oui", ">>"] and alert["items"][0]["title"] == "OK"
    assert alert["width"] == 436 and alert["height"] == 113 and alert["items"][1]["title"] == ">>"
    assert auto["items"][1]["keys"] == ("type", "tab", "title", "hOffset", "vOffset")
    assert auto["items"][2]["keys"] == BASE + ("offset",) and auto["items"][3]["marks"] is True
    assert auto["items"][4]["keys"] == ("index", "type", "tab") and own["items"][0]["index"] == 1
    text = generate(parse(table))
    assert '{"index,title,type,left,width,top,height", 2, 8, 5, 317, 5, 78, 0, 0, 0, 0, 0, 0, ' \
           '"\\303\\263\\005", "\\227\\005"},' in text, text
    assert '{"type,tab,title,hOffset,vOffset", 0, 15, 0, 0, 0, 0, 5, -469, -60, 0, 0, 0, "Pro", "Pro"},' in text
    assert '{900, "Alerte", "Alerte", 3, 41, 400, 45, 113, 1.100000023841858f, 1.2000000476837158f, true, 0, 2},' \
        in text, text
    assert 'Paiement \\303\\251chelonn\\303\\251", "Paiement \\216chelonn\\216"' in generate(dialogs)
    head = 'dialog\t900\t"A"\t0\t0\t10\t10\t1\tyes\n'
    for bad_table, bad_mends in (
            (head + head, ""),                                                   # an id twice
            (head, 'dialog\t900\t"B"\t0\t0\t10\t10\t1\tyes\tagain\n'),           # ... across the files
            (head + 'item\t900\t1\t1\t"OK"\t0\t0\t10\t10\tcolour=2\n', ""),     # an unknown key
            (head + 'item\t900\t1\t1\t"OK"\t0\t0\t40000\t10\t-\n', ""),         # outside 16 bits
            (head + 'item\t900\t-32769\t1\t"OK"\t0\t0\t1\t10\t-\n', ""),
            (head + 'item\t900\t1\t1\t-\t0\t0\t10\t10\t-\n', ""),               # a button without title
            (head + 'item\t900\t1\t16\t-\t-\t-\t-\t-\t-\n', ""),                # a page end without tab
            (head + 'item\t900\t1\t14\t""\t0\t0\t10\t10\t-\n', ""),             # a tab view with a title
            (head + 'item\t900\t1\t1\t"OK"\t0\t0\t10\t10\toffset=3\n', ""),     # offset on a button
            (head + 'item\t900\t1\t1\t"OK"\t0\t-\t10\t10\t-\n', ""),            # half a frame
            (head + 'item\t900\t1\t1\t"ąę"\t0\t0\t10\t10\t-\n', ""),            # no Mac OS Roman
            (head + 'item\t900\t1\t23\t""\t0\t0\t10\t10\t-\n', ""),             # no such type
            (head + 'item\t901\t1\t1\t"OK"\t0\t0\t10\t10\t-\n', ""),            # outside its dialog
            (head, 'frame\t900\t20\t-\n'),                                       # no reason
            (head, 'frame\t901\t20\t-\tgrown\n'),                                # no such dialog
            (head, 'copy\t900\t900\t2\tagain\n'),                                 # a copy over an id
            (head, 'copy\t1507\t901\t2\tjoined\n'),                               # ... of no dialog
            (head, 'copy\t1507\t900\t2\n'),                                        # no reason
            (head, 'title\t901\t"B"\tread\n'),                                     # a title of no dialog
            (head, 'title\t900\t""\tread\n'),                                      # an empty title
            (head, 'title\t900\t"B"\n'),                                            # no reason
            (head, 'item\t900\t4\t1\t"OK"\t0\t0\t10\t10\t-\tno item 4\n')):
        try:
            parse(bad_table, bad_mends)
        except TableError:
            continue
        raise AssertionError(f"accepted: {bad_table!r} {bad_mends!r}")
    print("gen-dialog-definitions self-test passed")


if __name__ == "__main__":
    sys.exit(gentable.main(sys.argv, __doc__, parse, generate, self_test, tables=2))
