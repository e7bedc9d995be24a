#!/usr/bin/env python3
"""Writes the pictures of the displays' strips under the names the program
draws them by: the toolbar strip's background and its "vtb_" icons (the
period arrows, the register's pull-downs, each with its small menu arrow, the
treasury curve's zoom segments, the chart's style segments, the notes' buttons and the web pages'
browser buttons, the portfolio's quotes and layout buttons), the treasury
curve's header panel and rule background, the register's reconciliation-mode and original-columns
buttons, the settings lists' and filters' buttons, the message bar's background and close box, the segment
bar's background and edges, its pushed segment and that segment's arrow, the form views' strips and buttons, the schedule's day-line icons and the print
preview's strip, the summary's lock and the internet reconciliation's search, card and statement buttons. Each is a 32 x 32 PNG (scaled to its rectangle when
drawn) on the toolbar pictures' canvas, but for the summary's two page headers (the
year N or N-1 chosen), drawn at half the size of their 984 x 489 page; the ".tiff" names hold PNG data,
which the picture reader recognises by its content.

Usage: gen-strip-icons.py <output folder>
       gen-strip-icons.py --names      (the file names, for the build)
       gen-strip-icons.py --self-test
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
SIZE = icons.SIZE
WHITE = (255, 255, 255)


def gradient(top, bottom):
    def draw(c):
        for y in range(SIZE):
            t = y / (SIZE - 1)
            c.rect(0, y, SIZE, y + 1, tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return draw


def nav(direction):
    def draw(c):
        s = 1 if direction > 0 else -1
        c.polygon([(16 + 8 * s, 16), (16 - 6 * s, 6), (16 - 6 * s, 26)], INK)
    return draw


# The pull-downs: a picture on the left, the menu's small arrow at the bottom right.
def with_menu_arrow(picture):
    def draw(c):
        picture(c)
        c.polygon([(22, 24), (30, 24), (26, 29)], INK)
    return draw


def magnifier(c):
    c.ring(12, 12, 7, INK, 2.6)
    c.line(17, 17, 22, 22, INK, 3.2)


def colours(c):
    c.disc(8, 10, 5, RED)
    c.disc(17, 10, 5, GREEN)
    c.disc(12, 18, 5, BLUE)


def new_operation(c):
    c.box(3, 5, 21, 21, INK)
    c.rect(7, 10, 17, 11.6, INK)
    c.rect(7, 15, 14, 16.6, INK)
    c.rect(15, 1, 17.4, 11, GREEN)
    c.rect(11, 4.8, 21.4, 7.2, GREEN)


def new_sous_operation(c):
    c.box(3, 3, 19, 13, INK)
    c.box(8, 11, 21, 21, INK)
    c.rect(13, 14, 15.4, 20, GREEN)
    c.rect(11, 15.8, 17.4, 18.2, GREEN)


def small_note(c):
    c.box(4, 3, 18, 21, INK, inside=YELLOW)
    for y in (8, 12, 16):
        c.rect(7, y, 15, y + 1.4, INK)


def enclosure(c):
    c.polyline([(9, 6), (9, 18), (12, 21), (15, 18), (15, 4), (13, 2), (11, 4), (11, 16)], INK, 2.2)


def action(c):
    c.ring(12, 12, 6, INK, 3.0)
    for dx, dy in ((0, -9), (0, 9), (-9, 0), (9, 0)):
        c.disc(12 + dx, 12 + dy, 2.2, INK)


# The treasury curve's zoom segments: arrows towards the middle shrink, away from it widen.
def zoom(vertical, outward):
    def draw(c):
        def point(along, across):
            return (across, along) if vertical else (along, across)
        c.rect(*(point(4, 15) + point(28, 17.4)), INK)
        for end, inward in ((4, 1), (28, -1)):
            tip, base = (end, end + 7 * inward) if outward else (end + 7 * inward, end)
            c.polygon([point(tip, 16), point(base, 10), point(base, 22)], BLUE)
    return draw


# The chart sub-display's style segments.
CHART_POINTS = [(3, 19), (9, 11), (15, 15), (21, 5)]


def chart_lines(c):
    c.polyline(CHART_POINTS, BLUE, 2.2)


def chart_areas(c):
    c.polygon(CHART_POINTS + [(21, 22), (3, 22)], BLUE)


def chart_linked_points(c):
    c.polyline(CHART_POINTS, INK, 1.2)
    for x, y in CHART_POINTS:
        c.disc(x, y, 2.2, BLUE)


def chart_points(c):
    for x, y in CHART_POINTS:
        c.disc(x, y, 2.4, BLUE)


def chart_bars(c):
    for left, top in ((3, 14), (9, 8), (15, 11), (21, 4)):
        c.rect(left, top, left + 4, 22, GREEN)


def chart_pie(c):
    c.disc(12, 12, 9, BLUE)
    c.polygon([(12, 12), (12, 3), (20, 8)], YELLOW)


def plus(c):
    c.rect(10.8, 4, 13.2, 20, GREEN)
    c.rect(4, 10.8, 20, 13.2, GREEN)


def minus(c):
    c.rect(4, 10.8, 20, 13.2, RED)


def label(c):
    c.polygon([(3, 8), (15, 8), (21, 13), (15, 18), (3, 18)], YELLOW)
    c.polyline([(3, 8), (15, 8), (21, 13), (15, 18), (3, 18), (3, 8)], INK, 1.6)
    c.disc(15, 13, 1.6, INK)


def calendar(c):
    c.box(3, 4, 21, 21, INK)
    c.rect(3, 4, 21, 8.5, RED)
    for y in (12, 16):
        for x in (7, 11, 15):
            c.rect(x, y, x + 2.4, y + 2.4, INK)


def clock(c):
    c.ring(12, 12, 9, INK, 2.2)
    c.line(12, 12, 12, 6, INK, 2.2)
    c.line(12, 12, 16, 14, INK, 2.2)


def close_box(c):
    c.disc(16, 16, 14, (90, 96, 106))
    c.line(10, 10, 22, 22, WHITE, 3.4)
    c.line(22, 10, 10, 22, WHITE, 3.4)


# The web pages' strip: reload is a turning arrow, stop a red disc.
def reload_page(c):
    c.ring(16, 16, 10, INK, 2.6)
    c.rect(16, 4, 28, 16, PAPER)
    c.polygon([(14, 1), (22, 6), (14, 11)], INK)


def stop_loading(c):
    c.disc(16, 16, 12, RED)
    c.line(11, 11, 21, 21, WHITE, 3.0)
    c.line(21, 11, 11, 21, WHITE, 3.0)


def save_button(c):
    c.box(8, 8, 24, 24, INK, inside=BLUE)
    c.rect(12, 8, 20, 14, PAPER)


def delete_button(c):
    c.disc(16, 16, 9, (150, 156, 166))
    c.rect(10, 14.8, 22, 17.2, WHITE)


# The portfolio's strip: quotes fetched again (a turning arrow over a
# coin), the table's columns and lines adjusted (a grid).
def update_quotes(c):
    c.disc(16, 18, 8, YELLOW)
    c.ring(16, 18, 8, INK, 1.6)
    c.ring(16, 16, 13, BLUE, 2.2)
    c.rect(16, 1, 30, 14, PAPER)
    c.polygon([(14, 0), (21, 3.5), (14, 7)], BLUE)


def table_layout(c):
    c.box(5, 7, 27, 25, INK, inside=PAPER)
    for x in (12, 19):
        c.rect(x, 7, x + 1.2, 25, INK)
    for y in (13, 19):
        c.rect(5, y, 27, y + 1.2, INK)


# The register's reconciliation mode (a tick), its original columns (a
# header over three columns) and the settings lists' buttons.
def pointer(c):
    c.polyline([(5, 16), (12, 23), (26, 8)], GREEN, 3.6)


def default_columns(c):
    c.box(4, 5, 28, 27, INK, inside=PAPER)
    c.rect(4, 5, 28, 10, BLUE)
    for x in (12, 20):
        c.rect(x, 5, x + 1.2, 27, INK)


def delete_record(c):
    c.line(7, 7, 25, 25, RED, 3.6)
    c.line(25, 7, 7, 25, RED, 3.6)


def edit_record(c):
    c.polygon([(8, 21), (21, 8), (25, 12), (12, 25)], YELLOW)
    c.polyline([(8, 21), (21, 8), (25, 12), (12, 25), (8, 21)], INK, 1.4)
    c.polygon([(8, 21), (12, 25), (5, 28)], INK)


def sort_alpha(c):
    for i, width in enumerate((16, 12, 8, 4)):
        c.rect(4, 6 + 6 * i, 4 + width, 9 + 6 * i, INK)
    c.line(25, 5, 25, 22, BLUE, 2.6)
    c.polygon([(20, 21), (30, 21), (25, 28)], BLUE)


# An e-mail: an envelope with its flap.
def envelope(c):
    c.box(4, 9, 28, 24, INK, inside=PAPER, width=1.4)
    c.polyline([(4, 9), (16, 18), (28, 9)], INK, 1.4)


# Invoices fetched: a sheet under a downward arrow.
def fetch_invoices(c):
    c.box(6, 14, 22, 29, INK, inside=PAPER, width=1.4)
    c.line(24, 3, 24, 14, BLUE, 3.2)
    c.polygon([(24, 20), (18, 12), (30, 12)], BLUE)


# A sheet with its lines: a sales document.
def document(c):
    c.box(8, 4, 24, 28, INK, inside=PAPER, width=1.4)
    for y in (10, 14, 18, 22):
        c.rect(11, y, 21, y + 1.4, INK)


# A client: a head over shoulders.
def client(c):
    c.disc(14, 9, 5, BLUE)
    c.polygon([(4, 26), (8, 17), (20, 17), (24, 26)], BLUE)


# An account file with the plus of an addition.
def add_account(c):
    c.box(4, 6, 22, 26, INK, inside=PAPER, width=1.4)
    for i in range(3):
        c.rect(7, 10 + 4 * i, 19, 11.4 + 4 * i, INK)
    c.rect(22.8, 14, 25.2, 28, GREEN)
    c.rect(17, 19.8, 31, 22.2, GREEN)


# The search criteria: a funnel over a short list.
def detail_selection(c):
    c.polygon([(4, 5), (28, 5), (19, 15), (13, 15)], INK)
    c.rect(13, 15, 19, 24, INK)
    for i in range(3):
        c.rect(22, 18 + 4 * i, 30, 19.6 + 4 * i, BLUE)


# A new window: a framed window with the plus of an addition.
def new_window(c):
    c.box(3, 5, 24, 24, INK, inside=PAPER, width=1.4)
    c.rect(3, 5, 24, 9, BLUE)
    c.rect(23.8, 16, 26.2, 30, GREEN)
    c.rect(18, 21.8, 32, 24.2, GREEN)


def repair(c):
    c.line(9, 23, 20, 12, INK, 4.0)
    c.ring(22, 10, 6, INK, 2.8)
    # The open jaw: the ring's quarter cleared back to the canvas.
    c.rect(22, 2, 30, 10, None)


# A bank statement: a sheet of figures with its total ruled off.
def statement(c):
    c.box(6, 3, 24, 29, INK, inside=PAPER, width=1.4)
    for i in range(4):
        c.rect(10, 8 + 4 * i, 20, 9.6 + 4 * i, INK)
    c.rect(10, 25, 20, 26.6, BLUE)


# The page kept as the bank's: a pin.
def remember_page(c):
    c.disc(16, 11, 7, RED)
    c.line(16, 17, 16, 29, INK, 2.2)


# The identifier typed into the page: a head and shoulders.
def login(c):
    c.disc(16, 10, 6, BLUE)
    c.polygon([(5, 28), (9, 19), (23, 19), (27, 28)], BLUE)


# The selected balance read: a coin.
def balance(c):
    c.disc(16, 16, 12, YELLOW)
    c.ring(16, 16, 12, INK, 1.6)
    c.line(12, 12, 20, 12, INK, 2.0)
    c.line(12, 17, 20, 17, INK, 2.0)


# The page's text larger or smaller: a letter and its sign.
def text_size(larger):
    def draw(c):
        c.polyline([(4, 27), (11, 6), (18, 27)], INK, 2.6)
        c.line(7, 20, 15, 20, INK, 2.2)
        c.rect(20, 14.8, 30, 17.2, GREEN if larger else RED)
        if larger:
            c.rect(23.8, 11, 26.2, 21, GREEN)
    return draw


def vertical_arrow(direction):
    def draw(c):
        s = 1 if direction > 0 else -1
        c.line(16, 16 - 9 * s, 16, 16 + 4 * s, BLUE, 4)
        c.polygon([(16, 16 + 11 * s), (8, 16 + 3 * s), (24, 16 + 3 * s)], BLUE)
    return draw


# The treasury curve's header strip (a sliding panel over its back) and its
# rule's background.
def sliding_panel(c):
    c.rect(0, 0, SIZE, SIZE, (250, 251, 253))
    c.box(0, 0, SIZE, SIZE, (176, 182, 194), inside=(250, 251, 253), width=1.2)


def edge(c):
    c.rect(0, 0, SIZE, SIZE, (150, 156, 166))


# The top-of-view segments: a slate segment, darker when pushed, its two edges and the
# pushed one's arrow; their white titles read on both.
def right_edge(c):
    c.rect(0, 0, SIZE, SIZE, (96, 104, 118))


def pushed_arrow(c):
    c.polygon([(8, 10), (24, 16), (8, 22)], WHITE)


# The schedule's day lines: an income or expense, a balance above or below its
# threshold (a bar crossed by an arrow), an operation past its day.
def amount_sign(positive):
    def draw(c):
        c.ring(16, 16, 12, GREEN if positive else RED, 3.0)
        c.line(10, 16, 22, 16, GREEN if positive else RED, 4.0)
        if positive:
            c.line(16, 10, 16, 22, GREEN, 4.0)
    return draw


def threshold(direction):
    def draw(c):
        colour = GREEN if direction > 0 else RED
        c.line(4, 16, 28, 16, INK, 2.4)
        c.line(16, 16 + 10 * direction, 16, 16 - 6 * direction, colour, 4.0)
        c.polygon([(16, 16 - 13 * direction), (9, 16 - 5 * direction), (23, 16 - 5 * direction)], colour)
    return draw


def overdue(c):
    c.polygon([(16, 3), (30, 28), (2, 28)], YELLOW)
    c.line(16, 11, 16, 20, INK, 3.2)
    c.rect(14, 23, 18, 26, INK)


# The print preview's strip: its page setup, print and settings, then the pages and the zoom.
def page_setup(c):
    icons.page(c, 6, 4, 22, 28)
    c.line(4, 30, 28, 30, BLUE, 2.0)
    c.line(28, 4, 28, 30, BLUE, 2.0)


def settings(c):
    c.ring(16, 16, 8, INK, 3.0)
    for ax, ay, bx, by in ((16, 2, 16, 7), (16, 25, 16, 30), (2, 16, 7, 16), (25, 16, 30, 16)):
        c.line(ax, ay, bx, by, INK, 3.4)


def page_turn(direction, to_end):
    def draw(c):
        s = 1 if direction > 0 else -1
        c.polygon([(16 + 7 * s, 16), (16 - 5 * s, 8), (16 - 5 * s, 24)], BLUE)
        if to_end:
            c.rect(*((24, 7, 26.6, 25) if s > 0 else (5.4, 7, 8, 25)), BLUE)
    return draw


def zoom_page(inward):
    def draw(c):
        c.ring(13, 13, 8, INK, 2.6)
        c.line(19, 19, 27, 27, INK, 3.4)
        c.rect(9, 12, 17, 14.4, INK)
        if inward:
            c.rect(11.8, 9, 14.2, 17, INK)
    return draw


def padlock(c):
    c.ring(16, 13, 8, INK, 3.0)
    c.rect(6, 14, 26, 29, YELLOW)
    c.frame(6, 14, 26, 29, INK, 1.6)
    c.rect(15, 19, 17.4, 25, INK)


# The summary's page headers: the header band with the two year tabs (the chosen one
# white, joined to the page), the months' title row and the frames of the two blocks.
HEADER_WIDTH, HEADER_HEIGHT = 492, 245


# The reconciliation's search for the bank line's operation: a magnifier, with an arrow for the next one
# and struck through for a line not to reconcile.
def search_first(c):
    c.ring(13, 13, 8, INK, 2.6)
    c.line(19, 19, 27, 27, INK, 3.2)


def search_next(c):
    search_first(c)
    c.polygon([(22, 4), (30, 9), (22, 14)], GREEN)


def search_none(c):
    search_first(c)
    c.line(5, 27, 27, 5, RED, 2.6)


# A payment card, with its outstanding looked at or ticked off.
def card(c):
    c.box(3, 8, 29, 25, INK, inside=BLUE, width=1.4)
    c.rect(3, 12, 29, 15, INK)


def card_consulted(c):
    card(c)
    c.rect(7, 19, 18, 20.6, PAPER)


def card_pointed(c):
    card(c)
    c.polyline([(15, 19), (19, 24), (28, 12)], GREEN, 2.8)


# The statement file read: a sheet and an arrow coming down into it.
def statement_download(c):
    statement(c)
    c.line(25, 2, 25, 14, GREEN, 2.6)
    c.polygon([(20, 11), (30, 11), (25, 17)], GREEN)


def summary_header(year_n):
    w, h = HEADER_WIDTH, HEADER_HEIGHT
    px = [[WHITE] * w for _ in range(h)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0 // 2), min(h, y1 // 2)):
            row = px[y]
            for x in range(max(0, x0 // 2), min(w, x1 // 2)):
                row[x] = colour

    def frame(x0, y0, x1, y1, colour):
        fill(x0, y0, x1, y0 + 2, colour)
        fill(x0, y1 - 2, x1, y1, colour)
        fill(x0, y0, x0 + 2, y1, colour)
        fill(x1 - 2, y0, x1, y1, colour)

    for y in range(0, 78, 2):
        t = y / 77
        fill(0, y, 984, y + 2, tuple(int(a + (b - a) * t) for a, b in zip((236, 240, 246), (206, 216, 230))))
    chosen, other = ((765, 865), (865, 965)) if year_n else ((865, 965), (765, 865))
    fill(other[0], 24, other[1], 78, (196, 206, 220))
    frame(other[0], 24, other[1], 80, (150, 162, 180))
    fill(chosen[0], 18, chosen[1], 80, WHITE)
    frame(chosen[0], 18, chosen[1], 80, (120, 134, 156))
    fill(chosen[0] + 2, 76, chosen[1] - 2, 80, WHITE)
    fill(0, 78, 984, 80, (120, 134, 156))
    fill(chosen[0] + 2, 78, chosen[1] - 2, 80, WHITE)
    fill(34, 80, 68, 104, (232, 236, 244))
    fill(146, 82, 960, 106, (240, 243, 248))
    for top in (136, 192):
        fill(30, top, 960, top + 28, (247, 249, 252))
    frame(30, 286, 462, 452, (214, 220, 230))
    frame(526, 286, 960, 452, (214, 220, 230))
    rows = b"".join(b"\0" + bytes(v for colour in row for v in (*colour, 255)) for row in px)
    return icons.PNG(w, h, rows)


# The budget's copy buttons: an amount's arrow to the next or previous month, or up to the line's end.
def budget_copy(direction, to_end):
    def draw(c):
        s = 1 if direction > 0 else -1
        c.rect(16 - 10 * s - 1.2, 8, 16 - 10 * s + 1.2, 24, INK)
        c.rect(10, 14.8, 22, 17.2, BLUE)
        c.polygon([(16 + 8 * s, 16), (16 + 2 * s, 10), (16 + 2 * s, 22)], BLUE)
        if to_end:
            c.rect(16 + 10 * s - 1.2, 8, 16 + 10 * s + 1.2, 24, INK)
    return draw


def small_note_remove(c):
    small_note(c)
    c.line(14, 14, 22, 22, RED, 2.6)
    c.line(22, 14, 14, 22, RED, 2.6)


# The formula bar: the functions, applying and cancelling.
def formula_functions(c):
    c.polyline([(17, 5), (13, 5), (11, 9), (9, 22), (7, 25)], INK, 2.2)
    c.rect(7, 12, 15, 14.2, INK)
    c.line(16, 14, 24, 24, BLUE, 2.2)
    c.line(24, 14, 16, 24, BLUE, 2.2)


def formula_ok(c):
    c.polyline([(6, 16), (12, 22), (24, 8)], GREEN, 3.2)


def formula_cancel(c):
    c.line(8, 8, 22, 22, RED, 3.2)
    c.line(22, 8, 8, 22, RED, 3.2)


PICTURES = {
    "viewtoolbar_background.png": gradient((236, 238, 242), (212, 216, 224)),
    "vtb_nav_previous.png": nav(-1),
    "vtb_nav_next.png": nav(1),
    "vtb_montrer_arrow.tiff": with_menu_arrow(magnifier),
    "vtb_colors_arrow.tiff": with_menu_arrow(colours),
    "vtb_newOp_arrow.tiff": with_menu_arrow(new_operation),
    "vtb_newSousOp_arrow.tiff": with_menu_arrow(new_sous_operation),
    "vtb_smallNote_arrow.tiff": with_menu_arrow(small_note),
    "vtb_enclosure_arrow.tiff": with_menu_arrow(enclosure),
    "vtb_action_arrow.tiff": with_menu_arrow(action),
    "vtb_zoom_hor_down.png": zoom(False, False),
    "vtb_zoom_hor_up.png": zoom(False, True),
    "vtb_zoom_vert_down.png": zoom(True, False),
    "vtb_zoom_vert_up.png": zoom(True, True),
    "vtb_graph_lines.tiff": chart_lines,
    "vtb_graph_aires.tiff": chart_areas,
    "vtb_graph_pointslies.tiff": chart_linked_points,
    "vtb_graph_points.tiff": chart_points,
    "vtb_graph_histo.tiff": chart_bars,
    "vtb_graph_secteurs.tiff": chart_pie,
    "vtb_add.tiff": plus,
    "vtb_remove.tiff": minus,
    "vtb_label.tiff": label,
    "vtb_calendar.tiff": calendar,
    "vtb_clock.tiff": clock,
    "vtb_update_devises.tiff": update_quotes,
    "vtb_table_default_presentation.tiff": table_layout,
    "vtb_pointer.tiff": pointer,
    "vtb_list_default_columns.tiff": default_columns,
    "vtb_delete.tiff": delete_record,
    "vtb_edit.tiff": edit_record,
    "vtb_sort_alpha.tiff": sort_alpha,
    "vtb_mail.tiff": envelope,
    "vtb_repair.tiff": repair,
    "vtb_rudavar_add.tiff": add_account,
    "vtb_sort_arrow.tiff": with_menu_arrow(sort_alpha),
    "vtb_nelvo.tiff": fetch_invoices,
    "vtb_newFacture.tiff": icons.invoice,
    "vtb_document.tiff": document,
    "vtb_factures_client.tiff": with_menu_arrow(client),
    "vtb_detail_selection.tiff": detail_selection,
    "vtb_detail_newWindow.png": new_window,
    "vtb_arrow_up.tiff": vertical_arrow(-1),
    "vtb_arrow_down.tiff": vertical_arrow(1),
    "message_bkg.png": gradient((92, 110, 140), (62, 78, 104)),
    "message_close_box.png": close_box,
    "topOfViewSegmentedControl_back.png": gradient((148, 158, 176), (116, 126, 144)),
    "topOfViewSegmentedControl_left.png": edge,
    "topOfViewSegmentedControl_right.png": right_edge,
    "topOfViewSegmentedControl_pushed.png": gradient((58, 84, 128), (34, 56, 96)),
    "topOfViewSegmentedControl_pushedarrow.png": pushed_arrow,
    "vtb_web_home.tiff": icons.home,
    "vtb_web_reload.tiff": reload_page,
    "vtb_web_stop.tiff": stop_loading,
    "vtb_web_browser.tiff": icons.web,
    "vtb_releve_arrow.tiff": with_menu_arrow(statement),
    "vtb_remember.tiff": remember_page,
    "vtb_search.tiff": search_first,
    "vtb_search_next.tiff": search_next,
    "vtb_search_no.tiff": search_none,
    "vtb_consultation_encours.tiff": card_consulted,
    "vtb_pointage_encours.tiff": card_pointed,
    "vtb_download_releve.tiff": statement_download,
    "vtb_web_login.tiff": login,
    "vtb_web_solde.tiff": balance,
    "vtb_web_increase.tiff": text_size(True),
    "vtb_web_decrease.tiff": text_size(False),
    "slidingPanel_back.png": gradient((222, 226, 232), (200, 205, 214)),
    "slidingPanel.png": sliding_panel,
    "picture_treso_rule_bkg.tiff": gradient((244, 246, 250), (226, 230, 238)),
    "formView_header.png": gradient((240, 242, 246), (218, 222, 230)),
    "formView_header_data.png": gradient((224, 228, 236), (196, 202, 214)),
    "formView_result.png": gradient((88, 120, 168), (52, 82, 128)),
    "header_button_save.png": save_button,
    "header_button_delete.png": delete_button,
    "icon_echeancier_montantPos.tiff": amount_sign(True),
    "icon_echeancier_montantNeg.tiff": amount_sign(False),
    "icon_echeancier_seilPos.tiff": threshold(1),
    "icon_echeancier_seilNeg.tiff": threshold(-1),
    "icon_echeancier_alert.tiff": overdue,
    "vtb_pagesetup.tiff": page_setup,
    "vtb_print.tiff": icons.printer,
    "vtb_settings.tiff": settings,
    "vtb_page_first.tiff": page_turn(-1, True),
    "vtb_page_previous.tiff": page_turn(-1, False),
    "vtb_page_next.tiff": page_turn(1, False),
    "vtb_page_last.tiff": page_turn(1, True),
    "vtb_zoom_in.tiff": zoom_page(True),
    "vtb_zoom_out.tiff": zoom_page(False),
    "smallpicture_lock.tiff": padlock,
    "vtb_budget_copy_maxleft.tiff": budget_copy(-1, True),
    "vtb_budget_copy_left.tiff": budget_copy(-1, False),
    "vtb_budget_copy_right.tiff": budget_copy(1, False),
    "vtb_budget_copy_maxright.tiff": budget_copy(1, True),
    "vtb_smallNote.tiff": small_note,
    "vtb_smallNote_remove.tiff": small_note_remove,
    "vtb_formula_fx.tiff": formula_functions,
    "vtb_formula_ok.tiff": formula_ok,
    "vtb_formula_cancel.tiff": formula_cancel,
}

# Pictures of their own size: name -> PNG maker.
LARGE_PICTURES = {
    "ent_synthese_N.png": lambda: summary_header(True),
    "ent_synthese_N_1.png": lambda: summary_header(False),
}


def draw(name):
    canvas = Canvas()
    PICTURES[name](canvas)
    return canvas.png()


def self_test():
    pictures = {name: draw(name) for name in PICTURES}
    icons.check_pictures(pictures)
    large = {name: make() for name, make in LARGE_PICTURES.items()}
    for name, data in large.items():
        assert data.startswith(b"\x89PNG\r\n\x1a\n"), name
        assert icons.struct.unpack(">II", data[16:24]) == (HEADER_WIDTH, HEADER_HEIGHT), name
    pictures.update(large)
    assert len(set(pictures.values())) == len(pictures), "two pictures alike"
    assert all(name.startswith(("vtb_", "topOfViewSegmentedControl_")) for name in PICTURES
               if "arrow" in name or "nav" in name)
    print("ok: %d pictures" % len(pictures))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return
    # The build registers the pictures among the resources under these names.
    if argv[1:] == ["--names"]:
        print(";".join(list(PICTURES) + list(LARGE_PICTURES)))
        return
    pictures = {name: draw(name) for name in PICTURES}
    pictures.update({name: make() for name, make in LARGE_PICTURES.items()})
    icons.write_pictures(argv[1], pictures)


if __name__ == "__main__":
    main(sys.argv)
