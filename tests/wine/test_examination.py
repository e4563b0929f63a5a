"""test_examination.py - one complete examination of kelora.exe under Wine, from the keyboard.

The real program on a private X display with sound into a PulseAudio null
sink (tests/wine/harness.py), in a Hungarian locale; a scripted participant
(tests/wine/participant.py) signs in, answers all seven phases with a planned
pattern of right and wrong answers and dismisses the screens. The run is
recorded once, for the whole class; its cases check the result file byte for
byte, the reaction times, the exit code, and the screens of the training and
test phases.

Run: python3 tests/wine/test_examination.py --exe build/windows/shell/kelora.exe
     (ctest --preset windows -R wine.examination runs it with the built program)
"""

import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant as pt  # noqa: E402

OPTIONS = pt.OPTIONS

PARTICIPANT = "P017"
EXPERIMENTER = "Lab2"

# One letter per answer of a phase (c right, w wrong); right after that.
PLAN = {
    1: "cccc",
    # Two right at the end of the first block and two at the start of the
    # second: the criterion is met across the block boundary.
    2: "cwcccc",
    # Wrong first, then six right: passed with the second block's first answer.
    3: "wcccccc",
    # Wrong after seven right, on the block's last entry: a new block follows.
    4: "cccccccw",
    5: "",
    # Wrong after eleven right: late in the phase, one short of the criterion.
    6: "cccccccccccw",
    # The test phase counts answers, not runs: wrong ones early, at a block
    # boundary, and as the very last answer.
    7: "ccw" + "c" * 12 + "w" + "c" * 13 + "w" + "c" * 17 + "w",
}
# Trials per phase that the plan implies, whatever the order of the blocks.
TRIALS_PER_PHASE = {1: 4, 2: 6, 3: 7, 4: 16, 5: 10, 6: 24, 7: 48}

# The screens photographed: (phase, trial number) -> labels of the question
# and the feedback pictures. Phase 1's first question comes before any
# answer; phase 2's second answer is wrong; test trial 3 is wrong.
PICTURES = {
    (1, 1): ("phase1-question", "phase1-feedback-right"),
    (2, 2): (None, "phase2-feedback-wrong"),
    (2, 3): ("phase2-question", None),
    (7, 1): ("test-question", "test-feedback-right"),
    (7, 3): (None, "test-feedback-wrong"),
}


