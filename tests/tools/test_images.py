#!/usr/bin/env python3
"""test_images.py - checks the program's generated resources and sounds.

The bitmaps and the icon in resources/ must be exactly what
tools/make_images.py makes, in the formats the resource compiler and
LoadBitmapA/LoadIconA expect, and drawn so that the sign-in dialog's
controls stand on a quiet part of the title picture. tools/make_tones.py
must make eight distinguishable, click-free tone sequences.

Run: python3 tests/tools/test_images.py [TestClass]
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOLS = os.path.join(ROOT, "tools")
RESOURCES = os.path.join(ROOT, "resources")

_scratch = tempfile.TemporaryDirectory(prefix="kelora-tools-")
_runs = {}


def tearDownModule():
    _scratch.cleanup()


def run_tool(script, run="a"):
    """Runs a generator once into its own scratch directory (cached) and
    returns (directory, stdout)."""
    key = (script, run)
    if key not in _runs:
        out = os.path.join(_scratch.name, "%s-%s" % (script, run))
        proc = subprocess.run(
            [sys.executable, os.path.join(TOOLS, script), out],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        if proc.returncode != 0:
            raise AssertionError("%s failed (%d):\n%s" % (
                script, proc.returncode, proc.stderr.decode(errors="replace")))
        _runs[key] = (out, proc.stdout.decode(errors="replace"))
    return _runs[key]


def read(path):
    with open(path, "rb") as f:
        return f.read()


# --------------------------------------------------------------------------
# Format readers, written from the file formats, not from the generator.


class Bmp:
    """An uncompressed 24-bit BMP; pixel(x, y) counts y from the top."""

    def __init__(self, data):
        (self.magic, self.file_size, self.reserved1, self.reserved2,
         self.offset) = struct.unpack_from("<2sIHHI", data, 0)
        (self.header_size, self.width, self.height, self.planes, self.bpp,
         self.compression, self.image_size) = struct.unpack_from(
             "<IiiHHII", data, 14)
        self.data = data
        self.stride = (self.width * 3 + 3) & ~3

    def pixel(self, x, y):
        row = self.height - 1 - y                     # bottom-up rows
        i = self.offset + row * self.stride + x * 3
        b, g, r = self.data[i:i + 3]
        return r, g, b

    def pixels(self, x0=0, y0=0, x1=None, y1=None):
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        for y in range(y0, y1):
            for x in range(x0, x1):
                yield self.pixel(x, y)


def luma(rgb):
    r, g, b = rgb
    return 0.299 * r + 0.587 * g + 0.114 * b


# The files of resources/ that the generator owns, with their sizes.
BITMAPS = [
    # name, width, height
    ("title.bmp", 1023, 668),
    ("title_plain.bmp", 1023, 668),
    ("wrong.bmp", 100, 100),
    ("correct.bmp", 100, 100),
    ("blank.bmp", 100, 100),
]
GENERATED = [name for name, _, _ in BITMAPS] + ["kelora.ico"]


class GeneratedFilesTest(unittest.TestCase):
    """The committed files are the generator's output, byte for byte."""

    def test_committed_files_match_a_fresh_run(self):
        out, _ = run_tool("make_images.py")
        for name in GENERATED:
            with self.subTest(name=name):
                fresh = read(os.path.join(out, name))
                committed = read(os.path.join(RESOURCES, name))
                if fresh != committed:
                    first = next((i for i, (a, b) in
                                  enumerate(zip(fresh, committed)) if a != b),
                                 min(len(fresh), len(committed)))
                    self.fail("%s differs from a fresh run: %d vs %d bytes, "
                              "first difference at offset %d; rerun "
                              "tools/make_images.py" % (
                                  name, len(committed), len(fresh), first))

    def test_second_run_gives_the_same_bytes(self):
        a, _ = run_tool("make_images.py", "a")
        b, _ = run_tool("make_images.py", "b")
        for name in GENERATED:
            with self.subTest(name=name):
                self.assertEqual(read(os.path.join(a, name)),
                                 read(os.path.join(b, name)))


