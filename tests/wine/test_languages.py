"""test_languages.py - kelora.exe in other languages than Hungarian, under Wine.

The real program on a private X display (tests/wine/harness.py), driven by
the scripted participant (tests/wine/participant.py), with a language chosen
as a lab chooses it: a kelora-language.txt in the working folder (or beside
kelora.exe). The texts that the windows show are read back from the window
system with wine_probe (the sign-in dialog's controls, the usage hints' box,
a refusal, the status bar's parts) and compared with the language file's
texts; the windows are found by their titles in the language.

- English, built in (`language = en`): one whole examination, all seven
  phases, its result file byte for byte with the English title line and
  UTF-8 names, read back by kelora-report.exe.
- German, from a file: letters with diacritics on every screen, names that
  code page 1250 cannot write, a refusal in German; a few trials, then Esc.
- Arabic, from a file: the screens drawn right to left, the lines at the
  right margin, the status bar read right to left, the LEFT and RIGHT sides
  where the keys are; a few trials, then Esc.
- The choice itself: a file beside kelora.exe when the working folder has
  none; a broken file refused with one message before the dialog, and no
  examination.

Every run leaves screenshots of its screens in the artifacts folder.

Run: python3 tests/wine/test_languages.py --exe build/windows/shell/kelora.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --report build/windows/tools/kelora-report.exe [TestClass]
     (ctest --preset windows -R wine.languages runs it with the built programs)
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant as pt  # noqa: E402
import test_examination  # noqa: E402

LANGUAGE_FILE = "kelora-language.txt"
SHIPPED = os.path.join(harness.ROOT, "languages")
TEST_LANGUAGES = os.path.join(harness.ROOT, "tests", "core", "languages")
REFUSAL_CAPTION = "Language file refused - Hibás nyelvi fájl"

# The sign-in dialog's controls and the keys of their texts.
DIALOG_TEXTS = {
    401: "dialog.button.start",
    402: "dialog.button.hints",
    400: "dialog.button.exit",
    405: "dialog.label.participant",
    406: "dialog.label.experimenter",
}
PARTICIPANT_FIELD = 403
EXPERIMENTER_FIELD = 404


def read_language(path):
    """{key: text} of a language file, read by its documented format."""
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    texts = {}
    for line in lines:
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        key, _, text = line.partition("=")
        text = text.strip()
        if len(text) >= 2 and text[0] == text[-1] == '"':
            text = text[1:-1]
        texts[key.strip()] = text
    return texts


def with_number(text, number):
    return text.replace("{n}", number)


class LanguageCase(pt.ExaminationCase):
    required = ("exe", "probe", "report")

    def start(self, label, language_file, aa_cfg=None):
        """A working folder holding the language file; kelora.exe started in it."""
        with open(language_file, "rb") as f:
            workdir = self.desktop.workdir(label, aa_cfg=aa_cfg,
                                           files={LANGUAGE_FILE: f.read()})
        program = self.desktop.start_program(pt.OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        return workdir, program

    def participant(self, program, workdir, texts, name, experimenter, rtl=False,
                    shoot=lambda label: label):
        return pt.Participant(
            self.desktop, program, workdir, name, experimenter, shoot=shoot,
            titles=(texts["window.instructions"], texts["window.experiment"]),
            right_to_left=rtl)

    def dialog_listing(self):
        dialogs = [w for w in self.desktop.top_windows(pt.OPTIONS.probe)
                   if any(c["id"] == 401 for c in w["children"])]
        self.assertEqual(len(dialogs), 1, "one sign-in dialog")
        return dialogs[0]

    def check_dialog_texts(self, texts, experimenter=""):
        """The dialog's buttons and labels say the language's texts, and each
        text fits its control (the control is at least as wide as its text
        needs by the screenshot: nothing of the control's face is cut)."""
        listing = self.dialog_listing()
        shown = {c["id"]: c["text"] for c in listing["children"]}
        self.assertEqual({i: shown.get(i) for i in DIALOG_TEXTS},
                         {i: texts[k] for i, k in DIALOG_TEXTS.items()})
        self.assertEqual(shown.get(PARTICIPANT_FIELD), "")
        self.assertEqual(shown.get(EXPERIMENTER_FIELD), experimenter)
        # No control overlaps another.
        rects = {c["id"]: c["rect"] for c in listing["children"] if c["id"] != 65535}
        for a in rects:
            for b in rects:
                if a < b:
                    ax, ay, aw, ah = rects[a]
                    bx, by, bw, bh = rects[b]
                    overlap = ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
                    self.assertFalse(overlap, f"controls {a} and {b} overlap: {rects}")

    def check_hints_box(self, program, texts):
        """The second button opens the usage hints in the language."""
        caption = texts["hints.caption"]
        self.desktop.key("Tab", "space")  # from the new examination's button
        box = self.desktop.wait_window("the usage hints box", cls=r"^kelora\.exe$",
                                       program=program,
                                       predicate=lambda w: w.name == caption)
        self.desktop.wait_settled("the usage hints box", window=box)
        shot = self.desktop.screenshot("usage-hints")
        listing = self.desktop.window_texts(caption, pt.OPTIONS.probe)
        statics = [text for cls, text in listing[1:] if cls.lower() == "static" and text]
        self.assertEqual(statics, ["".join(texts[f"hints.{n}"] + "\r\n"
                                           for n in range(1, 10))], shot.path)
        self.desktop.focus(box)
        self.desktop.key("Return")
        self.desktop.wait_gone("the usage hints box", box)
        self.desktop.focus(self.wait_dialog(program))
        self.desktop.key("shift+Tab")  # back to the new examination's button

    def wait_dialog(self, program):
        return self.desktop.wait_window("the sign-in dialog", cls=r"^kelora\.exe$",
                                        predicate=harness.is_sign_in_dialog,
                                        program=program)

    def status_texts(self, exam):
        hwnd = next(w["hwnd"] for w in self.desktop.top_windows(pt.OPTIONS.probe)
                    if w["caption"] == exam.experiment_title)
        return json.loads(self.probe("status", str(hwnd)))

    def check_status_bar(self, exam, texts, opening, rtl=False):
        """The status bar of the trial now open, in the language's labels."""
        number, stimulus, target = opening
        phase = exam.protocol.phase
        expected = [
            with_number(texts["status.phase"], str(phase)),
            with_number(texts["status.block_length"], "%2d" % len(pt.BLOCKS[phase])),
            with_number(texts["status.trial"], "%4d" % number),
            "%d,%s " % (stimulus, target),
            with_number(texts["status.correct_count"], "%2d" % exam.protocol.run),
            "",
        ]
        parts = self.status_texts(exam)
        self.assertEqual([p["text"] for p in parts], expected)
        self.assertEqual([p["rtl"] for p in parts[:5]], [rtl] * 5,
                         "the parts read right to left in a right-to-left language")

    def check_screen_side(self, shot, window, rtl):
        """An instruction screen's lines stand at the left margin, or at the
        right one in a right-to-left language, and none is cut at either
        edge."""
        layout = pt.Layout(window)
        width = window.width - 2 * pt.CLIENT_EDGE
        left = shot.colours(layout.x0, layout.y0, 8, 340)
        right = shot.colours(layout.x0 + width - 8, layout.y0, 8, 340)
        near_left = shot.colours(layout.x0, layout.y0, 120, 340)
        near_right = shot.colours(layout.x0 + width - 120, layout.y0, 120, 340)
        self.assertNotIn(pt.SCREEN_BODY_COLOUR, left | right,
                         f"a line touches the window's edge; {shot.path}")
        inked, blank = (near_right, near_left) if rtl else (near_left, near_right)
        self.assertIn(pt.SCREEN_BODY_COLOUR, inked, shot.path)
        self.assertNotIn(pt.SCREEN_BODY_COLOUR, blank, shot.path)

    def result_file(self, exam):
        return exam.read()


class EnglishExaminationTest(LanguageCase):
    """The built-in English, chosen by a file that only names it: a whole
    examination, found and read back in English."""

    def test_whole_examination_in_english(self):
        texts = read_language(os.path.join(SHIPPED, "english.txt"))
        choice = os.path.join(self.desktop.artifacts, "english-choice.txt")
        with open(choice, "w", encoding="utf-8") as f:
            f.write("language = en\n")
        workdir, program = self.start("english", choice)
        name, experimenter = "Zoë Brontë", "Ana Núñez"
        exam = self.participant(program, workdir, texts, name, experimenter)
        dialog = self.wait_dialog(program)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        self.check_dialog_texts(texts)
        self.check_hints_box(program, texts)
        exam.sign_in()
        exam.welcome()

        status = {}

        def look(opening, protocol):
            if (protocol.phase, opening[0]) in ((1, 1), (2, 3), (4, 5)):
                self.check_status_bar(exam, texts, opening)
                status[(protocol.phase, opening[0])] = True
            return False

        self.assertEqual(exam.run(test_examination.PLAN, stop=look, pictures=(
            lambda i, phase, number: test_examination.PICTURES.get((phase, number),
                                                                  (None, None)))),
                         "farewell")
        code = program.wait("the program to exit after the farewell")
        self.end(exam)
        self.assertEqual(len(status), 3, "the status bar read in three trials")
        self.assertEqual(code, 1)
        data = exam.read()
        expected, problems = pt.Expected(name.encode(), experimenter.encode(),
                                         language="en").build(data, exam.trials,
                                                              complete=True)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, exam.result_path)
        self.assertEqual(len(exam.trials), sum(test_examination.TRIALS_PER_PHASE.values()))
        self.assert_readable(exam.result_path, len(exam.trials))
        for label in ("welcome", "feedback-off notice", "farewell"):
            with self.subTest(screen=label):
                shot = exam.shots[label]
                self.check_screen_side(shot, exam.experiment_window, rtl=False)


