#!/usr/bin/env python3
"""Writes the desktop's icons of the program and of its two document kinds:
a scalable SVG and PNGs of 16 to 512 pixels a side, drawn here from a few
shapes (as the toolbar pictures are), laid out as the hicolor theme wants:
<folder>/<size>x<size>/<context>/<name>.png and scalable/<context>/<name>.svg.

Usage: gen-app-icons.py <output folder>
       gen-app-icons.py --self-test
"""
import importlib.util
import math
import os
import struct
import sys

_spec = importlib.util.spec_from_file_location(
    "toolbar_icons", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-toolbar-icons.py"))
toolbar = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(toolbar)

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
UNIT = 64.0  # the shapes' coordinates, whatever the size drawn

APP = "org.quillmont.quillmont"
GROUPE = "application-x-quillmont-groupe"
COMPTE = "application-x-quillmont-compte"

INK, GREEN, PAPER = toolbar.INK, toolbar.GREEN, toolbar.PAPER
BLUE = (44, 104, 190)
GOLD = (226, 172, 52)
FOLD = (210, 214, 222)


# Each shape answers its signed distance (negative inside) in units, its
# bounding box and its SVG element.
class RoundRect:
    def __init__(self, x0, y0, x1, y1, r, colour):
        self.x0, self.y0, self.x1, self.y1, self.r, self.colour = x0, y0, x1, y1, r, colour

    def box(self):
        return self.x0, self.y0, self.x1, self.y1

    def distance(self, x, y):
        cx, cy = (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2
        hx, hy = (self.x1 - self.x0) / 2 - self.r, (self.y1 - self.y0) / 2 - self.r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self):
        return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (
            self.x0, self.y0, self.x1 - self.x0, self.y1 - self.y0, self.r, _hex(self.colour))


class Disc:
    def __init__(self, cx, cy, r, colour):
        self.cx, self.cy, self.r, self.colour = cx, cy, r, colour

    def box(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r

    def distance(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def svg(self):
        return '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (self.cx, self.cy, self.r, _hex(self.colour))


class Stroke:
    """A line of some width with round ends."""

    def __init__(self, ax, ay, bx, by, width, colour):
        self.ax, self.ay, self.bx, self.by, self.width, self.colour = ax, ay, bx, by, width, colour

    def box(self):
        h = self.width / 2
        return (min(self.ax, self.bx) - h, min(self.ay, self.by) - h, max(self.ax, self.bx) + h,
                max(self.ay, self.by) + h)

    def distance(self, x, y):
        dx, dy = self.bx - self.ax, self.by - self.ay
        t = max(0.0, min(1.0, ((x - self.ax) * dx + (y - self.ay) * dy) / (dx * dx + dy * dy or 1e-9)))
        return math.hypot(self.ax + t * dx - x, self.ay + t * dy - y) - self.width / 2

    def svg(self):
        return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' %
                (self.ax, self.ay, self.bx, self.by, _hex(self.colour), self.width))


class Polygon:
    """A convex polygon, its points clockwise on the screen."""

    def __init__(self, points, colour):
        self.points, self.colour = points, colour

    def box(self):
        xs, ys = [p[0] for p in self.points], [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def distance(self, x, y):
        worst = -1e9
        n = len(self.points)
        for i in range(n):
            (ax, ay), (bx, by) = self.points[i], self.points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay) or 1e-9
            # Outward normal of a clockwise edge (y downwards).
            worst = max(worst, ((x - ax) * (by - ay) - (y - ay) * (bx - ax)) / length)
        return worst

    def svg(self):
        return '<polygon points="%s" fill="%s"/>' % (
            " ".join("%g,%g" % p for p in self.points), _hex(self.colour))


def _hex(colour):
    return "#%02x%02x%02x" % colour


def quill(shapes, x, y, scale):
    """The pen across the picture, its nib at (x, y)."""
    s = scale
    shapes.append(Polygon([(x, y), (x + 26 * s, y - 34 * s), (x + 32 * s, y - 28 * s)], GREEN))
    shapes.append(Polygon([(x + 26 * s, y - 34 * s), (x + 38 * s, y - 44 * s), (x + 32 * s, y - 28 * s)], GREEN))
    shapes.append(Stroke(x, y, x + 20 * s, y - 21 * s, 1.6 * s, INK))


def ledger_lines(shapes, x0, x1, y0, rows, step, width):
    for i in range(rows):
        y = y0 + i * step
        shapes.append(Stroke(x0, y, x1, y, width, FOLD if i % 2 else INK))


def app_icon():
    shapes = [RoundRect(4, 4, 60, 60, 12, BLUE), RoundRect(14, 11, 50, 55, 3, PAPER)]
    ledger_lines(shapes, 20, 44, 21, 5, 6.5, 2.2)
    shapes.append(Disc(43, 45, 7, GOLD))
    quill(shapes, 22, 50, 0.8)
    return shapes


def document(shapes):
    """A page with its top right corner folded."""
    shapes.append(Polygon([(12, 4), (40, 4), (54, 18), (54, 60), (12, 60)], INK))
    shapes.append(Polygon([(14.5, 6.5), (39, 6.5), (51.5, 19), (51.5, 57.5), (14.5, 57.5)], PAPER))
    shapes.append(Polygon([(39, 6.5), (51.5, 19), (39, 19)], FOLD))


def groupe_icon():
    shapes = []
    document(shapes)
    # A company: three account books side by side.
    for i, colour in enumerate((BLUE, GREEN, GOLD)):
        x = 20 + i * 9
        shapes.append(RoundRect(x, 28, x + 7, 52, 1.5, colour))
    shapes.append(Stroke(19, 53.5, 47, 53.5, 2, INK))
    return shapes


def compte_icon():
    shapes = []
    document(shapes)
    ledger_lines(shapes, 20, 46, 26, 4, 6, 2)
    shapes.append(Disc(40, 48, 7, GOLD))
    shapes.append(Stroke(40, 44.5, 40, 51.5, 1.8, INK))
    return shapes


ICONS = {("apps", APP): app_icon, ("mimetypes", GROUPE): groupe_icon, ("mimetypes", COMPTE): compte_icon}


def rasterise(shapes, size):
    """The shapes over a transparent square, each sample covered by the
    distance to its edge (one pixel of soft edge)."""
    k = size / UNIT
    px = [[None] * size for _ in range(size)]
    for shape in shapes:
        x0, y0, x1, y1 = shape.box()
        for py in range(max(0, int(y0 * k) - 1), min(size, int(y1 * k) + 2)):
            row = px[py]
            for pxl in range(max(0, int(x0 * k) - 1), min(size, int(x1 * k) + 2)):
                d = shape.distance((pxl + 0.5) / k, (py + 0.5) / k) * k
                cover = min(1.0, max(0.0, 0.5 - d))
                if cover <= 0:
                    continue
                under = row[pxl]
                if under is None:
                    row[pxl] = (shape.colour, cover)
                else:
                    (r, g, b), a = under
                    alpha = cover + a * (1 - cover)
                    mix = tuple(int(round((c * cover + u * a * (1 - cover)) / alpha))
                                for c, u in zip(shape.colour, (r, g, b)))
                    row[pxl] = (mix, alpha)
    rows = bytearray()
    for row in px:
        rows.append(0)
        for sample in row:
            if sample is None:
                rows += b"\x00\x00\x00\x00"
            else:
                (r, g, b), a = sample
                rows += bytes((r, g, b, int(round(a * 255))))
    return toolbar.PNG(size, size, bytes(rows))


def svg(shapes):
    body = "\n  ".join(shape.svg() for shape in shapes)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n  %s\n</svg>\n' % (UNIT, UNIT, UNIT, UNIT, body)).encode()


def pictures(sizes=SIZES):
    """Every file (path under the theme folder -> bytes)."""
    out = {}
    for (context, name), draw in ICONS.items():
        shapes = draw()
        out["scalable/%s/%s.svg" % (context, name)] = svg(shapes)
        for size in sizes:
            out["%dx%d/%s/%s.png" % (size, size, context, name)] = rasterise(shapes, size)
    return out


def self_test():
    import xml.etree.ElementTree as ET

    files = pictures(sizes=(16, 48))
    assert len(files) == len(ICONS) * 3
    blank = rasterise([], 16)
    for path, data in files.items():
        if path.endswith(".svg"):
            root = ET.fromstring(data)
            assert root.tag == "{http://www.w3.org/2000/svg}svg" and len(root) > 3, path
            continue
        size = int(path.split("x")[0])
        assert data.startswith(b"\x89PNG\r\n\x1a\n"), path
        assert struct.unpack(">II", data[16:24]) == (size, size), path
        assert size != 16 or data != blank, path
    # The three pictures differ at every size.
    for size in (16, 48):
        assert len({data for path, data in files.items() if path.startswith("%dx" % size)}) == len(ICONS)
    # The corners of the program's picture stay transparent (its rounded square), its middle is opaque.
    import zlib
    data = files["48x48/apps/%s.png" % APP]
    raw = zlib.decompress(data[data.index(b"IDAT") + 4:])
    stride = 1 + 48 * 4
    assert raw[1 + 3] == 0 and raw[24 * stride + 1 + 24 * 4 + 3] == 255
    print("ok: %d files" % len(files))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return
    files = pictures()
    for path, data in files.items():
        folder = os.path.join(argv[1], os.path.dirname(path))
        toolbar.write_pictures(folder, {os.path.basename(path): data})


if __name__ == "__main__":
    main(sys.argv)