class BitmapTest(unittest.TestCase):
    """Headers and content of the committed bitmaps."""

    @classmethod
    def setUpClass(cls):
        cls.bmp = {name: Bmp(read(os.path.join(RESOURCES, name)))
                   for name, _, _ in BITMAPS}

    def test_headers(self):
        for name, width, height in BITMAPS:
            with self.subTest(name=name):
                b = self.bmp[name]
                self.assertEqual(b.magic, b"BM")
                self.assertEqual(b.file_size, len(b.data))
                self.assertEqual(b.offset, 14 + 40)     # no palette
                self.assertEqual(b.header_size, 40)      # BITMAPINFOHEADER
                self.assertEqual((b.width, b.height), (width, height))
                self.assertEqual(b.planes, 1)
                self.assertEqual(b.bpp, 24)
                self.assertEqual(b.compression, 0)       # BI_RGB
                self.assertIn(b.image_size, (0, b.stride * height))
                self.assertEqual(len(b.data), b.offset + b.stride * height)

    def test_row_padding_is_zero(self):
        b = self.bmp["title.bmp"]                # 1023 * 3 = 3069: 3 pad bytes
        self.assertEqual(b.stride, 3072)
        for row in range(b.height):
            start = b.offset + row * b.stride + b.width * 3
            self.assertEqual(b.data[start:start + 3], b"\0\0\0",
                             "row %d" % row)

    # Feedback pictures: the ink colour, and points that must be ink or
    # white (x, y from the top-left corner).
    FEEDBACK = [
        ("wrong.bmp", (255, 0, 0),
         [(50, 50), (25, 25), (75, 75), (25, 75), (75, 25)],
         [(50, 15), (50, 85), (15, 50), (85, 50)]),
        ("correct.bmp", (0, 230, 0),
         [(40, 76), (28, 64), (62, 51), (80, 31)],
         [(25, 25), (75, 75), (50, 50), (40, 90)]),
    ]
    WHITE = (255, 255, 255)

    def test_feedback_shapes(self):
        for name, ink, on, off in self.FEEDBACK:
            b = self.bmp[name]
            for x, y in on:
                with self.subTest(name=name, ink_at=(x, y)):
                    self.assertEqual(b.pixel(x, y), ink)
            for x, y in off + [(0, 0), (99, 0), (0, 99), (99, 99)]:
                with self.subTest(name=name, white_at=(x, y)):
                    self.assertEqual(b.pixel(x, y), self.WHITE)

    def test_feedback_colours_blend_only_ink_and_white(self):
        # Anti-aliased edges may mix the ink with white, but no other colour
        # may appear, and the solid ink must make up a real stroke.
        for name, ink, _, _ in self.FEEDBACK:
            with self.subTest(name=name):
                solid = 0
                for p in self.bmp[name].pixels():
                    if p == ink:
                        solid += 1
                    # p = white + t * (ink - white), t from the channel
                    # where ink and white lie furthest apart
                    _, t = max((255 - k, (255 - c) / (255 - k))
                               for c, k in zip(p, ink) if k != 255)
                    for c, k in zip(p, ink):
                        self.assertLessEqual(abs(c - (255 + t * (k - 255))),
                                             2, p)
                self.assertGreater(solid, 600)

    def test_blank_is_white(self):
        self.assertEqual(set(self.bmp["blank.bmp"].pixels()), {self.WHITE})

    # The sign-in dialog's controls in dialog units (x, y, width, height):
    # the three push buttons, and the two name fields with their labels.
    # At the usual scale a dialog unit is about 1.5 px wide and 1.63 px high.
    CONTROL_AREAS_DU = [
        ("buttons", (430, 30, 130, 115)),
        ("name fields", (210, 100, 192, 34)),
    ]

    def test_title_is_quiet_under_the_controls(self):
        b = self.bmp["title.bmp"]
        for label, (x, y, w, h) in self.CONTROL_AREAS_DU:
            with self.subTest(area=label):
                x0, y0 = int(x * 1.5) - 6, int(y * 1.63) - 6
                x1, y1 = int((x + w) * 1.5) + 6, int((y + h) * 1.63) + 6
                lumas = [luma(p) for p in b.pixels(x0, y0, x1, y1)]
                self.assertLess(max(lumas) - min(lumas), 24,
                                "drawing under the %s" % label)

    def test_title_has_a_dark_name_on_a_light_ground(self):
        b = self.bmp["title.bmp"]
        name_area = [luma(p) for p in b.pixels(30, 20, 600, 160)]
        self.assertGreater(sum(1 for v in name_area if v < 80), 5000)
        corners = [b.pixel(x, y) for x, y in
                   ((0, 0), (1022, 0), (0, 667), (1022, 667), (850, 300))]
        for p in corners:
            self.assertGreater(luma(p), 200, p)

    # The band of the title picture's two Hungarian lines (y from the top).
    HUNGARIAN_LINES_BAND = (440, 560)

    def test_plain_title_is_the_title_without_its_hungarian_lines(self):
        # The variant for the other languages keeps the name, the staff and
        # the ground pixel for pixel, and only the ground in the band where
        # the Hungarian lines were, so that the dialog's own lines drawn
        # there stand on a quiet ground.
        title, plain = self.bmp["title.bmp"], self.bmp["title_plain.bmp"]
        top, bottom = self.HUNGARIAN_LINES_BAND
        for y0, y1 in ((0, top), (bottom, title.height)):
            with self.subTest(rows=(y0, y1)):
                self.assertEqual(list(plain.pixels(0, y0, None, y1)),
                                 list(title.pixels(0, y0, None, y1)))
        band = [luma(p) for p in plain.pixels(0, top, 864, bottom)]
        self.assertLess(max(band) - min(band), 24, "drawing in the band")
        ink = [luma(p) for p in title.pixels(0, top, 864, bottom)]
        self.assertGreater(max(ink) - min(ink), 100,
                           "the title's Hungarian lines lie in the band")

    def test_title_is_a_picture_not_a_flat_fill(self):
        b = self.bmp["title.bmp"]
        colours = set()
        for y in range(0, b.height, 3):
            for x in range(0, b.width, 3):
                colours.add(b.pixel(x, y))
        self.assertGreater(len(colours), 400)