class Recording:
    """The one examination of the class: the participant, the file, the exit code."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.workdir = desktop.workdir("examination")
        self.program = desktop.start_program(OPTIONS.exe, self.workdir)
        self.sound_ms = min(pt.sound_length_ms(os.path.join(self.workdir, f"{k}.wav"))
                            for k in range(1, 9))
        self.participant = pt.Participant(desktop, self.program, self.workdir, PARTICIPANT,
                                          EXPERIMENTER, shoot=lambda label: label)
        self.error = None
        started = time.monotonic()
        try:
            self.participant.sign_in()
            self.participant.welcome()
            self.participant.run(PLAN, pictures=lambda i, phase, number:
                                 PICTURES.get((phase, number), (None, None)))
            self.exit_code = self.program.wait("the program to exit after the Farewell screen")
        except harness.HarnessError as e:
            self.error = e
            self.exit_code = None
        self.seconds = time.monotonic() - started
        self.data = self.participant.read()


_recording = None


def recording():
    """The examination, run the first time a test class needs it."""
    global _recording
    if _recording is None:
        if not OPTIONS.exe:
            raise unittest.SkipTest("no program to test: pass --exe PATH/kelora.exe")
        if not os.path.isfile(OPTIONS.exe):
            raise FileNotFoundError(f"{OPTIONS.exe} does not exist: build it first")
        artifacts = None
        if OPTIONS.artifacts:
            artifacts = os.path.join(OPTIONS.artifacts, "examination")
            shutil.rmtree(artifacts, ignore_errors=True)  # the last run's pictures
        with harness.WineDesktop(wineprefix=OPTIONS.wineprefix, artifacts=artifacts) as desktop:
            _recording = Recording(desktop)
        print(f"examination: {len(_recording.participant.trials)} answers in "
              f"{_recording.seconds:.0f} s; result file {_recording.participant.result_path}",
              file=sys.stderr)
    return _recording


class ExaminationTestCase(unittest.TestCase):
    """Both classes look at the same recorded examination."""

    @classmethod
    def setUpClass(cls):
        cls.exam = recording()

    def setUp(self):
        if self.exam.error:
            self.fail(f"the examination did not run to its end: {self.exam.error}")


class CompleteExaminationTest(ExaminationTestCase):
    """The result file holds what the answers imply, and the program ends with 1."""

    def test_result_file_and_exit_code(self):
        trials = self.exam.participant.trials
        expected, problems = pt.Expected(PARTICIPANT.encode("cp1250"),
                                         EXPERIMENTER.encode("cp1250")).build(
            self.exam.data, trials, complete=True)
        self.assertEqual(problems, [])
        self.assertEqual(self.exam.data, expected,
                         f"result file {self.exam.participant.result_path}")
        self.assertEqual(self.exam.exit_code, 1, f"exit code; log: {self.exam.program.log_path}")

    def test_phases_last_as_the_plan_implies(self):
        counts = {}
        for trial in self.exam.participant.trials:
            counts[trial.phase] = counts.get(trial.phase, 0) + 1
        self.assertEqual(counts, TRIALS_PER_PHASE)
        test_lines = [l for l in self.exam.data.split(b"PHASE 7 = TEST -----\r\n")[1]
                      .split(b"\r\n") if l]
        self.assertEqual(len(test_lines), pt.TEST_LENGTH)
        for line in test_lines:
            with self.subTest(line=line):
                self.assertEqual(line[18:19] == b"*", int(line[10:11]) in pt.TEST_ITEMS)

    def test_reaction_times_are_plausible(self):
        # Every key was pressed as soon as the trial's opening was on disk and
        # taken once its sound had been played (or, dropped as typed ahead of
        # the sound, pressed again later): each time covers the whole sound.
        rts = pt.parse_records(self.exam.data)
        self.assertEqual(len(rts), len(self.exam.participant.trials))
        for number, rt in enumerate(rts, 1):
            with self.subTest(answer=number):
                self.assertGreaterEqual(rt, int(self.exam.sound_ms),
                                        f"reaction time shorter than the sound "
                                        f"({self.exam.sound_ms:.0f} ms)")
                self.assertLess(rt, 60000)


class ScreensTest(ExaminationTestCase):
    """Feedback in training, none in the test phase; the screens in their places."""

    def shot(self, label):
        shot = self.exam.participant.shots.get(label)
        self.assertIsNotNone(shot, f"no screenshot {label!r}")
        return shot

    def layout(self):
        return self.exam.participant.layout

    def test_question_screens(self):
        layout = self.layout()
        for label, picture in (("phase1-question", None),  # before any answer: empty
                               ("phase2-question", {pt.WHITE}),
                               ("test-question", {pt.WHITE})):
            with self.subTest(screen=label):
                shot = self.shot(label)
                self.assertIn(pt.QUESTION_COLOUR, shot.colours(*layout.question()), shot.path)
                for side in "lr":
                    self.assertNotIn(pt.CIRCLE_COLOUR, shot.colours(*layout.circle(side)),
                                     shot.path)
                if picture is not None:
                    self.assertEqual(shot.colours(*layout.picture()), picture,
                                     f"the white picture under the question; {shot.path}")

    def test_feedback_screens(self):
        layout = self.layout()
        trials = {(t.phase, t.number): t for t in self.exam.participant.trials}
        cases = [
            # label, (phase, trial), feedback text shown, picture colour
            ("phase1-feedback-right", (1, 1), True, pt.TICK_GREEN),
            ("phase2-feedback-wrong", (2, 2), True, pt.CROSS_RED),
            ("test-feedback-right", (7, 1), False, None),
            ("test-feedback-wrong", (7, 3), False, None),
        ]
        for label, key, text_shown, picture_colour in cases:
            with self.subTest(screen=label):
                shot = self.shot(label)
                trial = trials[key]
                other = "l" if trial.chosen == "r" else "r"
                self.assertIn(pt.CIRCLE_COLOUR, shot.colours(*layout.circle(trial.chosen)),
                              f"circle around the chosen side; {shot.path}")
                self.assertNotIn(pt.CIRCLE_COLOUR, shot.colours(*layout.circle(other)),
                                 shot.path)
                self.assertNotIn(pt.QUESTION_COLOUR, shot.colours(*layout.question()),
                                 shot.path)
                text = pt.FEEDBACK_TEXT_COLOUR in shot.colours(*layout.feedback_text())
                self.assertEqual(text, text_shown, f"feedback text; {shot.path}")
                picture = shot.colours(*layout.picture())
                if picture_colour is None:
                    self.assertEqual(picture, {pt.WHITE}, f"blank picture; {shot.path}")
                else:
                    self.assertIn(picture_colour, picture, shot.path)

    def test_notice_and_farewell(self):
        # The participant checked on the way that the notice came right after
        # phase 6 and before the test phase's header, and that the farewell
        # came after the 48th answer and wrote nothing; here: their screens.
        for label in ("welcome", "feedback-off notice", "farewell"):
            with self.subTest(screen=label):
                shot = self.shot(label)
                self.assertIn(pt.SCREEN_BODY_COLOUR, shot.colours(0, 0, shot.width, 200),
                              shot.path)


if __name__ == "__main__":
    pt.main()
