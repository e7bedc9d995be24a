#!/usr/bin/env python3
"""Writes the sidebar's pictures under the names its rows draw them by: the
documents pane's group, account, web, help and editions rows, and the displays
pane's lists, treasury curve, statements, filters, notes, detail, portfolio,
schedule, settings and shop rows. Each is a 32 x 32 PNG (scaled to the row's
picture size when drawn) on the toolbar pictures' canvas.

Usage: gen-sidebar-pictures.py <output folder>
       gen-sidebar-pictures.py --names      (the file names, for the build)
       gen-sidebar-pictures.py --self-test
"""
import importlib.util
import os
import sys

_spec = importlib.util.spec_from_file_location(
    "toolbar_icons", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-toolbar-icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)

Canvas, INK, PAPER, YELLOW, BLUE, GREEN, RED = (icons.Canvas, icons.INK, icons.PAPER, icons.YELLOW, icons.BLUE,
                                                icons.GREEN, icons.RED)


def lines(c, x0, x1, ys, colour=INK):
    for y in ys:
        c.rect(x0, y, x1, y + 1.6, colour)


def groupe(c):
    # Three account books stacked.
    for i, colour in enumerate((GREEN, BLUE, YELLOW)):
        c.box(5 + 3 * i, 4 + 4 * i, 21 + 3 * i, 18 + 4 * i, INK, colour)


def compte(c):
    c.box(6, 4, 26, 28, INK, BLUE)
    c.rect(10, 8, 22, 13, PAPER)


def liste_op(c):
    c.box(5, 4, 27, 28, INK)
    lines(c, 9, 23, (9, 14, 19, 24))


def tresorerie(c):
    c.line(5, 4, 5, 27, INK, 2)
    c.line(5, 27, 29, 27, INK, 2)
    c.polyline([(7, 20), (12, 12), (18, 17), (27, 7)], GREEN, 2.6)


def releve_internet(c):
    icons.web(c)
    c.box(15, 15, 29, 29, INK)
    lines(c, 18, 26, (19, 23))


def releves(c):
    c.box(9, 3, 27, 23, INK)
    c.box(5, 8, 23, 29, INK)
    lines(c, 8, 20, (13, 18, 23))


def filtres(c):
    c.polygon([(4, 5), (28, 5), (19, 16), (19, 27), (13, 24), (13, 16)], BLUE)


def notes(c):
    c.box(7, 4, 25, 28, INK, YELLOW)
    lines(c, 11, 21, (11, 16, 21))


def detail(c):
    c.box(4, 5, 22, 27, INK)
    lines(c, 7, 19, (10, 15, 20))
    c.ring(21, 19, 6, INK, 2.4)
    c.line(25, 23, 29, 28, INK, 3)


def portefeuille(c):
    c.box(4, 10, 28, 27, INK, (150, 100, 60))
    c.frame(11, 5, 21, 10, INK)
    c.rect(4, 16, 28, 17.6, INK)


def echeancier(c):
    c.box(4, 6, 28, 28, INK)
    c.rect(4, 6, 28, 11, RED)
    for row in range(3):
        for col in range(4):
            c.rect(7 + col * 5.5, 14 + row * 4.5, 10 + col * 5.5, 16.5 + row * 4.5, INK)


def resources(c):
    # A list with a coloured mark on each line.
    c.box(4, 4, 28, 28, INK)
    for y, colour in ((8, RED), (14, GREEN), (20, BLUE)):
        c.disc(9, y + 1, 2.2, colour)
        c.rect(13, y, 24, y + 1.8, INK)


def nelvo(c):
    # A shop's basket.
    c.polygon([(4, 11), (28, 11), (24, 26), (8, 26)], GREEN)
    c.polyline([(10, 11), (14, 4), (18, 4), (22, 11)], INK, 2)


def edition(c):
    c.box(6, 3, 26, 29, INK)
    c.rect(6, 3, 26, 9, RED)
    lines(c, 10, 22, (13, 18, 23))


# The pictures by their file names; rows name them in app/QLMMainWindowDocumentsView.cpp.
PICTURES = {
    "docView_groupe.png": groupe,
    "docView_compte.png": compte,
    "docView_aide.png": icons.help_,
    "docView_edition.png": edition,
    "displayView_web.png": icons.web,
    "displayView_liste_op.png": liste_op,
    "displayView_tresorerie.png": tresorerie,
    "displayView_releveInternet.png": releve_internet,
    "displayView_releves.png": releves,
    "displayView_filtres.png": filtres,
    "displayView_notes.png": notes,
    "displayView_detail.png": detail,
    "displayView_portefeuille.png": portefeuille,
    "displayView_echeancier.png": echeancier,
    "displayView_resources.png": resources,
    "displayView_nelvo.png": nelvo,
}


def draw(name):
    canvas = Canvas()
    PICTURES[name](canvas)
    return canvas.png()


def self_test():
    pictures = {name: draw(name) for name in PICTURES}
    icons.check_pictures(pictures)
    # Each row kind has a picture of its own.
    assert len(set(pictures.values())) == len(pictures)
    print("ok: %d pictures" % len(pictures))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return
    if argv[1:] == ["--names"]:
        print(";".join(PICTURES))
        return
    icons.write_pictures(argv[1], {name: draw(name) for name in PICTURES})


if __name__ == "__main__":
    main(sys.argv)
