"""test_locales.py - kelora.exe is right whatever the PC's language for non-Unicode programs.

The same sign-in and the same short examination under one system locale,
given with --locale: hu_HU.UTF-8 (ANSI code page 1250, the program's own),
en_US.UTF-8 (1252), ru_RU.UTF-8 (1251) or ja_JP.UTF-8 (932, double-byte).
Wine takes its code pages from the locale each program starts in; the test
first checks that it did, so that no run passes in the wrong code page.

In every locale:
- the usage hints box reads " ... betű," and "... áthelyezhetők." (its text
  read back in UTF-16 by wine_probe), and the windows' titles and the status
  bar read as they should;
- a participant name with a Cyrillic letter and an experimenter name with a
  CJK character are refused with a box that names the character, and
  nothing is written;
- "Bőrű Ödön", examined by "Kovács Éva", answers three trials and ends with
  Esc: the result file is "Kelora_Bőrű Ödön", its bytes (code page 1250)
  equal tests/wine/golden/locale_early_end.txt once the date, the time, the
  sound pairs and the reaction times are masked, and aa.cfg holds
  "Kovács Éva" in code page 1250.

Run: python3 tests/wine/test_locales.py --exe build/windows/shell/kelora.exe \\
         --probe build/windows/tests/wine/wine_probe.exe --locale en_US.UTF-8
     (ctest --preset windows -R wine.locales runs it in the four locales)
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant as pt  # noqa: E402
import test_refusals as refusals  # noqa: E402

OPTIONS = refusals.OPTIONS
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden",
                      "locale_early_end.txt")

PARTICIPANT = "Bőrű Ödön"
EXPERIMENTER = "Kovács Éva"
# Right, wrong, right in phase 1 (stimulus 1 every time), then Esc while the
# fourth trial waits: every byte but the date, the time, the pairs and the
# reaction times follows from that.
PLAN = {1: "cwc"}
ANSWERS = 3

BAD_NAME_UNMAPPABLE = ("Az alany neve olyan karaktert tartalmaz, amely az eredményfájl "
                       "közép-európai (1250-es) kódlapjában nem írható le:")
BAD_EXPERIMENTER_UNMAPPABLE = ("A vizsgáló neve olyan karaktert tartalmaz, amely az "
                               "eredményfájl közép-európai (1250-es) kódlapjában nem írható le:")


def unmappable_text(intro, character, code_point):
    return f'{intro}\r\n\r\n"{character}" ({code_point})\r\n\r\n{refusals.NOT_STARTED}'


# (label, field, what is pasted there, box caption, box text); the other
# field holds `other` meanwhile.
UNMAPPABLE_CASES = [
    ("cyrillic-participant", refusals.PARTICIPANT, "Bőrű Жан", refusals.BAD_NAME_CAPTION,
     unmappable_text(BAD_NAME_UNMAPPABLE, "Ж", "U+0416")),
    ("cjk-experimenter", refusals.EXPERIMENTER, "Kovács 山田",
     refusals.BAD_EXPERIMENTER_CAPTION, unmappable_text(BAD_EXPERIMENTER_UNMAPPABLE, "山", "U+5C71")),
]


def masked(data):
    """The result file's bytes with the date, the time, the sound pairs and the
    reaction times replaced by #, after their form has been checked."""
    problems = []
    date = pt.DATE_BLOCK.search(data)
    if not date:
        return data, ["no date block"]
    problems += pt.check_pairs(data[date.end():date.end() + 20])
    out = (data[:date.start()] + b"####.##.##\r\nTime: ##:##:##\r\n"
           + b"#,#\r\n" * 4 + data[date.end() + 20:])
    out = re.sub(rb"(Trial[ 0-9]{4} [1-8],[lr] [lr] [01] [ *] )( {0,4}[0-9]{1,5})\r\n",
                 rb"\1#####\r\n", out)
    return out, problems


