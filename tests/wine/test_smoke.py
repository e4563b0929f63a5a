"""test_smoke.py - kelora.exe starts under Wine, shows the sign-in dialog and quits cleanly.

Each case starts the real program in a fresh working directory on a private
X display (tests/wine/harness.py) and works it from the keyboard, as the
experimenter would: the remembered experimenter, Esc, the label buttons,
the usage hints (their text read back with wine_probe.exe when given
--probe), "Kilépés", and Hungarian names typed in and carried into
the result file, its header and aa.cfg.

Run: python3 tests/wine/test_smoke.py --exe build/windows/shell/kelora.exe [TestClass]
     (ctest --preset windows -R wine.smoke runs it with the built program)
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, wineprefix=None, artifacts=None, probe=None)

HINTS_CAPTION = "Általános használati tanácsok"

# After the dialog's tick the focus rests on "Új vizsgálat"; the tab order
# then runs 402 "Tájékoztató", 400 "Kilépés", 403 participant, 405, 404
# experimenter, 406.
TABS_FROM_START_TO = {"hints": 1, "experimenter": 5}
# From the experimenter field back to "Kilépés": 405, 403, 400.
BACKTABS_FROM_EXPERIMENTER_TO_QUIT = 3

# Typed after the field's text before copying it, so that an empty field
# still copies something and the copy can be waited for.
END_MARK = "|"


class SignInCase:
    def __init__(self, label, aa_cfg, shown):
        self.label, self.aa_cfg, self.shown = label, aa_cfg, shown

    def __repr__(self):
        return f"SignInCase({self.label!r}, aa.cfg={self.aa_cfg!r}, shown={self.shown!r})"


# aa.cfg as the program finds it, and what the experimenter field then shows.
EXPERIMENTER_CASES = [
    # Code page 1250 bytes: ő (0xF5) is not in code page 1252, so a run
    # outside the Hungarian code page shows another letter.
    SignInCase("hungarian-name", "Győri Ildikó".encode("cp1250"), "Győri Ildikó"),
    SignInCase("no-aa-cfg", None, ""),
    SignInCase("empty-aa-cfg", b"", ""),
    # Only the first 50 bytes are the name.
    SignInCase("long-aa-cfg", ("Ábel" * 20).encode("cp1250"), ("Ábel" * 20)[:50]),
]


class GuiTestCase(harness.DesktopTestCase):
    """One WineDesktop for all cases of a class; each case starts the program anew."""

    options = OPTIONS

    def start(self, label, aa_cfg, workdir=None):
        """Starts kelora.exe in a new working directory (or in `workdir` as it is).

        Returns (program, dialog, workdir).
        """
        if workdir is None:
            workdir = self.desktop.workdir(label, aa_cfg=aa_cfg)
        program = self.desktop.start_program(OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        dialog = self.desktop.wait_window("the sign-in dialog", cls=r"^kelora\.exe$",
                                          predicate=harness.is_sign_in_dialog, program=program)
        self.desktop.focus(dialog)
        # The tick fills the experimenter field and moves the focus; wait
        # until the dialog has drawn all of that.
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        return program, dialog, workdir

    def quit_and_check(self, program, workdir, before, backtabs):
        """Presses "Kilépés" (reached with shift+Tab) and checks the clean exit."""
        self.desktop.key(*["shift+Tab"] * backtabs, "space")
        code = program.wait("the program to exit after Kilépés")
        self.assertEqual(code, 0, f"exit code after Kilépés; log: {program.log_path}")
        self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                         "Kilépés must leave the working directory as it was "
                         "(no Kelora_ file, aa.cfg only read)")


class SignInDialogTest(GuiTestCase):
    """The dialog opens with the remembered experimenter, and Kilépés leaves no trace."""

    def test_experimenter_field_then_quit(self):
        for case in EXPERIMENTER_CASES:
            with self.subTest(case=case.label):
                program, dialog, workdir = self.start(case.label, case.aa_cfg)
                try:
                    self.check_case(case, program, dialog, workdir)
                finally:
                    self.desktop.end_program(program)

    def check_case(self, case, program, dialog, workdir):
        before = harness.snapshot(workdir)
        shot = self.desktop.screenshot(f"{case.label}-sign-in")
        self.check_title_picture(shot, dialog)

        # Only reachable this way when the focus rests on "Új vizsgálat".
        self.desktop.key(*["Tab"] * TABS_FROM_START_TO["experimenter"])
        self.desktop.key("End")
        self.desktop.type(END_MARK)
        copied = self.desktop.copy_text("shift+Home", "ctrl+c")
        self.assertEqual(copied, case.shown + END_MARK,
                         f"experimenter field; screen: {shot.path}")
        self.quit_and_check(program, workdir, before, BACKTABS_FROM_EXPERIMENTER_TO_QUIT)

    def check_title_picture(self, shot, dialog):
        # The dialog's left part, away from the controls, is the title
        # picture; a dialog without it is one flat colour there.
        x, y, w, h = dialog.dialog_rect((10, 10, 180, 300))
        self.assertGreater(len(shot.colours(x, y, w, h)), 1,
                           f"no title picture in the sign-in dialog; screen: {shot.path}")


class DialogStaysOpenTest(GuiTestCase):
    """Esc and the usage hints leave the dialog open; Kilépés still ends the program."""

    def test_escape_and_hints_then_quit(self):
        program, dialog, workdir = self.start("hints", "Győri Ildikó".encode("cp1250"))
        before = harness.snapshot(workdir)

        self.desktop.key("Escape")
        self.desktop.wait_settled("the sign-in dialog after Esc", window=dialog)
        self.assertIn(dialog.id, [w.id for w in self.desktop.windows(cls=r"^kelora\.exe$")],
                      "Esc must not close the sign-in dialog")

        self.desktop.key(*["Tab"] * TABS_FROM_START_TO["hints"], "space")
        hints = self.desktop.wait_window(
            "the usage hints box (after Esc, then Tájékoztató)", cls=r"^kelora\.exe$",
            program=program,
            predicate=lambda w: w.name == HINTS_CAPTION)
        self.desktop.screenshot("usage-hints")
        self.desktop.focus(hints)
        self.desktop.key("Return")
        self.desktop.wait_gone("the usage hints box", hints)
        self.assertTrue(program.running(), "closing the usage hints must leave the dialog open")

        # The focus went back to "Tájékoztató"; "Kilépés" is the next tab stop.
        self.desktop.focus(dialog)
        self.desktop.key("Tab", "space")
        code = program.wait("the program to exit after Kilépés")
        self.assertEqual(code, 0, f"exit code after Kilépés; log: {program.log_path}")
        self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                         "Esc, the usage hints and Kilépés must leave the working directory "
                         "as it was")


# The sign-in dialog's template is 580 x 400 dialog units in 8-point "Helv":
# with the font's base units that is the size of its window, and the window
# system takes the caption and border of an overlapped window out of it
# (Wine: 3 pixels a side, a 19-pixel caption).
SIGN_IN_TEMPLATE_DU = (580, 400)
OVERLAPPED_BORDER = 3
OVERLAPPED_CAPTION = 19
TITLE_BITMAP = os.path.join(harness.ROOT, "resources", "title.bmp")
TITLE_PICTURE_ID = 65535


def sign_in_client_size(base_units=harness.DIALOG_BASE_UNITS):
    """(width, height) in pixels of the dialog's client area, from its template."""
    du_x, du_y = SIGN_IN_TEMPLATE_DU
    return (du_x * base_units[0] // 4 - 2 * OVERLAPPED_BORDER,
            du_y * base_units[1] // 8 - 2 * OVERLAPPED_BORDER - OVERLAPPED_CAPTION)


def read_bmp(path):
    """(width, height, RGB bytes top row first) of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bpp, compression = struct.unpack_from("<iiHHI", data, 18)
    if data[:2] != b"BM" or bpp != 24 or compression != 0:
        raise ValueError(f"{path} is no uncompressed 24-bit BMP")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = y if height < 0 else abs(height) - 1 - y       # bottom-up unless negative
        bgr = data[offset + row * stride:offset + row * stride + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, abs(height), b"".join(rows)


def drawn_box(width, height, rgb, reach=3, noise=2):
    """(x0, y0, x1, y1), x1 and y1 exclusive, round what is drawn on a picture's
    smooth ground; None for a plain ground.

    The ground (a dithered gradient) changes by at most `noise` levels between
    pixels `reach` apart; wherever two such pixels, side by side or one above
    the other, differ by more, something is drawn, and both count."""
    stride = width * 3
    xs, ys = set(), set()

    def mark(y, columns):
        if columns:
            xs.update(columns)
            ys.add(y)

    for y in range(height):
        row = rgb[y * stride:(y + 1) * stride]
        across = {i // 3 for i, (a, b) in enumerate(zip(row, row[3 * reach:]))
                  if abs(a - b) > noise}
        mark(y, across | {x + reach for x in across})
        if y + reach < height:
            below = rgb[(y + reach) * stride:(y + reach + 1) * stride]
            down = {i // 3 for i, (a, b) in enumerate(zip(row, below)) if abs(a - b) > noise}
            mark(y, down)
            mark(y + reach, down)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


class TitlePictureTest(GuiTestCase):
    """The sign-in dialog's client area is what its template gives, and shows all
    that the title picture draws."""

    required = ("exe", "probe")

    def test_drawing_lies_inside_the_client_area(self):
        self.start("title-picture", "Győri Ildikó".encode("cp1250"))
        shot = self.desktop.screenshot("title-picture")
        dialogs = [w for w in self.desktop.top_windows(OPTIONS.probe)
                   if any(c["id"] == TITLE_PICTURE_ID for c in w["children"])]
        self.assertEqual(len(dialogs), 1, f"one sign-in dialog with a title picture; "
                                          f"screen: {shot.path}")
        cx, cy, cw, ch = dialogs[0]["client"]
        picture = next(c for c in dialogs[0]["children"] if c["id"] == TITLE_PICTURE_ID)
        controls = [c["rect"] for c in dialogs[0]["children"] if c["id"] != TITLE_PICTURE_ID]
        self.assertEqual((cw, ch), sign_in_client_size(),
                         "the client area that the template's size and font give")

        width, height, rgb = read_bmp(TITLE_BITMAP)
        # A picture control takes the size of its bitmap.
        self.assertEqual(picture["rect"], [cx, cy, width, height],
                         "the title picture at the client area's top-left corner")
        box = drawn_box(width, height, rgb)
        self.assertIsNotNone(box, "nothing drawn on the title picture")
        x0, y0, x1, y1 = box
        self.assertTrue(x1 <= cw and y1 <= ch,
                        f"the title picture draws on x {x0}..{x1 - 1}, y {y0}..{y1 - 1}, but the "
                        f"dialog shows only x 0..{cw - 1}, y 0..{ch - 1} of it; "
                        f"screen: {shot.path}")

        # The dialog shows that picture: outside its controls, the client area
        # on the screen has the bitmap's pixels.
        def under_a_control(x, y):
            return any(rx <= x < rx + rw and ry <= y < ry + rh for rx, ry, rw, rh in controls)

        differ = [(x, y) for y in range(min(ch, height)) for x in range(min(cw, width))
                  if not under_a_control(cx + x, cy + y)
                  and shot.pixel(cx + x, cy + y) != tuple(rgb[(y * width + x) * 3:
                                                               (y * width + x) * 3 + 3])]
        self.assertEqual(differ[:5], [],
                         f"{len(differ)} pixels of the client area are not the title "
                         f"picture's; screen: {shot.path}")


HINTS_LINES = [
    " A BAL gomb az x vagy a g betű,",
    "a JOBB gomb az m vagy a h betű",
    "Kívánság szerint ezek áthelyezhetők.",
    "A vizsgáló nevét elegendő egyszer megváltoztatni,",
    "mivel a név az aa.cfg file-ban tárolódik.",
    "A tárolt adatok, így az alany válaszai",
    "a Kelora_xxxx file-ba kerulnek, ahol xxxx",
    "a vizsgált alany neve. Ez tartalmazza a",
    "reakcióidőt is, ms-ban kifejezve.",
]


class LabelButtonsAndHintsTest(GuiTestCase):
    """The label buttons 405 and 406 do nothing; the usage hints say what they should."""

    def test_labels_then_hints_text(self):
        program, dialog, workdir = self.start("labels", "Győri Ildikó".encode("cp1250"))
        before = harness.snapshot(workdir)
        order = participant.TAB_ORDER
        for label in ("participant-label", "experimenter-label"):
            with self.subTest(button=label):
                steps = order.index(label) - order.index(
                    "new" if label == "participant-label" else "participant-label")
                self.desktop.key(*["Tab"] * steps, "space")
                self.desktop.wait_settled(f"the sign-in dialog after pressing {label}",
                                          window=dialog)
                self.assertTrue(program.running(), f"pressing {label} ended the program")
                self.assertEqual([w for w in self.desktop.windows(cls=r"^kelora\.exe$")
                                  if w.id != dialog.id], [],
                                 f"pressing {label} must open nothing")
                self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [])

        # From 406 the tab order wraps round to "Új vizsgálat", then "Tájékoztató".
        self.desktop.key("Tab", "Tab", "space")
        hints = self.desktop.wait_window(
            "the usage hints box", cls=r"^kelora\.exe$", program=program,
            predicate=lambda w: w.name == HINTS_CAPTION)
        shot = self.desktop.screenshot("usage-hints-box")
        if OPTIONS.probe:
            texts = self.desktop.window_texts(HINTS_CAPTION, OPTIONS.probe)
            self.assertIsNotNone(texts, f"no window captioned {HINTS_CAPTION!r}")
            self.assertEqual(texts[0], HINTS_CAPTION)
            statics = [text for cls, text in texts[1:] if cls.lower() == "static" and text]
            self.assertEqual(statics, ["".join(line + "\r\n" for line in HINTS_LINES)],
                             f"the usage hints text; screen: {shot.path}")
        self.desktop.focus(hints)
        self.desktop.key("Return")
        self.desktop.wait_gone("the usage hints box", hints)
        self.desktop.focus(dialog)
        self.desktop.key("Tab", "space")  # "Kilépés", after "Tájékoztató"
        self.assertEqual(program.wait("the program to exit after Kilépés"), 0)
        self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [])


# Names with the letters of code page 1250 that code page 1252 lacks (ő, ű)
# and those both share (á, é, Ö, ö).
NAME_CASES = [
    ("Kovács Ödön", "Győri Ildikó"),
    ("Bőrű", "Szűts Éva"),
]


class HungarianNamesTest(GuiTestCase):
    """Typed Hungarian names reach the file name, the header and aa.cfg; the next run offers aa.cfg."""

    def test_names_and_aa_cfg_round_trip(self):
        for number, (name, experimenter) in enumerate(NAME_CASES, 1):
            with self.subTest(participant=name, experimenter=experimenter):
                workdir = self.desktop.workdir(f"names-{number}")
                program = self.desktop.start_program(OPTIONS.exe, workdir)
                self.addCleanup(self.desktop.end_program, program)
                person = participant.Participant(self.desktop, program, workdir, name,
                                                 experimenter)
                person.sign_in()
                person.welcome()
                person.wait_opening()
                self.desktop.key("Escape")
                self.assertEqual(program.wait("the program to exit after Esc"), 1)
                self.desktop.end_program(program)

                results = [f for f in os.listdir(workdir) if f.startswith("Kelora_")]
                self.assertEqual(results, ["Kelora_" + name])
                data = person.read()
                header = participant.examination_header(name.encode("cp1250"),
                                                        experimenter.encode("cp1250"))
                self.assertEqual(data[:len(header)], header)
                with open(os.path.join(workdir, "aa.cfg"), "rb") as f:
                    self.assertEqual(f.read(), experimenter.encode("cp1250"))

                # The next start offers the remembered experimenter.
                before = harness.snapshot(workdir)
                program, dialog, _ = self.start(None, None, workdir=workdir)
                self.desktop.key(*["Tab"] * TABS_FROM_START_TO["experimenter"])
                self.desktop.key("End")
                self.desktop.type(END_MARK)
                copied = self.desktop.copy_text("shift+Home", "ctrl+c")
                self.assertEqual(copied, experimenter + END_MARK, "experimenter field")
                self.quit_and_check(program, workdir, before,
                                    BACKTABS_FROM_EXPERIMENTER_TO_QUIT)
                self.desktop.end_program(program)

    def test_aa_cfg_saved_by_notepad(self):
        """aa.cfg as Notepad saves it, in UTF-8 with and without a byte order mark
        and in UTF-16 ("Unicode") of either byte order: the name is offered, goes
        into the header, and aa.cfg is written back, in code page 1250."""
        experimenter = "Szűts Éva"
        text = experimenter + "\r\n"
        encodings = [
            ("utf8-bom", b"\xef\xbb\xbf" + text.encode("utf-8")),
            ("utf8", text.encode("utf-8")),
            ("utf16le", b"\xff\xfe" + text.encode("utf-16-le")),
            ("utf16be", b"\xfe\xff" + text.encode("utf-16-be")),
        ]
        for label, aa_cfg in encodings:
            with self.subTest(encoding=label):
                workdir = self.desktop.workdir(f"notepad-cfg-{label}", aa_cfg=aa_cfg)
                program = self.desktop.start_program(OPTIONS.exe, workdir)
                self.addCleanup(self.desktop.end_program, program)
                person = participant.Participant(self.desktop, program, workdir, "P017")
                person.sign_in()  # keeps the experimenter offered
                person.welcome()
                person.wait_opening()
                self.desktop.key("Escape")
                self.assertEqual(program.wait("the program to exit after Esc"), 1)
                self.desktop.end_program(program)
                header = participant.examination_header(b"P017", experimenter.encode("cp1250"))
                self.assertEqual(person.read()[:len(header)], header)
                with open(os.path.join(workdir, "aa.cfg"), "rb") as f:
                    self.assertEqual(f.read(), experimenter.encode("cp1250"))


def main():
    harness.run_test_module(OPTIONS)


if __name__ == "__main__":
    main()
