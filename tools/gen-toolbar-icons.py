#!/usr/bin/env python3
"""Writes the main window's toolbar pictures: one 32 x 32 PNG a picture name
of the toolbar ("home.tiff" becomes home.png), drawn here from a few shapes
so that the program needs no icon theme and no drawn artwork.

Usage: gen-toolbar-icons.py <output folder>
       gen-toolbar-icons.py --self-test
"""
import math
import os
import struct
import sys
import zlib

SIZE = 32
SCALE = 4  # supersampling for smooth edges

INK = (70, 76, 86)
BLUE = (52, 120, 210)
GREEN = (60, 150, 90)
RED = (200, 70, 60)
PAPER = (250, 250, 252)
YELLOW = (230, 180, 60)


class Canvas:
    def __init__(self):
        n = SIZE * SCALE
        self.n = n
        self.px = [[None] * n for _ in range(n)]

    def _plot(self, x, y, colour):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y][x] = colour

    def fill(self, inside, colour, box=(0, 0, SIZE, SIZE)):
        """Fills every sample whose centre (in picture units) is inside."""
        x0, y0, x1, y1 = (max(0, int(v * SCALE)) for v in box)
        for sy in range(y0, min(self.n, y1 + 1)):
            for sx in range(x0, min(self.n, x1 + 1)):
                if inside((sx + 0.5) / SCALE, (sy + 0.5) / SCALE):
                    self._plot(sx, sy, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, colour, width=1.6):
        self.rect(x0, y0, x1, y0 + width, colour)
        self.rect(x0, y1 - width, x1, y1, colour)
        self.rect(x0, y0, x0 + width, y1, colour)
        self.rect(x1 - width, y0, x1, y1, colour)

    def box(self, x0, y0, x1, y1, colour, inside=PAPER, width=1.6):
        self.rect(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, colour, width)

    def line(self, ax, ay, bx, by, colour, width=2.0):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy or 1e-9
        half = width / 2

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx - x, ay + t * dy - y
            return px * px + py * py <= half * half

        box = (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)
        self.fill(inside, colour, box)

    def polyline(self, points, colour, width=2.0):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], colour, width)

    def disc(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, colour, width=2.0):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                  (cx - r, cy - r, cx + r, cy + r))

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def png(self):
        rows = bytearray()
        for y in range(SIZE):
            rows.append(0)
            for x in range(SIZE):
                r = g = b = a = 0
                for sy in range(y * SCALE, (y + 1) * SCALE):
                    for sx in range(x * SCALE, (x + 1) * SCALE):
                        c = self.px[sy][sx]
                        if c is not None:
                            r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
                if a:
                    rows += bytes((r // a, g // a, b // a, 255 * a // (SCALE * SCALE)))
                else:
                    rows += b"\x00\x00\x00\x00"
        return PNG(SIZE, SIZE, bytes(rows))


def PNG(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def page(c, x0=8, y0=4, x1=24, y1=28):
    c.box(x0, y0, x1, y1, INK)


def window(c, x0=4, y0=6, x1=28, y1=26):
    c.box(x0, y0, x1, y1, INK)
    c.rect(x0, y0, x1, y0 + 4, BLUE)


def arrow(c, direction):
    s = 1 if direction > 0 else -1
    c.line(16 - 9 * s, 16, 16 + 6 * s, 16, BLUE, 4)
    c.polygon([(16 + 11 * s, 16), (16 + 3 * s, 8), (16 + 3 * s, 24)], BLUE)


def home(c):
    c.polygon([(16, 4), (3, 16), (29, 16)], RED)
    c.box(7, 15, 25, 28, INK)
    c.rect(14, 20, 18, 28, INK)


def new_window(c):
    window(c, 3, 4, 22, 20)
    window(c, 10, 11, 29, 27)


def frame_left(c):
    window(c)
    c.rect(4, 10, 12, 26, (200, 214, 232))
    c.line(12, 10, 12, 26, INK, 1.6)


def frame_noleft(c):
    window(c)
    c.rect(5.6, 11.6, 26.4, 24.4, (200, 214, 232))


def frame_one(c):
    window(c)


def frame_two(c):
    window(c)
    c.line(4, 18, 28, 18, INK, 1.6)


def printer(c):
    c.box(9, 3, 23, 13, INK)
    c.box(4, 12, 28, 23, INK, (200, 204, 212))
    c.box(9, 19, 23, 29, INK)
    c.line(12, 23, 20, 23, INK, 1.2)
    c.line(12, 26, 20, 26, INK, 1.2)


def preview(c):
    page(c, 5, 3, 21, 27)
    c.ring(19, 18, 7, BLUE, 2.4)
    c.line(24, 23, 29, 28, INK, 3)


def cut(c):
    c.line(10, 4, 20, 20, INK, 2.2)
    c.line(22, 4, 12, 20, INK, 2.2)
    c.ring(9, 24, 4.5, RED, 2.2)
    c.ring(23, 24, 4.5, RED, 2.2)


def copy(c):
    page(c, 4, 3, 19, 22)
    page(c, 12, 10, 27, 29)
    for y in (16, 20, 24):
        c.line(15, y, 24, y, INK, 1.2)


def paste(c):
    c.box(5, 6, 25, 29, INK, YELLOW)
    c.rect(11, 3, 19, 9, INK)
    page(c, 13, 13, 28, 30)


def delete(c):
    c.line(8, 8, 24, 24, RED, 4)
    c.line(24, 8, 8, 24, RED, 4)


def folder(c):
    c.polygon([(3, 8), (12, 8), (14, 11), (29, 11), (29, 27), (3, 27)], YELLOW)
    c.polyline([(3, 8), (12, 8), (14, 11), (29, 11), (29, 27), (3, 27), (3, 8)], INK, 1.6)
    c.line(3, 14, 29, 14, INK, 1.2)


def open_compte(c):
    page(c, 6, 3, 26, 29)
    for y in (10, 15, 20, 25):
        c.line(9, y, 23, y, INK, 1.2)
    c.rect(18, 8, 23, 27, (200, 230, 205))
    c.line(18, 8, 18, 27, GREEN, 1.2)


def invoice(c):
    page(c, 6, 3, 24, 29)
    for y in (9, 13, 17):
        c.line(9, y, 21, y, INK, 1.2)
    c.line(27, 8, 15, 24, BLUE, 3)
    c.polygon([(15, 24), (13, 28), (17, 26)], INK)


def list_(c):
    for y in (8, 16, 24):
        c.disc(7, y, 2.2, BLUE)
        c.line(12, y, 27, y, INK, 2.2)


def web(c):
    c.ring(16, 16, 12, BLUE, 2)
    c.line(4, 16, 28, 16, BLUE, 1.4)
    c.line(16, 4, 16, 28, BLUE, 1.4)
    c.fill(lambda x, y: 25 <= ((x - 16) * 2.2) ** 2 + (y - 16) ** 2 <= 144 and
           ((x - 16) * 2.2) ** 2 + (y - 16) ** 2 >= 121, BLUE)
    c.line(7, 9, 25, 9, BLUE, 1.2)
    c.line(7, 23, 25, 23, BLUE, 1.2)


def chart(c):
    c.line(5, 4, 5, 27, INK, 2)
    c.line(5, 27, 29, 27, INK, 2)
    c.polyline([(7, 22), (13, 15), (18, 19), (27, 7)], GREEN, 2.6)


def synchro(c):
    c.fill(lambda x, y: 64 <= (x - 16) ** 2 + (y - 16) ** 2 <= 121 and not (y < 16 and x > 16 and x - 16 < 16 - y + 6)
           and not (y > 16 and x < 16 and 16 - x < y - 16 + 6), BLUE)
    c.polygon([(20, 3), (29, 7), (21, 13)], BLUE)
    c.polygon([(12, 29), (3, 25), (11, 19)], BLUE)


def calculator(c):
    c.box(6, 3, 26, 29, INK, (220, 222, 228))
    c.box(9, 6, 23, 12, INK, (210, 235, 210), 1.2)
    for row in range(3):
        for col in range(3):
            x = 10 + col * 5
            y = 15 + row * 4.5
            c.rect(x, y, x + 3, y + 2.8, INK)


def help_(c):
    c.disc(16, 16, 13, BLUE)
    c.fill(lambda x, y: 12 <= (x - 16) ** 2 + (y - 12) ** 2 <= 30 and not (x < 16 and y > 12), PAPER, (8, 4, 24, 20))
    c.line(16, 17, 16, 20, PAPER, 3)
    c.disc(16, 24.5, 2, PAPER)


# The toolbar's picture names (without their extension) and their drawings.
ICONS = {
    "home": home,
    "tb_nav_previous": lambda c: arrow(c, -1),
    "tb_nav_next": lambda c: arrow(c, 1),
    "app": new_window,
    "tb_frame_left": frame_left,
    "tb_frame_noleft": frame_noleft,
    "tb_frame_one": frame_one,
    "tb_frame_two": frame_two,
    "print": printer,
    "print_preview": preview,
    "cut": cut,
    "copy": copy,
    "paste": paste,
    "delete": delete,
    "tb_open_groupe": folder,
    "tb_open_compte": open_compte,
    "file_edit": invoice,
    "app_options": list_,
    "web": web,
    "app_chart": chart,
    "synchro": synchro,
    "calculator": calculator,
    "help": help_,
}


def draw(name):
    canvas = Canvas()
    ICONS[name](canvas)
    return canvas.png()


def check_pictures(pictures):
    """Every picture (name -> PNG bytes) a SIZE x SIZE PNG, none blank."""
    blank = Canvas().png()
    for name, data in pictures.items():
        assert data.startswith(b"\x89PNG\r\n\x1a\n"), name
        assert struct.unpack(">II", data[16:24]) == (SIZE, SIZE), name
        assert data != blank, name


def write_pictures(folder, pictures):
    """Writes each picture (file name -> PNG bytes) into the folder."""
    os.makedirs(folder, exist_ok=True)
    for name, data in pictures.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def self_test():
    pictures = {name: draw(name) for name in ICONS}
    check_pictures(pictures)
    # No two pictures alike.
    assert len(set(pictures.values())) == len(pictures)
    print("ok: %d pictures" % len(pictures))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return
    write_pictures(argv[1], {name + ".png": draw(name) for name in ICONS})


if __name__ == "__main__":
    main(sys.argv)
