"""test_refusals.py - kelora.exe refuses to start an examination whose record it cannot keep,
and warns when a result file has become incomplete.

"Új vizsgálat" with a participant name that would lead the result file
elsewhere, with a sound file missing, or with a result file that cannot be
opened shows a message box owned by the sign-in dialog and leaves the dialog
open with its fields as they were, having written nothing. An examination
whose result file stops taking writes half-way ends with the "Hiányos
eredményfájl" warning before the process exits.

The texts on the screen are read with tests/wine/wine_probe.exe, which runs
on the same Wine desktop and asks the windows themselves (Wine's message box
does not copy itself to the clipboard).

Run: python3 tests/wine/test_refusals.py --exe build/windows/shell/kelora.exe \\
         --probe build/windows/tests/wine/wine_probe.exe [TestClass]
     (ctest --preset windows -R wine.refusals runs it with the built programs)
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, probe=None, wineprefix=None, artifacts=None)

# The program's messages, as the experimenter reads them.
BAD_NAME_CAPTION = "Hibás alanynév"
BAD_NAME_SEPARATOR = ("Az alany neve nem tartalmazhat \\, / vagy : jelet, mert a név az "
                      "eredményfájl nevébe kerül.")
BAD_NAME_CONTROL = "Az alany neve nem tartalmazhat vezérlőkaraktert (például tabulátort)."
BAD_NAME_RESERVED = ('Az alany neve nem tartalmazhatja a * ? " < > | jelek egyikét sem, mert a '
                     "név az eredményfájl nevébe kerül.")
BAD_NAME_TRAILING = ("Az alany neve (az eredményfájl nevébe kerülő első 39 karaktere) nem "
                     "végződhet ponttal vagy szóközzel.")
BAD_NAME_FORMULA = ("Az alany neve nem kezdődhet =, +, - vagy @ jellel, mert a "
                    "táblázatkezelők képletként olvassák.")
BAD_EXPERIMENTER_CAPTION = "Hibás vizsgálónév"
BAD_EXPERIMENTER_CONTROL = ("A vizsgáló neve nem tartalmazhat vezérlőkaraktert (például "
                            "tabulátort).")
BAD_EXPERIMENTER_FORMULA = ("A vizsgáló neve nem kezdődhet =, +, - vagy @ jellel, mert a "
                            "táblázatkezelők képletként olvassák.")
MISSING_SOUNDS_CAPTION = "Hiányzó hangfájlok"
MISSING_SOUNDS_INTRO = ("A következő hangfájlok hiányoznak a munkakönyvtárból, vagy nem "
                        "olvashatók:")
MISSING_SOUNDS_HINT = ("A program csomagjában a hangok\\ mappában van a nyolc bemutató hang "
                       "(1.wav ... 8.wav): másolja onnan a hiányzó fájlokat a munkakönyvtárba "
                       "(dupla kattintással indítva ez a kelora.exe mappája), vagy tegye oda a "
                       "saját hangjait ugyanezekkel a nevekkel.")
NOT_STARTED = "A vizsgálat nem indult el."
OPEN_FAILED_CAPTION = "Az eredményfájl nem nyitható meg"
OPEN_FAILED_INTRO = "Az eredményfájl nem nyitható meg, és nem is hozható létre:"
INCOMPLETE_CAPTION = "Hiányos eredményfájl"
INCOMPLETE_TEXT = ("Az eredményfájlba nem sikerült minden adatot beírni (például megtelt a "
                   "lemez, vagy egy másik program zárolta vagy törölte a fájlt). Az "
                   "eredményfájl hiányos:")
UNWRITTEN_LABEL = "Ami nem került a fájlba:"

EXPERIMENT_TITLE = "Kelora V1.1 kísérleti program"
# The same, as xdotool's regular expressions.
WELCOME_TITLE_PATTERN = "^ - Tájékoztatás -$"
EXPERIMENT_TITLE_PATTERN = r"^Kelora V1\.1 kísérleti program$"

# Control ids of the sign-in dialog, and the message box's text control.
NEW_EXAMINATION, PARTICIPANT, EXPERIMENTER = 401, 403, 404
MESSAGE_TEXT = 0xFFFF

# After the dialog's tick, and again after a message box, the focus rests
# on "Új vizsgálat"; the tab order then runs 402, 400, 403 participant, 405,
# 404 experimenter, 406. Tabbing into a field selects its text, so typing
# replaces it.
TABS_TO = {PARTICIPANT: 3, EXPERIMENTER: 5}
# From "Új vizsgálat" back to "Kilépés".
TABS_TO_QUIT = 2

# Windows error codes whose system texts a refusal quotes.
ERROR_ACCESS_DENIED = 5
ERROR_SHARING_VIOLATION = 32

KELORA_CLASS = r"^kelora\.exe$"
# Rows at the bottom of the experiment window left out when its question
# screens are compared: the status bar and then some.
STATUS_BAR_ROOM = 60


def above_status_bar(shot, window):
    """The pixels of a window's rows above its status bar (whose texts change per trial)."""
    rows = []
    for y in range(max(window.y, 0), min(window.y + window.height - STATUS_BAR_ROOM, shot.height)):
        start = (y * shot.width + max(window.x, 0)) * 3
        rows.append(shot.rgb[start:start + window.width * 3])
    return b"".join(rows)