class ShortRunCase(LanguageCase):
    """A language from a file: the dialog, a refusal, a few trials and Esc."""

    language = None       # the file's name in tests/core/languages
    rtl = False
    names = None          # (participant, experimenter)

    def run_language(self):
        path = os.path.join(TEST_LANGUAGES, self.language)
        texts = read_language(path)
        workdir, program = self.start(self.language.split(".")[0], path)
        name, experimenter = self.names
        exam = self.participant(program, workdir, texts, name, experimenter, rtl=self.rtl)
        dialog = self.wait_dialog(program)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        self.check_dialog_texts(texts)
        self.check_hints_box(program, texts)
        self.check_refusal(program, texts)

        exam.sign_in()
        exam.welcome()
        # Right, wrong, right: both feedback texts and pictures.
        for index, correct in enumerate((True, False, True)):
            opening = exam.wait_opening()
            self.check_status_bar(exam, texts, opening, rtl=self.rtl)
            trial = exam.answer(opening, correct, picture_question=f"question-{index + 1}",
                                picture_feedback=f"feedback-{index + 1}")
            exam.protocol.answer(trial.correct)
        data = self.escape_and_compare_language(exam, name, experimenter,
                                                texts["language"])
        self.assert_readable(exam.result_path, 3)
        self.check_screen_side(exam.shots["welcome"], exam.experiment_window, self.rtl)
        return data

    def check_refusal(self, program, texts):
        """A participant's name with a / is refused in the language."""
        self.desktop.key(*["Tab"] * 3)  # the participant's field
        self.desktop.type("a/b")
        self.desktop.key(*["shift+Tab"] * 3, "space")
        caption = texts["refusal.participant.caption"]
        box = self.desktop.wait_window("the refusal", cls=r"^kelora\.exe$", program=program,
                                       predicate=lambda w: w.name == caption)
        self.desktop.wait_settled("the refusal", window=box)
        shot = self.desktop.screenshot("refusal")
        listing = self.desktop.window_texts(caption, pt.OPTIONS.probe)
        statics = [text for cls, text in listing[1:] if cls.lower() == "static" and text]
        self.assertEqual(statics, [texts["refusal.participant.separator"]], shot.path)
        self.desktop.focus(box)
        self.desktop.key("Return")
        self.desktop.wait_gone("the refusal", box)
        self.desktop.focus(self.wait_dialog(program))
        self.desktop.key(*["Tab"] * 3, "End", "shift+Home", "Delete", *["shift+Tab"] * 3)

    def escape_and_compare_language(self, exam, name, experimenter, code):
        opening = exam.wait_opening()
        self.desktop.key("Escape")
        exit_code = exam.program.wait("the program to exit after Esc")
        self.end(exam)
        data = exam.read()
        self.assertEqual(exit_code, 1)
        expected, problems = pt.Expected(name.encode(), experimenter.encode(),
                                         language=code).build(
            data, exam.trials, open_trial_at_end=opening)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, exam.result_path)
        self.assertEqual(sorted(f for f in os.listdir(exam.workdir) if f.startswith("Kelora_")),
                         ["Kelora_" + name])
        return data


