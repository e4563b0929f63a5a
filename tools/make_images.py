#!/usr/bin/env python3
"""make_images.py - draws Kelora's bitmaps and icon from code.

Writes into resources/ (or into the directory given as the only argument):

  title.bmp    bitmap 200, 1023 x 668, 24 bits: the sign-in dialog's picture
  title_plain.bmp
               bitmap 201, 1023 x 668, 24 bits: the same picture without its
               two Hungarian lines, for the other languages; the dialog draws
               the language's own lines into the room they leave
  wrong.bmp    bitmap 409, 100 x 100, 24 bits: red diagonal cross on white
  correct.bmp  bitmap 410, 100 x 100, 24 bits: green tick on white
  blank.bmp    bitmap 411, 100 x 100, 24 bits: plain white
  kelora.ico   icon 408, 32 x 32, 256 colours: notes on a staff, transparent

Standard library only. The letters come from a small stroke font defined
below; every shape is rasterised with anti-aliasing into coverage masks that
are blended onto the picture. The output is deterministic: the same bytes on
every run (results of trigonometric functions are rounded to a fixed grid, so
that a last-bit difference between maths libraries cannot move a pixel).
"""

import math
import os
import struct
import sys

# --------------------------------------------------------------------------
# Small numeric helpers


def _q(v):
    """Rounds a transcendental result to a 2^-20 grid (see the header)."""
    return round(v * 1048576.0) / 1048576.0


def _cos(deg):
    return _q(math.cos(math.radians(deg)))


def _sin(deg):
    return _q(math.sin(math.radians(deg)))


def _clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def _mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


# 4 x 4 ordered-dither thresholds, centred on zero, for smooth gradients.
_BAYER4 = [
    [0, 8, 2, 10],
    [12, 4, 14, 6],
    [3, 11, 1, 9],
    [15, 7, 13, 5],
]
_DITHER = [[(v + 0.5) / 16.0 - 0.5 for v in row] for row in _BAYER4]


# --------------------------------------------------------------------------
# Canvas and coverage masks


class Canvas:
    """An RGB picture of floats 0..255, top row first."""

    def __init__(self, width, height, colour=(255.0, 255.0, 255.0)):
        self.width = width
        self.height = height
        n = width * height
        self.r = [float(colour[0])] * n
        self.g = [float(colour[1])] * n
        self.b = [float(colour[2])] * n

    def fill(self, colour_at):
        """Sets every pixel to colour_at(x, y)."""
        w = self.width
        for y in range(self.height):
            base = y * w
            for x in range(w):
                c = colour_at(x, y)
                i = base + x
                self.r[i], self.g[i], self.b[i] = c

    def paint(self, mask, colour, opacity=1.0):
        """Blends colour over the picture through mask's coverage.

        colour is an (r, g, b) triple or a function of (x, y) giving one.
        """
        if mask.empty():
            return
        x0, y0, x1, y1 = mask.bounds()
        w = self.width
        cov = mask.cov
        fixed = not callable(colour)
        if fixed:
            cr, cg, cb = colour
        for y in range(y0, y1):
            base = y * w
            for x in range(x0, x1):
                a = cov[base + x]
                if a <= 0.0:
                    continue
                a *= opacity
                if not fixed:
                    cr, cg, cb = colour(x, y)
                i = base + x
                self.r[i] += (cr - self.r[i]) * a
                self.g[i] += (cg - self.g[i]) * a
                self.b[i] += (cb - self.b[i]) * a

    def rows_bgr(self, dither=False):
        """The picture as 8-bit B, G, R byte rows, top row first."""
        rows = []
        w = self.width
        for y in range(self.height):
            row = bytearray(w * 3)
            base = y * w
            drow = _DITHER[y & 3]
            for x in range(w):
                i = base + x
                d = drow[x & 3] if dither else 0.0
                for k, ch in enumerate((self.b, self.g, self.r)):
                    v = int(math.floor(ch[i] + 0.5 + d))
                    row[x * 3 + k] = 0 if v < 0 else (255 if v > 255 else v)
            rows.append(bytes(row))
        return rows


