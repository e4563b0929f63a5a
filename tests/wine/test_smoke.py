"""test_smoke.py - kelora.exe starts under Wine, shows the sign-in dialog and quits cleanly.

Each case starts the real program in a fresh working directory on a private
X display (tests/wine/harness.py) and works it from the keyboard, as the
experimenter would.

Run: python3 tests/wine/test_smoke.py --exe build/windows/shell/kelora.exe [TestClass]
     (ctest --preset windows -R wine.smoke runs it with the built program)
"""

import argparse
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, wineprefix=None, artifacts=None)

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


def snapshot(directory):
    """{file name: bytes} of a working directory."""
    files = {}
    for name in sorted(os.listdir(directory)):
        with open(os.path.join(directory, name), "rb") as f:
            files[name] = f.read()
    return files


def changes(before, after):
    """What differs between two snapshots, one readable line per file."""
    lines = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            lines.append(f"{name}: removed")
        elif name not in before:
            lines.append(f"{name}: created, {after[name][:60]!r}")
        elif before[name] != after[name]:
            lines.append(f"{name}: {before[name][:60]!r} became {after[name][:60]!r}")
    return lines


def is_sign_in_dialog(window):
    # Wine gives the caption-less dialog an empty title; the program's other
    # windows of the same class have a title or are 1x1 helpers.
    return window.name == "" and window.width > 300 and window.height > 200


class GuiTestCase(unittest.TestCase):
    """One WineDesktop for all cases of a class; each case starts the program anew."""

    @classmethod
    def setUpClass(cls):
        if not OPTIONS.exe:
            raise unittest.SkipTest("no program to test: pass --exe PATH/kelora.exe")
        if not os.path.isfile(OPTIONS.exe):
            raise FileNotFoundError(f"{OPTIONS.exe} does not exist: build it first")
        artifacts = None
        if OPTIONS.artifacts:
            artifacts = os.path.join(OPTIONS.artifacts, cls.__name__)
            shutil.rmtree(artifacts, ignore_errors=True)  # the last run's pictures
        cls.desktop = harness.WineDesktop(wineprefix=OPTIONS.wineprefix, artifacts=artifacts)
        cls.desktop.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def start(self, label, aa_cfg):
        """Starts kelora.exe in a new working directory; returns (program, dialog, workdir)."""
        workdir = self.desktop.workdir(label, aa_cfg=aa_cfg)
        program = self.desktop.start_program(OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        dialog = self.desktop.wait_window("the sign-in dialog", cls=r"^kelora\.exe$",
                                          predicate=is_sign_in_dialog, program=program)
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
        self.assertEqual(changes(before, snapshot(workdir)), [],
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
        before = snapshot(workdir)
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
        before = snapshot(workdir)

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
        self.assertEqual(changes(before, snapshot(workdir)), [],
                         "Esc, the usage hints and Kilépés must leave the working directory "
                         "as it was")


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--exe", default=os.environ.get("KELORA_EXE"))
    parser.add_argument("--wineprefix")
    parser.add_argument("--artifacts")
    options, rest = parser.parse_known_args()
    OPTIONS.__dict__.update(vars(options))
    if OPTIONS.exe:
        OPTIONS.exe = os.path.abspath(OPTIONS.exe)
    harness.stop_cleanly_on_sigterm()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
