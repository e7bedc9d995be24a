#!/usr/bin/env python3
"""Writes the golden file of the account displays' toolbar strips from the design text's tables.

Usage: extract-compte-toolbars.py DESIGN.md OUT.tsv
       extract-compte-toolbars.py --compare GOLDEN.tsv DATA.tsv

A one-off check kept beside the generator, independent of the data file: it
reads the toolbar table of the register, the treasury, the analyses, the
filters, the portfolio and the notes as the text gives them (with what the prose around
each says of targets, broadcasts and resize flags) and writes one row an item
in the data file's form. A cell the text does not give for that row is "*",
which --compare takes as any value; --compare fails when the data file's rows
differ from the golden's otherwise.
"""
import re
import sys

import golden

KINDS = [("segmented control", "segments"), ("period selector", "period"), ("pull-down", "pulldown"), ("on/off", "onoff"), ("push-on/push-off", "onoff"),
         ("currency pop-up", "currency"), ("comparison-lines selector", "lines"), ("period selector", "period"),
         ("period text", "periodtext"), ("image button", "button"), ("pop-up", "popup")]
ANY = "*"


def kind_of(text):
    for start, kind in KINDS:
        if start in text:
            return kind
    raise SystemExit("unknown item kind: " + text)


def quoted(text):
    """The texts between double quotes in a cell."""
    return re.findall(r'"([^"]*)"', text)


def one_quoted(text):
    found = quoted(text)
    return found[0] if found else "-"


def picture(kind, text):
    """The picture of a pull-down or a button; a selector's quoted segments are not one."""
    return one_quoted(text) if kind in ("pulldown", "button", "onoff") else "-"


def number_or_none(text):
    return text if re.fullmatch(r"\d+", text) else "-"


def frame(text):
    """"0, 3, 50, 26" -> its four numbers."""
    return [str(int(v)) for v in text.split(",")]


def rows_after(lines, head):
    return golden.table_after(lines, re.compile(re.escape(head) + "$"))


def register(lines):
    out = []
    for pos, kind, image, tip, menu, command, handlers, place in rows_after(
            lines, "| pos | kind | image | tool tip | pop-up menu | command | handlers | placement |"):
        target = {"display": "display", "list view": "listview"}[handlers.split(",")[0].strip()]
        # The frames of the register's items are those of their kinds, not the rows'.
        out.append(["list", pos, kind_of(kind), one_quoted(image), one_quoted(tip), "-", number_or_none(menu),
                    number_or_none(command), target, ANY, place] + [ANY] * 5)
    return out


def treasury(lines):
    out = []
    places = {"left": "left", "right": "right"}
    for pos, control, content, command, geometry, added in rows_after(
            lines, "| pos | control | content | command | frame (left, top, width, height, flags) | added with |"):
        kind = kind_of(control)
        pictures = quoted(content) if kind == "segments" else [picture(kind, control)]
        tip = re.search(r'tool tip "([^"]*)"', control)
        menu = re.search(r"pop-up menu (\d+)", control)
        # The selectors send their segments' own commands, the period text none.
        commands = [c.strip() for c in command.split(",")] if kind == "segments" else [number_or_none(command)]
        # "Every control sends its command to the display's window owner."
        out.append(["tresor", pos, kind, "|".join(pictures) or "-", tip.group(1) if tip else "-", "-",
                    menu.group(1) if menu else "-", "-" if kind == "period" else "|".join(commands), "display", "-",
                    places[added.split(",")[-1].strip()]] + frame(geometry))
    return out


def filters(lines):
    out = []
    for _order, pane, kind, content, tip, command, geometry, place in rows_after(
            lines, "| order | pane id | kind | icon or content | tool tip | command | "
                   "geometry (left, top, width, height) | place |"):
        kind = kind_of(kind + " " + content if "image button" in kind else kind)
        menu = re.search(r"pop-up menu (\d+)", _order + pane + kind + content)
        menu = menu.group(1) if menu else "-"
        table = one_quoted(content) == "vtb_table_default_presentation.tiff"
        # The sheet pop-up and the five buttons listen to the module; the selectors and the currency do not.
        listens = ANY if table else ("module" if kind in ("popup", "button") else "-")
        out.append(["filtres", pane, kind, picture(kind, content), one_quoted(tip), "-", menu,
                    "-" if kind == "period" else number_or_none(command), "tableview" if table else "module",
                    listens, place.split(",")[0]] + frame(geometry) + ["12"])
    return out


