"""test_layouts.py - answering on a keyboard layout without Latin letters, under Wine.

The desktop's X keyboard is Russian (setxkbmap -layout us,ru, switched to
Russian, as a Linux desktop with a Russian keyboard has it; see
keyboard.set_layout): the key that a US keyboard marks g gives "п", x "ч",
h "р", m "ь", and Wine gives kelora.exe the keys' messages as a Russian
Windows does: the Cyrillic letter in WM_CHAR, the key's own scan code. The scripted participant of
tests/wine/participant.py presses the answer keys by their places
(keyboard.PhysicalKeys, XTEST key codes), as a Russian participant would
press the keys that the instructions name, and the program must take them:
Left and Right in the result file, with their reaction times, the welcome
and notice screens dismissed, Esc ending the examination; a Cyrillic letter
from any other key answers nothing. Once with the program's own Hungarian
(the result file byte for byte as on a US keyboard) and once with a Russian
language file, whose file kelora-report.exe reads back as Russian.

Run: python3 tests/wine/test_layouts.py --exe build/windows/shell/kelora.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --report build/windows/tools/kelora-report.exe [TestClass]
     (ctest --preset windows -R wine.layouts runs it with the built programs)
"""

import csv
import io
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import harness  # noqa: E402
import keyboard  # noqa: E402
import participant as pt  # noqa: E402

# The answer keys and a key that answers nothing, by the names that a US
# keyboard gives them, and what a Russian one gives instead.
ANSWER_KEYS = ("g", "x", "h", "m")
RUSSIAN = {"g": ("Cyrillic_pe", "Cyrillic_PE"), "x": ("Cyrillic_che", "Cyrillic_CHE"),
           "h": ("Cyrillic_er", "Cyrillic_ER"), "m": ("Cyrillic_softsign", "Cyrillic_SOFTSIGN"),
           "f": ("Cyrillic_a", "Cyrillic_A")}
RUSSIAN_FILE = os.path.join(HERE, "..", "core", "languages", "russian.txt")
RUSSIAN_TITLE_LINE = b"Kelora - Acq. Equiv. (ru, UTF-8)\r\n"
# The sign-in dialog's participant field (its control id).
PARTICIPANT_FIELD = 403
# How long the file must stay as it is after keys that must not answer:
# longer than the sound, so that a key queued behind it has been handled.
QUIET_S = 2.0


