#!/usr/bin/env python3
"""Writes the lists' and sliding panels' pictures under the names the program
draws them by: the note, enclosure and document-file marks of the column
titles and of the lines, the three settlement marks of the sales documents
(settled, unpaid, partly paid), the three state marks drawn over their
coloured disc, the list set-up
button, the group rows' band (left end, middle, right end, dark and light)
with its open and closed disclosure, and the sliding panels' background and
nine-part box. Each is a
32 x 32 PNG (scaled to its rectangle when drawn), drawn from a few shapes on
the toolbar pictures' canvas; the ".tiff" names hold PNG data, which the
picture reader recognises by its content.

Usage: gen-list-pictures.py <output folder>
       gen-list-pictures.py --self-test
"""
import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "toolbar_icons", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-toolbar-icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)

Canvas, INK, PAPER, YELLOW = icons.Canvas, icons.INK, icons.PAPER, icons.YELLOW
GREEN, RED = icons.GREEN, icons.RED
SIZE = icons.SIZE
WHITE = (255, 255, 255)
EDGE = (178, 184, 194)
BACK_TOP, BACK_BOTTOM = (214, 220, 228), (190, 198, 210)


def note(c, colour=INK):
    c.box(7, 4, 25, 28, colour, inside=YELLOW)
    for y in (11, 16, 21):
        c.rect(11, y, 21, y + 1.6, colour)


def clip(c, colour=INK):
    # A paper clip: two nested loops open at the top.
    c.polyline([(12, 8), (12, 24), (16, 28), (20, 24), (20, 6), (17, 3), (14, 6), (14, 22)], colour, 2.4)


def document(c, colour=INK):
    # A page with its corner turned down and three lines of text, drawn bold
    # enough to read at the height of a line.
    c.polygon([(6, 2), (19, 2), (26, 9), (26, 30), (6, 30)], colour)
    c.polygon([(8.8, 4.8), (17.4, 4.8), (17.4, 10.6), (23.2, 10.6), (23.2, 27.2), (8.8, 27.2)], PAPER)
    c.polygon([(19, 2), (26, 9), (19, 9)], colour)
    for y in (14, 19, 24):
        c.rect(11, y, 21, y + 2.4, colour)


# The settlement of an invoice: a green disc with its tick when settled, a red
# disc with a bar when nothing is paid, a disc half filled when partly paid.
def settled(c):
    c.disc(16, 16, 12, GREEN)
    c.polyline([(10, 16.5), (14.5, 21), (22, 11)], WHITE, 3.4)


def unpaid(c):
    c.disc(16, 16, 12, RED)
    c.rect(10, 14.5, 22, 17.5, WHITE)


def partly_paid(c):
    c.ring(16, 16, 12, YELLOW, 2.6)
    c.fill(lambda x, y: x <= 16 and (x - 16) ** 2 + (y - 16) ** 2 <= 12 * 12, YELLOW, (4, 4, 16, 28))


def planned(c):
    c.ring(16, 16, 9, WHITE, 3.0)


def committed(c):
    c.disc(16, 16, 6, WHITE)


def cleared(c):
    c.polyline([(8, 16), (14, 22), (25, 9)], WHITE, 4.0)


def check_mark(c):
    c.polyline([(7, 17), (13, 24), (25, 8)], INK, 3.6)


def padlock(c):
    c.ring(16, 13, 6, INK, 2.6)
    c.rect(8, 14, 24, 27, YELLOW)
    c.frame(8, 14, 24, 27, INK, 1.6)
    c.disc(16, 20, 2, INK)


def display(c):
    c.box(4, 6, 28, 26, INK)
    c.rect(4, 6, 28, 11, INK)
    for x in (12, 20):
        c.rect(x, 11, x + 1.4, 26, INK)


def back(c):
    for y in range(SIZE):
        t = y / (SIZE - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(BACK_TOP, BACK_BOTTOM))
        c.rect(0, y, SIZE, y + 1, colour)


# The band of a group row: a vertical shade, its ends rounded.
GROUP_DARK = ((150, 162, 180), (118, 130, 150))
GROUP_LIGHT = ((222, 228, 236), (198, 206, 218))