class Case:
    """One row of a table: what is done, and what the box then says."""

    def __init__(self, label, value, caption, text):
        self.label, self.value, self.caption, self.text = label, value, caption, text

    def __repr__(self):
        return f"Case({self.label!r}, {self.value!r})"


class GuiTestCase(harness.DesktopTestCase):
    """One WineDesktop for all cases of a class; each case starts the program anew."""

    options = OPTIONS
    required = ("exe", "probe")

    # the probe

    def top_windows(self):
        """The visible top-level windows of the desktop, as wine_probe lists them."""
        return self.desktop.top_windows(OPTIONS.probe)

    def system_message(self, code):
        """The system's text for an error code, as the program quotes it."""
        return self.desktop.probe(OPTIONS.probe, "message", str(code)).rstrip("\r\n .")

    def obstruct(self, workdir, how, file_name):
        """Runs wine_probe lock|hold on a file until the desktop's programs end."""
        helper = self.desktop.start_program(OPTIONS.probe, workdir, args=(how, file_name))
        word = {"lock": "locked", "hold": "held"}[how]
        harness.wait_until(f"wine_probe {how} {file_name}",
                           lambda: word in helper.log() or not helper.running(),
                           harness.WINDOW_TIMEOUT)
        self.assertIn(word, helper.log(), f"wine_probe {how} {file_name}: {helper.log()}")
        return helper

    @staticmethod
    def child(window, control_id):
        for child in window["children"]:
            if child["id"] == control_id:
                return child["text"]
        raise AssertionError(f"no control {control_id} in {window}")

    def sign_in_dialog(self, windows):
        dialogs = [w for w in windows if w["class"] == "#32770" and w["caption"] == ""
                   and any(c["id"] == NEW_EXAMINATION for c in w["children"])]
        self.assertEqual(len(dialogs), 1, f"the sign-in dialog among {windows}")
        return dialogs[0]

    # the program

    def start(self, workdir, **options):
        """Starts kelora.exe in workdir; returns (program, the dialog's X window)."""
        program = self.desktop.start_program(OPTIONS.exe, workdir, **options)
        self.addCleanup(self.desktop.end_program, program)
        dialog = self.desktop.wait_window("the sign-in dialog", cls=KELORA_CLASS,
                                          predicate=harness.is_sign_in_dialog, program=program)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        return program, dialog

    def fill(self, dialog, control_id, text):
        """Replaces a field's text, from and back to "Új vizsgálat"."""
        self.desktop.focus(dialog)
        self.desktop.key(*["Tab"] * TABS_TO[control_id])
        if any(ch < " " for ch in text):  # control characters cannot be typed
            self.desktop.set_clipboard(text)
            self.desktop.key("ctrl+v")
        else:
            self.desktop.type(text)
        self.desktop.key(*["shift+Tab"] * TABS_TO[control_id])

    def refused(self, program, dialog, case, fields):
        """Presses "Új vizsgálat" and checks the box that refuses it, then closes the box.

        fields: {control id: text} that the dialog must still hold afterwards.
        """
        self.desktop.key("space")
        box = self.desktop.wait_window(
            f"a message box after Új vizsgálat ({case.label})", cls=KELORA_CLASS,
            program=program, predicate=lambda w: w.id != dialog.id)
        shot = self.desktop.screenshot(f"{case.label}-box")
        self.assertEqual(box.name, case.caption, f"caption of the box; screen: {shot.path}")

        windows = self.top_windows()
        shown = [w for w in windows if w["caption"] == case.caption]
        self.assertEqual(len(shown), 1, f"one box captioned {case.caption!r}: {windows}")
        signed_in = self.sign_in_dialog(windows)
        self.assertEqual(shown[0]["owner"], signed_in["hwnd"],
                         "the box must be owned by the sign-in dialog")
        self.assertFalse(signed_in["enabled"],
                         "the sign-in dialog must wait while the box is up")
        self.assertEqual(self.child(shown[0], MESSAGE_TEXT), case.text,
                         f"text of the box; screen: {shot.path}")

        self.desktop.focus(box)
        self.desktop.key("Return")
        self.desktop.wait_gone(f"the box ({case.label})", box)
        self.assertTrue(program.running(), f"the program ended after the box ({case.label})")
        signed_in = self.sign_in_dialog(self.top_windows())
        self.assertTrue(signed_in["enabled"], "the sign-in dialog must take input again")
        for control_id, text in fields.items():
            self.assertEqual(self.child(signed_in, control_id), text,
                             f"field {control_id} after the box ({case.label})")

    def quit(self, program, dialog, workdir, before):
        """Kilépés: exit code 0, and the working directory as it was."""
        self.desktop.focus(dialog)
        self.desktop.key(*["Tab"] * TABS_TO_QUIT, "space")
        code = program.wait("the program to exit after Kilépés")
        self.assertEqual(code, 0, f"exit code after Kilépés; log: {program.log_path}")
        self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                         "a refused examination must write nothing (no Kelora_ file, no aa.cfg)")