class Mask:
    """Coverage 0..1 per pixel; shapes are united by taking the maximum."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.cov = [0.0] * (width * height)
        self._box = None

    def empty(self):
        return self._box is None

    def bounds(self):
        return self._box

    def _touch(self, x0, y0, x1, y1):
        x0 = max(0, x0)
        y0 = max(0, y0)
        x1 = min(self.width, x1)
        y1 = min(self.height, y1)
        if x0 >= x1 or y0 >= y1:
            return None
        if self._box is None:
            self._box = (x0, y0, x1, y1)
        else:
            bx0, by0, bx1, by1 = self._box
            self._box = (min(bx0, x0), min(by0, y0),
                         max(bx1, x1), max(by1, y1))
        return x0, y0, x1, y1

    def segment(self, ax, ay, bx, by, ra, rb=None):
        """A stroke from A to B with round ends, radius ra at A and rb at B.

        Coverage is the pen's radius minus the distance from the pixel
        centre, clamped to one pixel of soft edge.
        """
        if rb is None:
            rb = ra
        rmax = max(ra, rb) + 1.0
        box = self._touch(int(math.floor(min(ax, bx) - rmax)),
                          int(math.floor(min(ay, by) - rmax)),
                          int(math.ceil(max(ax, bx) + rmax)) + 1,
                          int(math.ceil(max(ay, by) + rmax)) + 1)
        if box is None:
            return
        x0, y0, x1, y1 = box
        dx = bx - ax
        dy = by - ay
        ll = dx * dx + dy * dy
        dr = rb - ra
        cov = self.cov
        w = self.width
        for y in range(y0, y1):
            py = y + 0.5 - ay
            base = y * w
            for x in range(x0, x1):
                px = x + 0.5 - ax
                if ll > 0.0:
                    t = (px * dx + py * dy) / ll
                    t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
                else:
                    t = 0.0
                ex = px - t * dx
                ey = py - t * dy
                c = ra + dr * t - math.sqrt(ex * ex + ey * ey) + 0.5
                if c > 0.0:
                    if c > 1.0:
                        c = 1.0
                    i = base + x
                    if c > cov[i]:
                        cov[i] = c

    def polyline(self, pts, radius):
        """Connected strokes; pts are (x, y) or (x, y, radius)."""
        if len(pts) == 1:
            p = pts[0]
            r = p[2] if len(p) > 2 else radius
            self.segment(p[0], p[1], p[0], p[1], r)
            return
        for p, q in zip(pts, pts[1:]):
            rp = p[2] if len(p) > 2 else radius
            rq = q[2] if len(q) > 2 else radius
            self.segment(p[0], p[1], q[0], q[1], rp, rq)

    def fill(self, inside, x0, y0, x1, y1, ss=4):
        """Fills the region where inside(x, y) holds, sampled ss x ss per
        pixel, within the pixel box (x0, y0)-(x1, y1)."""
        box = self._touch(int(math.floor(x0)), int(math.floor(y0)),
                          int(math.ceil(x1)) + 1, int(math.ceil(y1)) + 1)
        if box is None:
            return
        bx0, by0, bx1, by1 = box
        step = 1.0 / ss
        offs = [(k + 0.5) * step for k in range(ss)]
        total = float(ss * ss)
        cov = self.cov
        w = self.width
        for y in range(by0, by1):
            base = y * w
            for x in range(bx0, bx1):
                n = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            n += 1
                if n:
                    c = n / total
                    i = base + x
                    if c > cov[i]:
                        cov[i] = c

    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        """A filled ellipse, its x axis turned by angle degrees (clockwise
        on screen, as y grows downwards)."""
        ca = _cos(angle)
        sa = _sin(angle)

        def inside(x, y):
            dx = x - cx
            dy = y - cy
            u = (dx * ca + dy * sa) / rx
            v = (-dx * sa + dy * ca) / ry
            return u * u + v * v <= 1.0

        r = max(rx, ry)
        self.fill(inside, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1)

    def polygon(self, pts):
        """A filled polygon (even-odd rule)."""
        n = len(pts)

        def inside(x, y):
            hit = False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y):
                    if x < xi + (y - yi) * (xj - xi) / (yj - yi):
                        hit = not hit
                j = i
            return hit

        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.fill(inside, min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)

    def blurred(self, radius, passes=3):
        """A copy smoothed by repeated box blurs (roughly Gaussian)."""
        out = Mask(self.width, self.height)
        if self.empty():
            return out
        grow = radius * passes + 1
        x0, y0, x1, y1 = self._box
        box = out._touch(x0 - grow, y0 - grow, x1 + grow, y1 + grow)
        bx0, by0, bx1, by1 = box
        w = self.width
        bw = bx1 - bx0
        bh = by1 - by0
        buf = [[self.cov[(by0 + j) * w + bx0 + i] for i in range(bw)]
               for j in range(bh)]
        span = 2 * radius + 1

        def blur_line(line):
            n = len(line)
            out_line = [0.0] * n
            acc = 0.0
            for i in range(-radius, radius + 1):
                if 0 <= i < n:
                    acc += line[i]
            for i in range(n):
                out_line[i] = acc / span
                lo = i - radius
                hi = i + radius + 1
                if 0 <= lo < n:
                    acc -= line[lo]
                if 0 <= hi < n:
                    acc += line[hi]
            return out_line

        for _ in range(passes):
            buf = [blur_line(row) for row in buf]
            cols = [blur_line([buf[j][i] for j in range(bh)])
                    for i in range(bw)]
            buf = [[cols[i][j] for i in range(bw)] for j in range(bh)]
        for j in range(bh):
            base = (by0 + j) * w + bx0
            row = buf[j]
            for i in range(bw):
                out.cov[base + i] = row[i]
        return out

    def shifted(self, dx, dy):
        """A copy moved by whole pixels."""
        out = Mask(self.width, self.height)
        if self.empty():
            return out
        x0, y0, x1, y1 = self._box
        box = out._touch(x0 + dx, y0 + dy, x1 + dx, y1 + dy)
        if box is None:
            return out
        bx0, by0, bx1, by1 = box
        w = self.width
        for y in range(by0, by1):
            for x in range(bx0, bx1):
                out.cov[y * w + x] = self.cov[(y - dy) * w + (x - dx)]
        return out


# --------------------------------------------------------------------------
# Stroke font
#
# Glyphs are drawn in font units: baseline at y = 0, x-height 50, ascenders
# 74, capitals 70, descenders down to -22, y upwards. A glyph is a list of
# strokes; each stroke is a polyline ("L", points), an elliptic arc
# ("A", cx, cy, rx, ry, from_deg, to_deg; counter-clockwise when to > from)
# or a dot ("D", x, y). Strokes are drawn with a round pen, so the letters
# come out as a geometric, monoline sans.

XH = 50.0
ASC = 74.0
CAP = 70.0
DESC = -22.0

_ROUND = -3.0      # side bearing adjustment of a round side (o, c, e ...)

# name: (strokes, left adjustment, right adjustment)
_GLYPHS = {
    "a": ([("A", 25, 25, 25, 25, 0, 360), ("L", [(50, 50), (50, 0)])],
          _ROUND, 0),
    "c": ([("A", 25, 25, 25, 25, 45, 315)], _ROUND, _ROUND),
    "e": ([("L", [(1, 25), (50, 25)]), ("A", 25, 25, 25, 25, 0, 318)],
          _ROUND, _ROUND),
    "g": ([("A", 25, 25, 25, 25, 0, 360), ("L", [(50, 50), (50, -2)]),
           ("A", 26, -2, 24, 20, 0, -145)], _ROUND, 0),
    "h": ([("L", [(0, ASC), (0, 0)]), ("A", 22, 26, 22, 24, 180, 0),
           ("L", [(44, 26), (44, 0)])], 0, 0),
    "i": ([("L", [(0, XH), (0, 0)]), ("D", 0, 66)], 0, 0),
    "k": ([("L", [(0, ASC), (0, 0)]), ("L", [(38, XH), (0, 15)]),
           ("L", [(13, 27), (40, 0)])], 0, 0),
    "l": ([("L", [(0, ASC), (0, 0)])], 0, 0),
    "m": ([("L", [(0, XH), (0, 0)]), ("A", 17, 31, 17, 19, 180, 0),
           ("L", [(34, 31), (34, 0)]), ("A", 51, 31, 17, 19, 180, 0),
           ("L", [(68, 31), (68, 0)])], 0, 0),
    "n": ([("L", [(0, XH), (0, 0)]), ("A", 22, 26, 22, 24, 180, 0),
           ("L", [(44, 26), (44, 0)])], 0, 0),
    "o": ([("A", 25, 25, 25, 25, 0, 360)], _ROUND, _ROUND),
    "p": ([("L", [(0, XH), (0, DESC)]), ("A", 25, 25, 25, 25, 0, 360)],
          0, _ROUND),
    "q": ([("A", 25, 25, 25, 25, 0, 360), ("L", [(50, XH), (50, DESC)])],
          _ROUND, 0),
    "r": ([("L", [(0, XH), (0, 0)]), ("A", 23, 26, 23, 24, 180, 62)], 0, -2),
    "s": ([("A", 19, 37.5, 17, 12.5, 28, 270),
           ("A", 19, 12.5, 18, 12.5, 90, -152)], 0, 0),
    "t": ([("L", [(8, 66), (8, 8)]), ("A", 18, 8, 10, 8, 180, 290),
           ("L", [(-3, XH), (24, XH)])], 0, -2),
    "u": ([("L", [(0, XH), (0, 24)]), ("A", 22, 24, 22, 24, 180, 360),
           ("L", [(44, XH), (44, 0)])], 0, 0),
    "v": ([("L", [(0, XH), (21, 0), (42, XH)])], -1, -1),
    "A": ([("L", [(0, 0), (29, CAP), (58, 0)]), ("L", [(11, 24), (47, 24)])],
          -1, -1),
    "E": ([("L", [(40, CAP), (0, CAP), (0, 0), (42, 0)]),
           ("L", [(0, 36), (36, 36)])], 0, 0),
    "K": ([("L", [(0, CAP), (0, 0)]), ("L", [(46, CAP), (0, 22)]),
           ("L", [(17, 40), (48, 0)])], 0, -2),
    "V": ([("L", [(0, CAP), (27, 0), (54, CAP)])], -1, -1),
    "1": ([("L", [(0, 56), (14, CAP), (14, 0)])], 0, 0),
    ".": ([("D", 0, 0)], 0, 0),
    "-": ([("L", [(0, 24), (20, 24)])], 0, 0),
    "\u00b7": ([("D", 0, 26)], 0, 0),
    " ": ([], 0, 0),
}

_SPACE = 24.0

# Acute accents over a base letter, given as (base, x of the accent's foot).
_ACCENTED = {"\u00e1": ("a", 22), "\u00e9": ("e", 22), "\u00ed": ("i", -4)}


def _flatten(stroke, dot_lift):
    """A stroke as a list of font-unit points."""
    kind = stroke[0]
    if kind == "L":
        return [(float(x), float(y)) for x, y in stroke[1]]
    if kind == "D":
        return [(float(stroke[1]), float(stroke[2]) + dot_lift)]
    _, cx, cy, rx, ry, a0, a1 = stroke
    n = max(2, int(math.ceil(abs(a1 - a0) / 5.0)))
    return [(cx + rx * _cos(a0 + (a1 - a0) * k / n),
             cy + ry * _sin(a0 + (a1 - a0) * k / n)) for k in range(n + 1)]


def _glyph(ch, pen):
    """(polylines, left adjust, right adjust) of one character.

    pen is the stroke width in font units: dots sit on their baseline or
    line, lifted by the pen's radius.
    """
    lift = pen / 2.0
    if ch in _ACCENTED:
        base, foot = _ACCENTED[ch]
        strokes, la, ra = _GLYPHS[base]
        lines = [_flatten(s, lift) for s in strokes if s[0] != "D"]
        lines.append([(foot, 60.0), (foot + 11.0, 74.0)])
        return lines, la, ra
    strokes, la, ra = _GLYPHS[ch]
    return [_flatten(s, lift) for s in strokes], la, ra


def draw_text(mask, text, x, baseline, scale, pen, tracking=0.0):
    """Draws text with its first ink at x, in pixels; scale is pixels per
    font unit, pen the stroke width and tracking the extra letter spacing in
    font units. Returns the x where the next character would start."""
    radius = pen * scale / 2.0
    cursor = x + radius
    for ch in text:
        if ch == " ":
            cursor += (_SPACE + tracking) * scale
            continue
        lines, la, ra = _glyph(ch, pen)
        xs = [p[0] for line in lines for p in line]
        left = min(xs)
        cursor += la * scale
        for line in lines:
            pts = [(cursor + (px - left) * scale,
                    baseline - py * scale) for px, py in line]
            mask.polyline(pts, radius)
        cursor += (max(xs) - left + pen + tracking + ra) * scale
    return cursor - radius


# --------------------------------------------------------------------------
# Music: staff, treble clef and beamed note pairs


def _catmull_rom(pts, steps):
    """A smooth curve through pts; each point is (x, y, radius)."""
    out = []
    ext = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for s in range(steps):
            t = s / steps
            t2 = t * t
            t3 = t2 * t
            out.append(tuple(
                0.5 * (2 * b + (c - a) * t
                       + (2 * a - 5 * b + 4 * c - d) * t2
                       + (3 * b - a - 3 * c + d) * t3)
                for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(pts[-1])
    return out


# The treble clef in staff spaces: x to the right, y up from the bottom
# line, so that the spiral winds round the second line (G). Each point
# carries the pen's radius there. The pen path starts inside the spiral,
# winds outwards, climbs to the top loop, comes down as the stem and ends in
# the hook with its ball.
_CLEF_PATH = [
    (1.42, 0.62, 0.05),
    (0.98, 0.78, 0.08),
    (0.86, 1.32, 0.11),
    (1.35, 1.86, 0.13),
    (2.10, 1.62, 0.15),
    (2.36, 0.80, 0.17),
    (1.85, 0.02, 0.18),
    (1.00, -0.22, 0.17),
    (0.22, 0.30, 0.18),
    (0.10, 1.35, 0.20),
    (0.62, 2.35, 0.21),
    (1.40, 3.25, 0.19),
    (1.92, 4.20, 0.15),
    (1.92, 5.10, 0.10),
    (1.55, 5.62, 0.07),
    (1.12, 5.10, 0.08),
    (1.02, 4.25, 0.09),
    (1.16, 3.05, 0.10),
    (1.34, 1.40, 0.10),
    (1.48, -0.40, 0.10),
    (1.45, -1.20, 0.09),
    (1.12, -1.62, 0.08),
    (0.68, -1.52, 0.08),
]
_CLEF_BALL = (0.72, -1.18, 0.34)


class Staff:
    """A five-line staff: left end x0, bottom line y_bottom, line spacing sp
    (pixels). Positions are counted in half spaces up from the bottom line."""

    def __init__(self, x0, x1, y_bottom, sp):
        self.x0 = x0
        self.x1 = x1
        self.yb = y_bottom
        self.sp = sp

    def y(self, pos):
        return self.yb - pos * self.sp / 2.0

    def lines(self, mask, width, fade):
        """The five lines, fading out over the last fade pixels."""
        r = width / 2.0
        for k in range(5):
            y = self.y(2 * k)
            mask.segment(self.x0, y, self.x1 - fade, y, r)
        # The fading tail: a separate mask per step would be costly, so the
        # tail is drawn in short pieces of shrinking radius instead.
        steps = 24
        for s in range(steps):
            xa = self.x1 - fade + fade * s / steps
            xb = self.x1 - fade + fade * (s + 1) / steps
            rr = r * (1.0 - (s + 1) / steps)
            for k in range(5):
                y = self.y(2 * k)
                mask.segment(xa, y, xb, y, max(rr, 0.05))

    def clef(self, mask, x):
        sp = self.sp
        pts = [(x + px * sp, self.yb - py * sp, 1.1 * pr * sp)
               for px, py, pr in _catmull_rom(_CLEF_PATH, 10)]
        mask.polyline(pts, 0)
        bx, by, br = _CLEF_BALL
        mask.ellipse(x + bx * sp, self.yb - by * sp, br * sp, br * sp)

    def note_pair(self, mask, xa, xb, pa, pb):
        """Two eighth notes at x positions xa, xb and staff positions pa, pb,
        joined by a beam; stems go up below the middle line, down above it."""
        sp = self.sp
        rx = 0.66 * sp
        ry = 0.46 * sp
        tilt = -20.0
        stem_r = 0.065 * sp
        up = (pa + pb) / 2.0 < 4.0
        ya = self.y(pa)
        yb = self.y(pb)
        mask.ellipse(xa, ya, rx, ry, tilt)
        mask.ellipse(xb, yb, rx, ry, tilt)
        # Where the stems meet the heads: the right side going up, the left
        # side going down.
        side = 0.60 * sp if up else -0.60 * sp
        lift = -0.18 * sp if up else 0.18 * sp
        sxa, sxb = xa + side, xb + side
        rise = max(-0.5 * sp, min(0.5 * sp, (ya - yb) * 0.5))
        length = 3.3 * sp
        if up:
            top = min(ya - length, yb - length + rise)
            ea, eb = top, top - rise
        else:
            top = max(ya + length, yb + length + rise)
            ea, eb = top, top - rise
        mask.segment(sxa, ya + lift, sxa, ea, stem_r)
        mask.segment(sxb, yb + lift, sxb, eb, stem_r)
        beam = 0.48 * sp * (1 if up else -1)
        half = stem_r
        mask.polygon([(sxa - half, ea), (sxb + half, eb),
                      (sxb + half, eb + beam), (sxa - half, ea + beam)])


# --------------------------------------------------------------------------
# The pictures

TITLE_W = 1023
TITLE_H = 668

# The part of the title picture that the sign-in dialog shows: its client
# area, from the picture's top-left corner. The template "Dialogocska" is
# 580 x 400 dialog units in 8-point "Helv", whose base units (pixels per 4
# dialog units across, per 8 down) are 6 x 12 under Wine at 96 dpi, so the
# dialog's window is 870 x 600 pixels. Its style has no caption, so the
# dialog manager adds no frame to that size; but the window system gives
# every overlapped window a caption and a border all the same, and takes
# them out of it: 3 pixels a side and a 19-pixel caption, which leave
# 864 x 575 for the client area. The picture is larger than that; the rest of
# it is never seen and holds only the background.
DIALOG_DU = (580, 400)
DIALOG_BASE_UNITS = (6, 12)
DIALOG_BORDER = 3
DIALOG_CAPTION = 19
CLIENT_W = DIALOG_DU[0] * DIALOG_BASE_UNITS[0] // 4 - 2 * DIALOG_BORDER
CLIENT_H = (DIALOG_DU[1] * DIALOG_BASE_UNITS[1] // 8 - 2 * DIALOG_BORDER
            - DIALOG_CAPTION)
# Nothing is drawn nearer than this to the client area's right and bottom
# edges. Windows draws the frame a few pixels wider than Wine (and its
# 8-point "Helv" is a pixel taller), and a drawing that ends at the edge
# looks cut even where it is not.
EDGE_MARGIN = 16

INK = (28, 42, 86)          # deep indigo: the name, notes
INK_LOW = (44, 70, 128)
STAFF = (96, 116, 156)
SOFT = (84, 104, 140)
ACCENT = (206, 146, 72)     # warm amber: the rule under the name


def _background(x, y):
    """A calm, light gradient: warm ivory at the top left, pale blue at the
    bottom right of the part that the dialog shows."""
    t = _clamp01(0.62 * y / CLIENT_H + 0.38 * x / CLIENT_W)
    top = (250.0, 247.0, 240.0)
    bottom = (214.0, 226.0, 242.0)
    return _mix(top, bottom, t * t * (3.0 - 2.0 * t))


def _check_inside_client(part, mask):
    """Fails when a part of the title picture reaches into its margin or
    beyond the part of the picture that the dialog shows."""
    if mask.empty():
        return
    _, _, x1, y1 = mask.bounds()
    right = CLIENT_W - EDGE_MARGIN
    bottom = CLIENT_H - EDGE_MARGIN
    if x1 > right or y1 > bottom:
        raise ValueError("title picture: %s reaches (%d, %d), past the dialog's "
                         "client area less its margin (%d, %d)"
                         % (part, x1, y1, right, bottom))


def make_title(hungarian_lines=True):
    """The sign-in dialog's picture. The dialog's controls stand over the
    middle (name fields, y 150..220) and the right (buttons, x 645..840,
    y 45..240), so the name takes the top left, the staff with its notes
    and the Hungarian description the lower half, and the areas under the
    controls keep only the background. Everything lies inside the dialog's
    client area (CLIENT_W x CLIENT_H), clear of its right and bottom edges.
    Without hungarian_lines the lower half keeps the staff and the ground
    alone: the room of the description and of the last line (y 440..560)
    holds only the background."""
    w, h = TITLE_W, TITLE_H
    c = Canvas(w, h)
    c.fill(_background)

    def paint(part, mask, colour, opacity=1.0):
        _check_inside_client(part, mask)
        c.paint(mask, colour, opacity)

    # The name: "Kelora", with a soft shadow.
    scale = 1.36
    pen = 13.0
    name = Mask(w, h)
    draw_text(name, "Kelora", 52, 142, scale, pen, tracking=4.0)
    paint("the name's shadow", name.blurred(3).shifted(3, 5), (40, 50, 90),
          0.22)

    def name_colour(x, y):
        t = _clamp01((y - 40.0) / 104.0)
        return _mix((40.0, 62.0, 130.0), (22.0, 32.0, 72.0), t)

    paint("the name", name, name_colour)

    # A thin rule and the short English subtitle under the name.
    rule = Mask(w, h)
    rule.segment(57, 168, 262, 168, 1.4)
    paint("the rule", rule, ACCENT)
    sub = Mask(w, h)
    draw_text(sub, "Acq. Equiv.", 56, 206, 0.40, 9.0, tracking=6.0)
    paint("the subtitle", sub, INK_LOW)

    # The staff with the clef and four beamed pairs of notes, one for each
    # of the experiment's sound pairs. Its lines fade out before the right
    # edge; the beams stay below the buttons.
    staff = Staff(48, 840, 372, 20.0)
    lines = Mask(w, h)
    staff.lines(lines, 1.8, 240)
    paint("the staff", lines, STAFF)
    notes = Mask(w, h)
    staff.clef(notes, 62)
    pairs = [(1, 4), (6, 3), (2, 5), (7, 4)]
    x = 180.0
    for pa, pb in pairs:
        staff.note_pair(notes, x, x + 58, pa, pb)
        x += 150.0
    paint("the notes", notes, INK)
    if not hungarian_lines:
        return c

    # The Hungarian description and a small note of what the program is.
    desc = Mask(w, h)
    draw_text(desc, "hall\u00e1si ekvivalencia-tanul\u00e1s", 56, 488, 0.52,
              8.0, tracking=3.0)
    paint("the description", desc, INK_LOW)
    foot = Mask(w, h)
    draw_text(foot, "k\u00eds\u00e9rleti program \u00b7 V1.1", 58, 544,
              0.30, 9.0, tracking=5.0)
    paint("the last line", foot, SOFT)
    return c


def make_feedback(kind):
    """One of the 100 x 100 feedback pictures: "wrong", "correct", "blank"."""
    c = Canvas(100, 100)
    m = Mask(100, 100)
    if kind == "wrong":
        m.segment(20, 20, 80, 80, 7.0)
        m.segment(80, 20, 20, 80, 7.0)
        c.paint(m, (255, 0, 0))
    elif kind == "correct":
        m.polyline([(17, 53), (40, 76), (84, 27)], 7.0)
        c.paint(m, (0, 230, 0))
    return c


# --------------------------------------------------------------------------
# The icon: 32 x 32, palette of 256 greys, black notes on a grey staff,
# everything else transparent.

ICON_SIZE = 32
_ICON_STAFF_GREY = 88


# Note heads, 7 x 5 pixels, tilted; the stem rises from the two columns
# at the right, from the head's second row.
_ICON_HEAD = [
    "...###.",
    ".######",
    "#######",
    "######.",
    ".###...",
]


def make_icon_pixels():
    """Palette indices (grey levels) and opacity per pixel, top row first.

    At this size the notes are set pixel by pixel: two beamed eighth notes
    and a single eighth note with its flag on a five-line staff."""
    n = ICON_SIZE
    grid = [["."] * n for _ in range(n)]
    for y in (11, 15, 19, 23, 27):
        for x in range(n):
            grid[y][x] = "-"

    def head(x, y):
        for dy, row in enumerate(_ICON_HEAD):
            for dx, ch in enumerate(row):
                if ch == "#":
                    grid[y + dy][x + dx] = "#"

    def stem(x, top, bottom):
        for y in range(top, bottom + 1):
            grid[y][x] = grid[y][x + 1] = "#"

    head(2, 23)
    stem(7, 4, 24)
    head(12, 15)
    stem(17, 2, 16)
    for x in range(7, 19):          # the beam, three rows thick, rising
        top = 4 - (2 * (x - 7) + 5) // 11
        for y in range(top, top + 3):
            grid[y][x] = "#"
    head(21, 19)
    stem(26, 4, 20)
    for y, xs in ((4, (28,)), (5, (28, 29)), (6, (29, 30)), (7, (29, 30)),
                  (8, (30,)), (9, (30,)), (10, (29,))):
        for x in xs:
            grid[y][x] = "#"
    index = []
    opaque = []
    for row in grid:
        for ch in row:
            if ch == "#":
                index.append(0)
            elif ch == "-":
                index.append(_ICON_STAFF_GREY)
            else:
                index.append(0)      # black under the mask leaves the screen
            opaque.append(ch != ".")
    return index, opaque


# --------------------------------------------------------------------------
# File formats


def bmp_bytes(canvas, dither=False):
    """A 24-bit BMP: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows
    padded to four bytes."""
    w, h = canvas.width, canvas.height
    stride = (w * 3 + 3) & ~3
    pad = bytes(stride - w * 3)
    rows = canvas.rows_bgr(dither)
    data = b"".join(row + pad for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data),
                       2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0,
                       14 + len(info))
    return head + info + data


def ico_bytes(index, opaque):
    """An ICO file with one 32 x 32 image of 8 bits per pixel: ICONDIR,
    ICONDIRENTRY, then BITMAPINFOHEADER (height doubled for the two masks),
    the 256-entry palette, the XOR image and the 1-bit AND mask, each
    bottom-up."""
    n = ICON_SIZE
    palette = b"".join(struct.pack("<BBBB", v, v, v, 0) for v in range(256))
    xor = b"".join(bytes(index[y * n:(y + 1) * n]) for y in reversed(range(n)))
    and_rows = []
    for y in reversed(range(n)):
        bits = 0
        for x in range(n):
            bits = (bits << 1) | (0 if opaque[y * n + x] else 1)
        and_rows.append(struct.pack(">I", bits))      # 32 bits: one row
    and_mask = b"".join(and_rows)
    info = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 8, 0,
                       len(xor) + len(and_mask), 0, 0, 256, 0)
    image = info + palette + xor + and_mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", n, n, 0, 0, 1, 8, len(image),
                        len(head) + 16)
    return head + entry + image


def build_all():
    """Every output file as name -> bytes."""
    index, opaque = make_icon_pixels()
    return {
        "title.bmp": bmp_bytes(make_title(), dither=True),
        "title_plain.bmp": bmp_bytes(make_title(hungarian_lines=False),
                                     dither=True),
        "wrong.bmp": bmp_bytes(make_feedback("wrong")),
        "correct.bmp": bmp_bytes(make_feedback("correct")),
        "blank.bmp": bmp_bytes(make_feedback("blank")),
        "kelora.ico": ico_bytes(index, opaque),
    }


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: make_images.py [OUTPUT_DIR]\n")
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) == 2 else os.path.join(here, "..", "resources")
    os.makedirs(out, exist_ok=True)
    for name, data in sorted(build_all().items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