class LocaleTest(refusals.GuiTestCase):
    """Names, file name, record and texts in one locale (--locale)."""

    def paste(self, dialog, control_id, text):
        """Replaces a field's text from the clipboard, from and back to "Új vizsgálat"."""
        self.desktop.focus(dialog)
        self.desktop.key(*["Tab"] * refusals.TABS_TO[control_id])
        self.desktop.set_clipboard(text)
        self.desktop.key("ctrl+v")
        self.desktop.key(*["shift+Tab"] * refusals.TABS_TO[control_id])

    def clear(self, dialog, control_id):
        """Empties a field (tabbing into it selects its text)."""
        self.desktop.focus(dialog)
        self.desktop.key(*["Tab"] * refusals.TABS_TO[control_id], "Delete")
        self.desktop.key(*["shift+Tab"] * refusals.TABS_TO[control_id])

    def test_names_texts_and_record(self):
        locale = OPTIONS.locale or "hu_HU.UTF-8"
        self.assertEqual(*self.desktop.ansi_code_page_check(OPTIONS.probe, locale))

        workdir = self.desktop.workdir("locale")
        before = harness.snapshot(workdir)
        program, dialog = self.start(workdir)
        self.check_usage_hints(program, dialog)
        for label, field, text, caption, box_text in UNMAPPABLE_CASES:
            with self.subTest(case=label):
                self.paste(dialog, field, text)
                other = {refusals.PARTICIPANT: "", refusals.EXPERIMENTER: ""}
                other[field] = text
                self.refused(program, dialog, refusals.Case(label, text, caption, box_text),
                             other)
                self.clear(dialog, field)
                self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                                 f"a refused name must write nothing ({label})")

        person = pt.Participant(self.desktop, program, workdir, PARTICIPANT, EXPERIMENTER,
                                shoot=lambda label: label if label == "welcome" else None)
        person.sign_in()
        person.welcome()
        self.assertEqual(person.run(PLAN, stop=pt.stop_after(ANSWERS)), "stopped")
        person.wait_opening()
        self.check_experiment_window()
        self.desktop.key("Escape")
        self.assertEqual(program.wait("the program to exit after Esc"), 1,
                         f"exit code; log: {program.log_path}")
        self.desktop.end_program(program)

        self.assertEqual(sorted(f for f in os.listdir(workdir) if f.startswith("Kelora_")),
                         ["Kelora_" + PARTICIPANT])
        with open(GOLDEN, "rb") as f:
            golden = f.read()
        data, problems = masked(person.read())
        self.assertEqual(problems, [])
        self.assertEqual(data, golden, f"result file {person.result_path}")
        with open(os.path.join(workdir, "aa.cfg"), "rb") as f:
            self.assertEqual(f.read(), EXPERIMENTER.encode("cp1250"))

    def check_usage_hints(self, program, dialog):
        """Tájékoztató: the box's caption and text in UTF-16, ő and ű among them."""
        self.desktop.key("Tab", "space")
        hints = self.desktop.wait_window(
            "the usage hints box", cls=refusals.KELORA_CLASS, program=program,
            predicate=lambda w: w.name == pt.HINTS_CAPTION)
        shot = self.desktop.screenshot("usage-hints")
        texts = self.desktop.window_texts(pt.HINTS_CAPTION, OPTIONS.probe)
        self.assertIsNotNone(texts, f"no window captioned {pt.HINTS_CAPTION!r}; "
                                    f"screen: {shot.path}")
        statics = [text for cls, text in texts[1:] if cls.lower() == "static" and text]
        self.assertEqual(len(statics), 1, f"the box's texts: {texts}")
        self.assertIn("a JOBB gomb az m vagy a h betű\r\n", statics[0])
        self.assertIn("Kívánság szerint ezek áthelyezhetők.\r\n", statics[0])
        self.assertIn("reakcióidőt is, ms-ban kifejezve.\r\n", statics[0])
        self.desktop.focus(hints)
        self.desktop.key("Return")
        self.desktop.wait_gone("the usage hints box", hints)
        # The focus went back to "Tájékoztató"; the refusals start from
        # "Új vizsgálat".
        self.desktop.focus(dialog)
        self.desktop.key("shift+Tab")

    def check_experiment_window(self):
        """The title and the status bar's first part, read back in UTF-16."""
        texts = self.desktop.window_texts(refusals.EXPERIMENT_TITLE, OPTIONS.probe)
        self.assertIsNotNone(texts, f"no window titled {refusals.EXPERIMENT_TITLE!r}")
        bars = [text for cls, text in texts[1:] if cls.lower() == "msctls_statusbar32"]
        self.assertEqual(bars, ["1.fázis"], f"the experiment window's children: {texts}")


def main():
    harness.run_test_module(OPTIONS, arguments=harness.PROGRAM_ARGUMENTS
                            + (("--locale", None),))


if __name__ == "__main__":
    main()