class RussianLayoutTest(pt.ExaminationCase):
    """The answer keys pressed by their places on a Russian keyboard."""

    required = ("exe", "probe", "report")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The keys' codes on the US keyboard that the desktop starts with,
        # then the Russian layout on the same keys.
        cls.codes = keyboard.keycodes(cls.desktop, *ANSWER_KEYS, "f", "Shift_L")
        keyboard.set_layout(cls.desktop, "us", "ru")

    def setUp(self):
        for name, russian in RUSSIAN.items():
            self.assertEqual(keyboard.keysyms(self.desktop, self.codes[name]), russian,
                             f"the key of {name} on the Russian layout")
        self.hands = keyboard.PhysicalKeys(
            self.desktop, {k: self.codes[k] for k in (*ANSWER_KEYS, "f")},
            self.codes["Shift_L"])

    def examine_by_place(self, workdir, participant, experimenter, titles=None, shoot=None):
        """Starts kelora.exe, checks that the layout reaches it (the key of g
        types "п" into the participant field), signs in and dismisses the
        welcome screen with the key of x."""
        program = self.desktop.start_program(pt.OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        person = Person(self.hands, program, workdir, participant, experimenter, shoot,
                        titles=titles or {})
        dialog = self.desktop.wait_window("the sign-in dialog", cls=r"^kelora\.exe$",
                                          predicate=harness.is_sign_in_dialog, program=program)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        person.go_to("new", "participant")
        self.hands.key("g", "f")
        typed, deadline = "", time.monotonic() + harness.COMMAND_TIMEOUT
        while len(typed) < 2 and time.monotonic() < deadline:
            time.sleep(0.1)
            typed = self.participant_field()
        shot = self.desktop.screenshot(
            os.path.basename(workdir) + "-keys-of-g-and-f-typed")
        self.assertEqual(typed, "\u043f\u0430",
                         f"the keys of g and f under the Russian layout; screen: {shot.path}")
        self.desktop.key("BackSpace", "BackSpace")
        harness.wait_until("the participant field to be empty again",
                           lambda: self.participant_field() == "", harness.COMMAND_TIMEOUT)
        person.go_to("participant", "new")
        person.sign_in()
        person.welcome()
        return person

    def participant_field(self):
        for window in self.desktop.top_windows(pt.OPTIONS.probe):
            for child in window["children"]:
                if child["id"] == PARTICIPANT_FIELD and window["caption"] == "":
                    return child["text"]
        return ""

    def assert_file_stays(self, person, what):
        before = person.read()
        deadline = time.monotonic() + QUIET_S
        while time.monotonic() < deadline:
            self.assertTrue(person.program.running(), f"the program exited after {what}")
            self.assertEqual(person.read(), before, f"{what} changed the result file")
            time.sleep(0.1)

    def answer_two_phases(self, person, pictures=(None, None)):
        """Phases 1 and 2 by the keys' places: a key that answers nothing, a
        wrong answer, an answer with Shift held (a capital Cyrillic letter),
        then right answers until phase 3 begins; each of g x h m answers."""
        opening = person.wait_opening()
        self.hands.key("f")
        self.assert_file_stays(person, "the key of f (\u0430)")
        trial = person.answer(opening, correct=False)
        person.protocol.answer(trial.correct)
        trial = person.answer(person.wait_opening(), correct=True,
                              picture_question=pictures[0], picture_feedback=pictures[1],
                              press=lambda key: self.hands.key("shift+" + key))
        person.protocol.answer(trial.correct)
        while person.protocol.phase < 3:
            trial = person.answer(person.wait_opening(), correct=True)
            person.protocol.answer(trial.correct)
        self.assertEqual({t.key for t in person.trials}, set(ANSWER_KEYS))
        self.assertTrue(all(name in dict(self.hands.pressed) for name in ANSWER_KEYS),
                        f"the answers went by their places: {self.hands.pressed}")

    def report_rows(self, path):
        done = subprocess.run(
            [self.desktop.wine_run, pt.OPTIONS.report, os.path.basename(path)],
            cwd=os.path.dirname(path), env=self.desktop.env, capture_output=True,
            stdin=subprocess.DEVNULL, timeout=harness.EXIT_TIMEOUT)
        err = done.stderr.decode("utf-8", "replace")
        self.assertEqual((done.returncode, err), (0, ""), f"kelora-report on {path}")
        return list(csv.DictReader(io.StringIO(done.stdout.decode("utf-8"))))

    def test_hungarian_screens(self):
        # The program's own Hungarian: g x / h m, by their places.
        workdir = self.desktop.workdir("russian-keyboard", aa_cfg=b"Lab2")
        person = self.examine_by_place(workdir, "7061", None, shoot=lambda label: {
            "welcome": "hu-welcome-on-ru-keyboard"}.get(label))
        self.answer_two_phases(person)
        data = self.escape_and_compare(person, b"7061", b"Lab2")
        self.assertIn(b"----- PHASE 3 -----\r\n", data)
        self.assert_readable(person.result_path, len(person.trials))

    def test_russian_language_file(self):
        # A Russian examination: its texts from tests/core/languages/russian.txt,
        # the same keys by their places, the file readable as Russian.
        with open(RUSSIAN_FILE, "rb") as f:
            language_file = f.read()
        texts = dict(line.split(" = ", 1) for line in language_file.decode("utf-8").splitlines()
                     if " = " in line and not line.startswith("#"))
        workdir = self.desktop.workdir("russian-file", aa_cfg=b"Lab2",
                                       files={"kelora-language.txt": language_file})
        person = self.examine_by_place(
            workdir, "7062", None,
            titles={pt.INSTRUCTION_TITLE: texts["window.instructions"],
                    pt.EXPERIMENT_TITLE: texts["window.experiment"]},
            shoot=lambda label: {"welcome": "ru-welcome"}.get(label))
        self.answer_two_phases(person, pictures=("ru-question", "ru-feedback"))
        opening = person.wait_opening()
        self.desktop.key("Escape")
        code = person.program.wait("the program to exit after Esc")
        self.end(person)
        self.assertEqual(code, 1, f"exit code after Esc; log: {person.program.log_path}")

        data = person.read()
        self.assertTrue(data.startswith(b"\r\n" + RUSSIAN_TITLE_LINE), data[:60])
        # Past its title line the file is as in Hungarian, byte for byte.
        as_hungarian = data.replace(RUSSIAN_TITLE_LINE, b"Kelora - Acq. Equiv.\r\n", 1)
        expected, problems = pt.Expected(b"7062", b"Lab2").build(
            as_hungarian, person.trials, open_trial_at_end=opening)
        self.assertEqual(problems, [])
        self.assertEqual(as_hungarian, expected, f"result file {person.result_path}")
        rows = self.report_rows(person.result_path)
        self.assertEqual([(r["language"], int(r["answers"])) for r in rows],
                         [("ru", len(person.trials))])


class Person(pt.Participant):
    """The scripted participant, with the windows' titles of the language
    it is examined in (the Hungarian title -> the one to look for)."""

    def __init__(self, *args, titles, **kwargs):
        super().__init__(*args, **kwargs)
        self.titles = titles

    def wait_window(self, what, title):
        return super().wait_window(what, self.titles.get(title, title))


if __name__ == "__main__":
    pt.main()