class IconTest(unittest.TestCase):
    """kelora.ico: one 32 x 32 image, 8 bits per pixel, with an AND mask."""

    @classmethod
    def setUpClass(cls):
        cls.data = read(os.path.join(RESOURCES, "kelora.ico"))

    def entry(self):
        return struct.unpack_from("<BBBBHHII", self.data, 6)

    def image(self):
        """(palette, xor indices, transparent flags), top row first."""
        _, _, _, _, _, _, _, offset = self.entry()
        palette_at = offset + 40
        palette = [struct.unpack_from("<BBBB", self.data, palette_at + 4 * i)
                   for i in range(256)]
        xor_at = palette_at + 1024
        and_at = xor_at + 32 * 32
        xor = []
        clear = []
        for y in range(32):
            row = 31 - y                                   # bottom-up
            xor.extend(self.data[xor_at + row * 32:xor_at + row * 32 + 32])
            bits = struct.unpack_from(">I", self.data, and_at + row * 4)[0]
            clear.extend(bool(bits >> (31 - x) & 1) for x in range(32))
        return palette, xor, clear

    def test_directory_and_header(self):
        reserved, kind, count = struct.unpack_from("<HHH", self.data, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 1))
        w, h, colours, res, planes, bpp, size, offset = self.entry()
        self.assertEqual((w, h), (32, 32))
        self.assertEqual(colours, 0)                 # 0 means 256 colours
        self.assertEqual(res, 0)
        self.assertEqual((planes, bpp), (1, 8))
        self.assertEqual(offset, 6 + 16)
        self.assertEqual(offset + size, len(self.data))
        (hsize, bw, bh, bplanes, bbpp, compression, image_size, _, _,
         used, _) = struct.unpack_from("<IiiHHIIiiII", self.data, offset)
        self.assertEqual(hsize, 40)
        self.assertEqual((bw, bh), (32, 64))         # XOR and AND stacked
        self.assertEqual((bplanes, bbpp, compression), (1, 8, 0))
        self.assertIn(used, (0, 256))
        self.assertIn(image_size, (0, 32 * 32 + 32 * 4))
        self.assertEqual(size, 40 + 256 * 4 + 32 * 32 + 32 * 4)

    def test_black_notes_on_a_transparent_ground(self):
        palette, xor, clear = self.image()
        colour = [palette[i][2::-1] for i in xor]     # B, G, R, 0 -> R, G, B
        opaque = [c for c, t in zip(colour, clear) if not t]
        self.assertGreater(sum(clear), 32 * 32 // 3)
        self.assertGreater(sum(1 for c in opaque if c == (0, 0, 0)), 100)
        for c in opaque:
            self.assertLess(luma(c), 128, c)
        for i in (0, 31, 32 * 31, 32 * 32 - 1):
            self.assertTrue(clear[i], "corner %d" % i)
        # Under a transparent pixel the XOR colour must be black, or it
        # would tint the screen behind the icon.
        for i, t in enumerate(clear):
            if t:
                self.assertEqual(colour[i], (0, 0, 0), "pixel %d" % i)


# --------------------------------------------------------------------------
# Sounds


def read_wav(path):
    with wave.open(path, "rb") as f:
        params = f.getparams()
        frames = f.readframes(params.nframes)
    if params.sampwidth == 2:
        samples = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    else:
        samples = []
    return params, samples


def tone_segments(samples, rate, quiet=2, min_gap_s=0.010):
    """(start, end) of the stretches of sound between silences."""
    min_gap = int(min_gap_s * rate)
    segments = []
    start = None
    silent = 0
    for i, s in enumerate(samples):
        if abs(s) <= quiet:
            silent += 1
            if start is not None and silent >= min_gap:
                segments.append((start, i - silent + 1))
                start = None
        else:
            if start is None:
                start = i
            silent = 0
    if start is not None:
        segments.append((start, len(samples) - silent))
    return segments


def pitch(samples, rate):
    """The fundamental from the upward zero crossings in the steady middle of
    a tone (enough for tones whose overtones are weak)."""
    n = len(samples)
    mid = samples[n // 5:n - n // 5]
    ups = []
    for i in range(1, len(mid)):
        a, b = mid[i - 1], mid[i]
        if a < 0 <= b:
            ups.append(i - 1 + a / float(a - b))
    if len(ups) < 3:
        return 0.0
    return (len(ups) - 1) * rate / (ups[-1] - ups[0])


class TonesTest(unittest.TestCase):
    """make_tones.py: "1.wav" to "8.wav", short, soft-edged, all different."""

    NAMES = ["%d.wav" % k for k in range(1, 9)]

    @classmethod
    def setUpClass(cls):
        cls.out, cls.stdout = run_tool("make_tones.py")
        cls.files = {name: read_wav(os.path.join(cls.out, name))
                     for name in cls.NAMES}

    def test_exactly_the_eight_files(self):
        self.assertEqual(sorted(os.listdir(self.out)), self.NAMES)
        self.assertLessEqual(len(self.stdout.splitlines()), 1)

    def test_format_and_length(self):
        for name, (params, _) in self.files.items():
            with self.subTest(name=name):
                self.assertEqual(params.nchannels, 1)
                self.assertEqual(params.sampwidth, 2)
                self.assertEqual(params.comptype, "NONE")
                self.assertIn(params.framerate, (22050, 44100, 48000))
                seconds = params.nframes / params.framerate
                self.assertGreaterEqual(seconds, 0.5)
                self.assertLessEqual(seconds, 1.0)

    def test_level_neither_faint_nor_clipped(self):
        for name, (_, samples) in self.files.items():
            with self.subTest(name=name):
                peak = max(abs(s) for s in samples)
                self.assertGreater(peak, 6000)
                self.assertLess(peak, 32000)

    def test_tones_start_and_end_softly(self):
        # A click is a tone that jumps to full level at once: within its
        # first and last millisecond a tone stays far below its peak.
        for name, (params, samples) in self.files.items():
            ms = params.framerate // 1000
            self.assertLessEqual(abs(samples[0]), 64, name)
            self.assertLessEqual(abs(samples[-1]), 64, name)
            for start, end in tone_segments(samples, params.framerate):
                with self.subTest(name=name, tone_at=start):
                    peak = max(abs(s) for s in samples[start:end])
                    head = max(abs(s) for s in samples[start:start + ms])
                    tail = max(abs(s) for s in samples[end - ms:end])
                    self.assertLess(head, 0.25 * peak)
                    self.assertLess(tail, 0.25 * peak)

    def melodies(self):
        out = {}
        for name, (params, samples) in self.files.items():
            rate = params.framerate
            out[name] = [pitch(samples[a:b], rate)
                         for a, b in tone_segments(samples, rate)]
        return out

    def test_each_file_is_a_sequence_of_two_to_four_audible_tones(self):
        for name, melody in self.melodies().items():
            with self.subTest(name=name, melody=melody):
                self.assertGreaterEqual(len(melody), 2)
                self.assertLessEqual(len(melody), 4)
                for f in melody:
                    self.assertGreater(f, 100.0)
                    self.assertLess(f, 2500.0)

    def test_files_are_pairwise_different(self):
        # Different bytes, and melodies that differ by at least a semitone
        # (6 %) in some tone, or in the number of tones.
        melodies = self.melodies()
        for i, a in enumerate(self.NAMES):
            for b in self.NAMES[i + 1:]:
                with self.subTest(pair=(a, b)):
                    self.assertNotEqual(self.files[a][1], self.files[b][1])
                    ma, mb = melodies[a], melodies[b]
                    if len(ma) == len(mb):
                        apart = max(abs(x - y) / min(x, y)
                                    for x, y in zip(ma, mb))
                        self.assertGreater(apart, 0.055, (ma, mb))

    def test_second_run_gives_the_same_bytes(self):
        again, _ = run_tool("make_tones.py", "b")
        for name in self.NAMES:
            with self.subTest(name=name):
                self.assertEqual(read(os.path.join(self.out, name)),
                                 read(os.path.join(again, name)))


if __name__ == "__main__":
    unittest.main()