class GermanFileTest(ShortRunCase):
    """German from a file: ä ö ü ß drawn as written, names outside code page 1250."""

    language = "german.txt"
    names = ("Jürgen Groß", "Søren Åberg")

    def test_german_file(self):
        self.run_language()


class ArabicFileTest(ShortRunCase):
    """Arabic from a file, right to left; the sides stay where the keys are."""

    language = "arabic.txt"
    rtl = True
    names = ("سلمى", "يوسف")

    def test_arabic_file(self):
        self.run_language()


class ChoiceTest(LanguageCase):
    """Where the language comes from, and a file that cannot be used."""

    def test_file_beside_the_program(self):
        # The working folder has no language file; the program's folder has
        # one. The folder's name in code page 1250 ("ő"), or not writable in
        # it at all (Cyrillic), reached then by its short name.
        english = read_language(os.path.join(SHIPPED, "english.txt"))
        for label, folder_name in (("code-page-1250", "Győri program"),
                                   ("cyrillic", "программа")):
            with self.subTest(folder=folder_name):
                folder = os.path.join(self.desktop.artifacts, folder_name)
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                exe = os.path.join(folder, "kelora.exe")
                shutil.copy(pt.OPTIONS.exe, exe)
                with open(os.path.join(folder, LANGUAGE_FILE), "w", encoding="utf-8") as f:
                    f.write("language = en\n")
                workdir = self.desktop.workdir(f"beside-the-program-{label}", aa_cfg=b"Lab2")
                program = self.desktop.start_program(exe, workdir)
                try:
                    dialog = self.wait_dialog(program)
                    self.desktop.focus(dialog)
                    self.desktop.wait_settled("the sign-in dialog", window=dialog)
                    self.desktop.screenshot(f"beside-the-program-{label}")
                    self.check_dialog_texts(english, experimenter="Lab2")
                    self.desktop.key("Tab", "Tab", "space")  # the exit button
                    self.assertEqual(program.wait("the program to exit after the exit button"),
                                     0)
                finally:
                    self.desktop.end_program(program)

    def test_broken_file_is_refused_before_the_dialog(self):
        path = os.path.join(self.desktop.artifacts, "broken.txt")
        with open(os.path.join(TEST_LANGUAGES, "german.txt"), encoding="utf-8-sig") as f:
            lines = f.read().splitlines()
        at = next(i for i, l in enumerate(lines) if l.startswith("welcome.3"))
        lines.insert(at, "welcome.7 = Noch eine Zeile.")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        workdir, program = self.start("broken-language", path, aa_cfg=b"Lab2")
        before = harness.snapshot(workdir)
        box = self.desktop.wait_window("the refusal of the language file",
                                       cls=r"^kelora\.exe$", program=program,
                                       predicate=lambda w: w.name == REFUSAL_CAPTION)
        self.desktop.wait_settled("the refusal", window=box)
        shot = self.desktop.screenshot("language-file-refused")
        listing = self.desktop.window_texts(REFUSAL_CAPTION, pt.OPTIONS.probe)
        text = "".join(t for cls, t in listing[1:] if cls.lower() == "static")
        for part in (LANGUAGE_FILE, str(at + 1), "welcome.7"):
            self.assertIn(part, text, shot.path)
        self.assertEqual([w for w in self.desktop.windows(cls=r"^kelora\.exe$")
                          if harness.is_sign_in_dialog(w)], [],
                         "no sign-in dialog while the refusal is up")
        self.desktop.focus(box)
        self.desktop.key("Return")
        self.assertEqual(program.wait("the program to exit after the refusal"), 0)
        self.assertEqual(harness.changes(before, harness.snapshot(workdir)), [],
                         "a refused language file starts no examination")


if __name__ == "__main__":
    pt.main()