def group_band(shades, end=None):
    top, bottom = shades

    def draw(c):
        for y in range(SIZE):
            t = y / (SIZE - 1)
            colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            if end == "left":
                c.rect(8, y, SIZE, y + 1, colour)
            elif end == "right":
                c.rect(0, y, SIZE - 8, y + 1, colour)
            else:
                c.rect(0, y, SIZE, y + 1, colour)
        middle = tuple((a + b) // 2 for a, b in zip(top, bottom))
        if end == "left":
            c.disc(8, 8, 8, top)
            c.disc(8, SIZE - 8, 8, bottom)
            c.rect(0, 8, 8, SIZE - 8, middle)
        elif end == "right":
            c.disc(SIZE - 8, 8, 8, top)
            c.disc(SIZE - 8, SIZE - 8, 8, bottom)
            c.rect(SIZE - 8, 8, SIZE, SIZE - 8, middle)
    return draw


def disclosure_open(c):
    c.polygon([(9, 12), (23, 12), (16, 22)], WHITE)


def disclosure_closed(c):
    c.polygon([(12, 9), (22, 16), (12, 23)], WHITE)


# The nine parts of the panel box: white inside a light edge, round corners.
def corner(cx, cy):
    def draw(c):
        c.disc(cx, cy, SIZE - 1, EDGE)
        c.disc(cx, cy, SIZE - 4, PAPER)
    return draw


def edge(x0, y0, x1, y1):
    def draw(c):
        c.rect(0, 0, SIZE, SIZE, PAPER)
        c.rect(x0, y0, x1, y1, EDGE)
    return draw


PICTURES = {
    "header_note.tiff": note,
    "header_pj.tiff": clip,
    "header_doc.tiff": document,
    "smallpicture_note.tiff": note,
    "smallpicture_pj.tiff": clip,
    "smallpicture_doc.tiff": document,
    "smallpicture_solde.tiff": settled,
    "smallpicture_passolde.tiff": unpaid,
    "smallpicture_acompte.tiff": partly_paid,
    "smallpicture_prevu.tiff": planned,
    "smallpicture_engage.tiff": committed,
    "smallpicture_pointe.tiff": cleared,
    "smallpicture_coche.tiff": check_mark,
    "smallpicture_lock.tiff": padlock,
    "list_display.tiff": display,
    "list_group_bkg_dark_left.tiff": group_band(GROUP_DARK, "left"),
    "list_group_bkg_dark_center.tiff": group_band(GROUP_DARK),
    "list_group_bkg_dark_right.tiff": group_band(GROUP_DARK, "right"),
    "list_group_bkg_light_left.tiff": group_band(GROUP_LIGHT, "left"),
    "list_group_bkg_light_center.tiff": group_band(GROUP_LIGHT),
    "list_group_bkg_light_right.tiff": group_band(GROUP_LIGHT, "right"),
    "list_group_disclosure_open.tiff": disclosure_open,
    "list_group_disclosure_closed.tiff": disclosure_closed,
    "slidingPanel_back.png": back,
    "slidingPanel_tl.png": corner(SIZE, SIZE),
    "slidingPanel_tr.png": corner(0, SIZE),
    "slidingPanel_bl.png": corner(SIZE, 0),
    "slidingPanel_br.png": corner(0, 0),
    "slidingPanel_t.png": edge(0, 0, SIZE, 3),
    "slidingPanel_b.png": edge(0, SIZE - 3, SIZE, SIZE),
    "slidingPanel_l.png": edge(0, 0, 3, SIZE),
    "slidingPanel_r.png": edge(SIZE - 3, 0, SIZE, SIZE),
    "slidingPanel_c.png": lambda c: c.rect(0, 0, SIZE, SIZE, PAPER),
}


def draw(name):
    canvas = Canvas()
    PICTURES[name](canvas)
    return canvas.png()


def self_test():
    pictures = {name: draw(name) for name in PICTURES}
    icons.check_pictures(pictures)
    # The marks differ from one another; a line's note and its title's are alike.
    marks = [pictures["smallpicture_" + n + ".tiff"]
             for n in ("note", "pj", "doc", "solde", "passolde", "acompte", "prevu", "engage", "pointe")]
    assert len(set(marks)) == len(marks)
    assert pictures["smallpicture_note.tiff"] == pictures["header_note.tiff"]
    assert pictures["smallpicture_doc.tiff"] == pictures["header_doc.tiff"]
    bands = [pictures["list_group_bkg_%s_%s.tiff" % (t, e)] for t in ("dark", "light")
             for e in ("left", "center", "right")]
    assert len(set(bands)) == len(bands)
    assert pictures["list_group_disclosure_open.tiff"] != pictures["list_group_disclosure_closed.tiff"]
    print("ok: %d pictures" % len(pictures))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return
    icons.write_pictures(argv[1], {name: draw(name) for name in PICTURES})


if __name__ == "__main__":
    main(sys.argv)