def filters_menu(lines):
    """The sheet pop-up's menu, which the table names in its kind cell."""
    for row in rows_after(lines, "| order | pane id | kind | icon or content | tool tip | command | "
                                 "geometry (left, top, width, height) | place |"):
        found = re.search(r"pop-up menu (\d+)", row[2])
        if found:
            return found.group(1)
    return "-"


def portfolio(lines):
    out = []
    targets = {"module": "module", "table view": "tableview", "": "-"}
    for _order, pane, kind, content, tip, command, sent, geometry, place in rows_after(
            lines, "| order | pane id | kind | icon or content | tool tip | command | sent to | "
                   "geometry (left, top, width, height) | place |"):
        kind = kind_of(kind)
        listens = "module" if "listens to the module" in sent else "-"
        target = targets[sent.replace("(listens to the module)", "").strip()]
        out.append(["portefeuille", pane, kind, picture(kind, content), one_quoted(tip), "-", "-",
                    "-" if kind == "period" else number_or_none(command), target, listens,
                    place.split(",")[0]] + frame(geometry) + ["12"])
    return out


def notes(lines):
    out = []
    for _order, pane, kind, icon, tip, command in rows_after(lines, "| order | pane id | kind | icon | tool tip | "
                                                                    "command |"):
        item = kind_of(kind)
        # Buttons at top 3, 50 x 26, and they alone listen to the module.
        geometry = re.search(r"\(([\d, ]+)\)", kind)
        out.append(["notes", pane, item, one_quoted(icon), one_quoted(tip), one_quoted(kind), "-",
                    number_or_none(command), "module", "module" if item == "button" else "-", "left"] +
                   (frame(geometry.group(1)) if geometry else ["0", "3", "50", "26"]) + ["12"])
    return out


def analyses(lines):
    out = []
    targets = {"the content's command handler": "module", "none": "-"}
    for _order, pane, item, size, sends, command, place in rows_after(
            lines, "| order | pane id | item | size and top | sends to | command | place |"):
        kind = kind_of(item)
        texts = quoted(item) if kind == "button" else []
        width, height, top = re.fullmatch(r"(\d+) × (\d+) at top (\d+)", size).groups()
        target = "tableview" if sends.startswith("the table view's") else targets[sends]
        out.append(["analyse", pane, kind, texts[0] if texts else "-", texts[1] if texts else "-", "-", "-",
                    "-" if kind in ("lines", "period") else number_or_none(command), target, ANY, place,
                    "0", top, width, height, "12"])
    return out


def extract(text):
    lines = text.splitlines()
    rows = register(lines) + treasury(lines) + analyses(lines) + filters(lines) + portfolio(lines) + notes(lines)
    menu = filters_menu(lines)
    for row in rows:
        if row[0] == "filtres" and row[2] == "popup":
            row[6] = menu
    return ["\t".join(row) for row in rows]


def rows_of(text):
    return [line for line in text.splitlines() if line.strip() and not line.startswith("#")]


def compare(golden_rows, data_rows):
    """The data rows, with the golden's "*" cells taken from them, for the shared comparison."""
    matched = []
    for i, line in enumerate(golden_rows):
        if i < len(data_rows):
            gold, data = line.split("\t"), data_rows[i].split("\t")
            if len(gold) == len(data):
                line = "\t".join(d if g == ANY else g for g, d in zip(gold, data))
        matched.append(line)
    return golden.compare(matched, data_rows, "toolbar table")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--compare":
        texts = [open(path, encoding="utf-8").read() for path in sys.argv[2:]]
        sys.exit(compare(rows_of(texts[0]), rows_of(texts[1])))
    sys.exit(golden.main(sys.argv, __doc__, extract, rows_of, "toolbar table", "extract-compte-toolbars.py"))