# Participant names that would lead the result file out of the working
# directory, or that the file system would refuse or change. Typed one after
# another into one sign-in dialog.
BAD_NAMES = [
    Case("slash", "a/b", BAD_NAME_CAPTION, BAD_NAME_SEPARATOR),
    Case("parent-folder", "..\\x", BAD_NAME_CAPTION, BAD_NAME_SEPARATOR),
    Case("drive", "C:x", BAD_NAME_CAPTION, BAD_NAME_SEPARATOR),
    Case("backslash-at-end", "P017\\", BAD_NAME_CAPTION, BAD_NAME_SEPARATOR),
    Case("star", "a*", BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    Case("question-mark", "P0?7", BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    Case("quote", 'P"17', BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    Case("angle-brackets", "<P017>", BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    Case("bar", "P0|17", BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    Case("tab", "P0\t17", BAD_NAME_CAPTION, BAD_NAME_CONTROL),
    Case("control-byte", "P0\x0117", BAD_NAME_CAPTION, BAD_NAME_CONTROL),
    Case("trailing-dot", "P017.", BAD_NAME_CAPTION, BAD_NAME_TRAILING),
    Case("trailing-blank", "P017 ", BAD_NAME_CAPTION, BAD_NAME_TRAILING),
    Case("accented-trailing-dot", "Győző.", BAD_NAME_CAPTION, BAD_NAME_TRAILING),
    # The file name takes the first 39 characters: here they end in a dot.
    Case("dot-at-39", "a" * 38 + ".bc", BAD_NAME_CAPTION, BAD_NAME_TRAILING),
    # The header takes up to 49: a star beyond the file name's part counts too.
    Case("star-at-45", "b" * 44 + "*", BAD_NAME_CAPTION, BAD_NAME_RESERVED),
    # A spreadsheet would run these from the tables as formulas.
    Case("formula-equals", "=1+1", BAD_NAME_CAPTION, BAD_NAME_FORMULA),
    Case("formula-plus", "+36", BAD_NAME_CAPTION, BAD_NAME_FORMULA),
    Case("formula-minus", "-P017", BAD_NAME_CAPTION, BAD_NAME_FORMULA),
    Case("formula-at", "@P017", BAD_NAME_CAPTION, BAD_NAME_FORMULA),
]


class BadNameTest(GuiTestCase):
    """A refused participant name: the box, the dialog kept open, nothing written."""

    def test_bad_names(self):
        # The experimenter field is changed first, so that an aa.cfg written
        # by a refused start would show.
        workdir = self.desktop.workdir("bad-names", aa_cfg="Győri Ildikó".encode("cp1250"))
        before = harness.snapshot(workdir)
        program, dialog = self.start(workdir)
        self.fill(dialog, EXPERIMENTER, "Kiss Péter")
        for case in BAD_NAMES:
            with self.subTest(case=case.label):
                self.fill(dialog, PARTICIPANT, case.value)
                self.refused(program, dialog, case,
                             {PARTICIPANT: case.value, EXPERIMENTER: "Kiss Péter"})
        self.quit(program, dialog, workdir, before)


class BadExperimenterNameTest(GuiTestCase):
    """The experimenter's name: offered without aa.cfg's line end; a control character or a
    formula's first character refused."""

    def test_line_end_in_config_and_refused_names(self):
        # As `echo Lab2>aa.cfg` leaves it.
        workdir = self.desktop.workdir("bad-experimenter", aa_cfg=b"Lab2\r\n")
        before = harness.snapshot(workdir)
        program, dialog = self.start(workdir)
        offered = self.child(self.sign_in_dialog(self.top_windows()), EXPERIMENTER)
        self.assertEqual(offered, "Lab2", "the name from aa.cfg, without its line end")
        self.fill(dialog, PARTICIPANT, "P051")
        for case in [Case("tab", "La\tb2", BAD_EXPERIMENTER_CAPTION, BAD_EXPERIMENTER_CONTROL),
                     Case("control-byte", "Lab\x012", BAD_EXPERIMENTER_CAPTION,
                          BAD_EXPERIMENTER_CONTROL),
                     Case("formula-equals", "=Lab2", BAD_EXPERIMENTER_CAPTION,
                          BAD_EXPERIMENTER_FORMULA),
                     # The name is taken without the blanks around it.
                     Case("formula-at-after-blank", " @Lab2", BAD_EXPERIMENTER_CAPTION,
                          BAD_EXPERIMENTER_FORMULA)]:
            with self.subTest(case=case.label):
                self.fill(dialog, EXPERIMENTER, case.value)
                self.refused(program, dialog, case, {PARTICIPANT: "P051", EXPERIMENTER: case.value})
        self.quit(program, dialog, workdir, before)


def missing_sounds_text(names):
    """Every missing file by its whole name, one to a line, then where the bundle keeps them."""
    return (MISSING_SOUNDS_INTRO + "\r\n\r\n" + "\r\n".join(names) + "\r\n\r\n"
            + MISSING_SOUNDS_HINT + "\r\n\r\n" + NOT_STARTED)


class MissingSoundTest(GuiTestCase):
    """A sound file missing or empty: the box names it, the dialog stays open, nothing written.

    The sound files are looked at when "Új vizsgálat" is pressed, so the
    cases change the working directory under one open dialog.
    """

    # (label, what the working directory then lacks: {file: None missing,
    # b"" empty}, the files the box names)
    CASES = [
        ("5.wav-missing", {"5.wav": None}, ["5.wav"]),
        ("5.wav-empty-7.wav-missing", {"5.wav": b"", "7.wav": None}, ["5.wav", "7.wav"]),
        ("a-few-missing-or-empty", {"2.wav": None, "4.wav": b"", "6.wav": None, "8.wav": None},
         ["2.wav", "4.wav", "6.wav", "8.wav"]),
        ("all-missing", {f"{n}.wav": None for n in range(1, 9)},
         [f"{n}.wav" for n in range(1, 9)]),
    ]

    def test_missing_sounds(self):
        workdir = self.desktop.workdir("missing-sounds", aa_cfg=b"Lab2")
        with open(os.path.join(workdir, "1.wav"), "rb") as f:
            sound = f.read()
        program, dialog = self.start(workdir)
        self.fill(dialog, PARTICIPANT, "P017")
        for label, lacks, named in self.CASES:
            with self.subTest(case=label):
                for n in range(1, 9):  # every sound in place, then take some away
                    with open(os.path.join(workdir, f"{n}.wav"), "wb") as f:
                        f.write(sound)
                for name, data in lacks.items():
                    path = os.path.join(workdir, name)
                    if data is None:
                        os.remove(path)
                    else:
                        with open(path, "wb") as f:
                            f.write(data)
                before = harness.snapshot(workdir)
                case = Case(label, None, MISSING_SOUNDS_CAPTION, missing_sounds_text(named))
                self.refused(program, dialog, case, {PARTICIPANT: "P017", EXPERIMENTER: "Lab2"})
                self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                                 f"nothing may be written when sounds are missing ({label})")
        before = harness.snapshot(workdir)
        self.quit(program, dialog, workdir, before)


class OpenFailedTest(GuiTestCase):
    """A result file that cannot be opened: the box with the system's reason, nothing written."""

    def open_failed_text(self, file_name, error_code):
        return (OPEN_FAILED_INTRO + "\r\n\r\n" + file_name + "\r\n"
                + self.system_message(error_code) + "\r\n\r\n" + NOT_STARTED)

    def test_unopenable_result_files(self):
        workdir = self.desktop.workdir("open-failed", aa_cfg=b"Lab2")
        # A folder where the result file should be.
        os.mkdir(os.path.join(workdir, "Kelora_Folder"))
        with open(os.path.join(workdir, "Kelora_Folder", "notes.txt"), "wb") as f:
            f.write(b"kept\r\n")
        # A result file that another program keeps open without sharing it.
        with open(os.path.join(workdir, "Kelora_Held"), "wb") as f:
            f.write(b"earlier examination\r\n")
        # A read-only result file. Wine maps the attribute to the Unix
        # permissions, which do not stop root.
        read_only = os.path.join(workdir, "Kelora_ReadOnly")
        with open(read_only, "wb") as f:
            f.write(b"earlier examination\r\n")
        os.chmod(read_only, 0o444)
        self.addCleanup(os.chmod, read_only, 0o644)

        before = harness.snapshot(workdir)
        program, dialog = self.start(workdir)
        self.obstruct(workdir, "hold", "Kelora_Held")
        cases = [
            Case("folder", "Folder", OPEN_FAILED_CAPTION,
                 self.open_failed_text("Kelora_Folder", ERROR_ACCESS_DENIED)),
            Case("held-by-another-program", "Held", OPEN_FAILED_CAPTION,
                 self.open_failed_text("Kelora_Held", ERROR_SHARING_VIOLATION)),
            Case("read-only", "ReadOnly", OPEN_FAILED_CAPTION,
                 self.open_failed_text("Kelora_ReadOnly", ERROR_ACCESS_DENIED)),
        ]
        for case in cases:
            with self.subTest(case=case.label):
                if case.label == "read-only" and os.geteuid() == 0:
                    self.skipTest("run as root, which the file's permissions do not stop")
                self.fill(dialog, PARTICIPANT, case.value)
                self.refused(program, dialog, case, {PARTICIPANT: case.value,
                                                     EXPERIMENTER: "Lab2"})
        self.quit(program, dialog, workdir, before)


class IncompleteResultTest(GuiTestCase):
    """A result file that stops taking writes during the examination: the warning at the end.

    The file stops taking writes once the first trial is set up, before the
    first answer. Two ways: a limit on the size of the files the process may
    write (the program's WriteFile then fails as on a full disk); and another
    program's exclusive lock on the whole file, which Windows enforces on
    WriteFile and this Wine does not (the case then skips).
    """

    def test_full_disk(self):
        self.check_incomplete("full-disk", lambda program, workdir, size:
                              program.limit_file_size(size))

    def test_locked_by_another_program(self):
        self.check_incomplete("locked", lambda program, workdir, size:
                              self.obstruct(workdir, "lock", "Kelora_W"))

    def check_incomplete(self, label, stop_writes):
        workdir = self.desktop.workdir(label, aa_cfg=b"Lab2")
        result = os.path.join(workdir, "Kelora_W")

        def recorded():
            with open(result, "rb") as f:
                return f.read()

        program, dialog = self.start(workdir, ignore_sigxfsz=True)
        self.fill(dialog, PARTICIPANT, "W")
        self.desktop.key("space")
        welcome = self.desktop.wait_window("the welcome screen", name=WELCOME_TITLE_PATTERN,
                                           program=program)
        self.desktop.focus(welcome)
        self.desktop.wait_settled("the welcome screen", window=welcome)
        self.desktop.key("g")
        experiment = self.desktop.wait_window("the experiment window",
                                              name=EXPERIMENT_TITLE_PATTERN, program=program)
        # The first trial's opening ("Trial   1 s,t ", no line end yet) is on
        # disk once the trial is set up.
        harness.wait_until("the first trial's opening in the result file",
                           lambda: os.path.exists(result) and recorded().endswith(b" ")
                           and b"\r\nTrial   1 " in recorded(), harness.WINDOW_TIMEOUT)
        before_answer = recorded()
        stop_writes(program, workdir, len(before_answer))

        self.desktop.focus(experiment)
        question = above_status_bar(
            self.desktop.wait_settled("the first trial", window=experiment), experiment)
        self.desktop.key("g")
        # The answer's record, then, after the feedback second, the second
        # trial's opening are due now. Esc counts only once the second trial
        # waits for its answer: when its question is on the screen again.
        # (Keys pressed while its sound plays wait in the queue; an Esc too
        # many would close the warning box.)
        harness.wait_until("the feedback", lambda: above_status_bar(
            self.desktop.screenshot("feedback", save=False), experiment) != question,
            harness.WINDOW_TIMEOUT)
        harness.wait_until("the second trial's question", lambda: above_status_bar(
            self.desktop.screenshot("question", save=False), experiment) == question,
            harness.WINDOW_TIMEOUT)
        self.desktop.key("Escape")

        def ended():
            if not program.running():
                return ["exited"]
            return [w for w in self.desktop.windows(cls=KELORA_CLASS)
                    if w.name not in ("", EXPERIMENT_TITLE)]

        box = harness.wait_until("the examination to end after Esc", ended,
                                 harness.WINDOW_TIMEOUT)[0]
        if box == "exited":
            code = program.wait("the program to exit after Esc")
            if recorded() != before_answer:
                self.skipTest(f"the answer reached the result file despite the {label} file "
                              f"(this platform does not fail such writes); exit code {code}")
            self.fail(f"the program exited ({code}) without the {INCOMPLETE_CAPTION!r} "
                      f"warning; log: {program.log_path}")

        shot = self.desktop.screenshot(f"{label}-warning")
        self.assertEqual(box.name, INCOMPLETE_CAPTION, f"caption; screen: {shot.path}")
        windows = self.top_windows()
        warnings = [w for w in windows if w["caption"] == INCOMPLETE_CAPTION]
        self.assertEqual(len(warnings), 1, f"one box captioned {INCOMPLETE_CAPTION!r}: {windows}")
        # The warning names the file and what is still unwritten: the first
        # answer's record and the second trial's opening, in that order.
        text = self.child(warnings[0], MESSAGE_TEXT)
        head = INCOMPLETE_TEXT + "\r\n\r\nKelora_W\r\n\r\n" + UNWRITTEN_LABEL + "\r\n"
        self.assertTrue(text.startswith(head), f"text {text!r}; screen: {shot.path}")
        self.assertRegex(text[len(head):], r"^l [01]   [ 0-9]{4}[0-9]\r\nTrial   2 [1-8],[lr] $",
                         f"the unwritten lines; screen: {shot.path}")
        self.assertTrue(program.running(), "the warning must come before the process ends")

        self.desktop.focus(box)
        self.desktop.key("Return")
        code = program.wait("the program to exit after the warning")
        self.assertEqual(code, 1, f"exit code with a result file open; log: {program.log_path}")
        self.assertEqual(recorded(), before_answer,
                         "nothing reaches the result file once it takes no writes")


def main():
    harness.run_test_module(OPTIONS)


if __name__ == "__main__":
    main()
