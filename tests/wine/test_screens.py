"""test_screens.py - the instruction screens inside an examination guard it, under Wine.

While the feedback-off notice or the farewell screen is up, the experiment
window beneath takes no answer: a participant who switches to it (as Alt+Tab
or its taskbar button would: wine_probe activate) and presses the answer keys
there leaves no line in the result file, and the examination goes on as if
the keys had not come. The taskbar's "Close window" (wine_probe sysclose)
does not reach the experiment window while the notice is up; a close request
that does (WM_CLOSE, as Task Manager's "End task" or a shutdown sends it:
wine_probe close) ends the examination: nothing more is written, the notice
goes too, and the program exits as after Esc. A Left key held down from
the answer before the notice or the farewell screen, through the feedback
second and on into the screen (the X server repeating it), does not dismiss
the screen: only a fresh press does. After every case kelora-report.exe
reads the file whole.

Run: python3 tests/wine/test_screens.py --exe build/windows/shell/kelora.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --report build/windows/tools/kelora-report.exe [TestClass]
     (ctest --preset windows -R wine.screens runs it with the built programs)
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import participant as pt  # noqa: E402

# Every training phase passed at the first try: 4 + 4 + 6 + 8 + 10 + 12.
TRAINING_ANSWERS = 44
# Long enough for a stray key's record to be written and for its feedback
# interval (1000 ms) to run out and set up a trial.
STRAY_KEY_WAIT_S = 2.0

# How long the answer key stays down once the screen that follows its
# feedback second has the focus: the X server repeats it there all along.
HELD_ON_SCREEN_S = 1.0
# Once the key is let go, the screen must still be up this long.
STILL_UP_S = 1.5
# Tries at a run of correct answers in phase 6 whose last one belongs to a
# Left key, the one key that would dismiss the notice.
LEFT_ENDING_TRIES = 12


class Stop(Exception):
    """Ends a participant's run from inside a screen."""


class ScreenCase(pt.ExaminationCase):
    required = ("exe", "probe", "report")

    def experiment_window(self):
        """The experiment window as wine_probe lists it."""
        shown = [w for w in self.desktop.top_windows(pt.OPTIONS.probe)
                 if w["caption"] == pt.EXPERIMENT_TITLE]
        self.assertEqual(len(shown), 1, "one experiment window")
        return shown[0]

    def assert_complete_after_farewell(self, exam, participant, answers):
        """The program exits after the farewell with code 1, its result file
        complete, byte for byte, and read back with `answers` answers."""
        code = exam.program.wait("the program to exit after the farewell")
        self.end(exam)
        data = exam.exam_bytes()

        self.assertEqual(code, 1, f"exit code after the farewell; log: {exam.program.log_path}")
        expected, problems = pt.Expected(participant, b"Lab2").build(data, exam.trials,
                                                                     complete=True)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, f"result file {exam.result_path}")
        self.assert_readable(exam.result_path, answers)

    def keys_behind(self, exam, what):
        """Switches to the experiment window beneath the screen and presses every answer key."""
        window = self.experiment_window()
        before = exam.exam_bytes()
        answer = self.probe("activate", str(window["hwnd"]))
        self.desktop.focus(exam.experiment_window)
        self.desktop.key("g", "h", "x", "m")
        time.sleep(STRAY_KEY_WAIT_S)
        exam._alive(f"the {what} after keys in the experiment window ({answer.strip()})")
        self.assertEqual(exam.exam_bytes(), before,
                         f"keys in the experiment window during the {what} reached the "
                         f"result file ({answer.strip()})")
        self.assertFalse(self.experiment_window()["enabled"],
                         f"the experiment window must take no input while the {what} is up")
        # Back to the screen, as the participant would switch back to it.
        screens = [w for w in self.desktop.top_windows(pt.OPTIONS.probe)
                   if w["caption"] == pt.INSTRUCTION_TITLE]
        self.assertEqual(len(screens), 1, f"the {what} must still be up")
        self.probe("activate", str(screens[0]["hwnd"]))


class KeysBehindScreensTest(ScreenCase):
    """Answer keys pressed in the experiment window while a screen is up count for nothing."""

    def test_keys_behind_the_notice(self):
        workdir = self.desktop.workdir("keys-notice", aa_cfg=b"Lab2")
        exam = self.examine(workdir, "P031", None)
        exam.at_screen = lambda what, window: (
            self.keys_behind(exam, what) if what == "feedback-off notice" else None)
        self.assertEqual(exam.run({}, stop=pt.stop_after(TRAINING_ANSWERS + 2)), "stopped")
        self.escape_and_compare(exam, b"P031", b"Lab2")
        self.assert_readable(exam.result_path, TRAINING_ANSWERS + 2)

    def test_keys_behind_the_farewell(self):
        workdir = self.desktop.workdir("keys-farewell", aa_cfg=b"Lab2")
        exam = self.examine(workdir, "P032", None)
        exam.at_screen = lambda what, window: (
            self.keys_behind(exam, what) if what == "farewell" else None)
        self.assertEqual(exam.run({}), "farewell")
        self.assert_complete_after_farewell(exam, b"P032", TRAINING_ANSWERS + pt.TEST_LENGTH)


class HeldKeyTest(ScreenCase):
    """A Left key held down through the feedback second leaves the notice and the
    farewell screen up: only a fresh press dismisses them."""

    def held_answer(self, exam, opening, what, correct):
        """Answers the open trial with its Left key held down through the feedback
        second and on into the screen `what` that follows, which gets the focus as
        Windows' activation would give it; then checks that the screen stays up,
        and the file as it was, once the key is let go. Returns the Trial."""
        shown = {}

        def focus_the_screen():
            shown["window"] = exam.wait_window(what, pt.INSTRUCTION_TITLE)
            self.desktop.focus(shown["window"])

        def hold(key):
            # Held once the question is drawn, so that the key is taken.
            exam.wait_screen(f"the question of trial {opening[0]}", lambda s: (
                pt.QUESTION_COLOUR in pt.colours_in(s, exam.layout.question())))
            self.desktop.hold(key, HELD_ON_SCREEN_S, meanwhile=focus_the_screen)

        trial = exam.answer(opening, correct, press=hold)
        self.assertEqual(trial.chosen, "l", f"{trial} must be answered with a Left key")
        before = exam.exam_bytes()
        deadline = time.monotonic() + STILL_UP_S
        while time.monotonic() < deadline:
            exam._alive(f"the {what} after a key held down into it")
            up = [w.id for w in self.desktop.windows(cls=r"^kelora\.exe$")]
            self.assertIn(shown["window"].id, up,
                          f"the {what} closed on the repeats of the key held down")
            self.assertEqual(exam.exam_bytes(), before, f"the {what} changed the file")
            time.sleep(0.1)
        return trial

    def test_key_held_into_the_screens(self):
        workdir = self.desktop.workdir("held-into-screens", aa_cfg=b"Lab2")
        exam = self.examine(workdir, "P034", None)
        # The training, every answer right, up to the answer that would pass
        # phase 6: a Right one is answered wrong instead and the run begins
        # anew, until that answer belongs to a Left key, which is held down.
        tries = 0
        while True:
            opening = exam.wait_opening()
            if exam.protocol.phase == 6 and exam.protocol.run == pt.criterion(6) - 1:
                if opening[2] == "l":
                    trial = self.held_answer(exam, opening, "feedback-off notice", True)
                    self.assertEqual(exam.protocol.answer(trial.correct), "notice")
                    break
                tries += 1
                self.assertLess(tries, LEFT_ENDING_TRIES, "phase 6 never ended on a Left key")
                trial = exam.answer(opening, correct=False)
            else:
                trial = exam.answer(opening, correct=True)
            self.assertNotEqual(exam.protocol.answer(trial.correct), "notice")
        exam.feedback_off_notice()  # a fresh press
        for _ in range(pt.TEST_LENGTH - 1):
            trial = exam.answer(exam.wait_opening(), correct=True)
            exam.protocol.answer(trial.correct)
        opening = exam.wait_opening()
        trial = self.held_answer(exam, opening, "farewell", correct=opening[2] == "l")
        self.assertEqual(exam.protocol.answer(trial.correct), "farewell")
        exam.farewell()  # a fresh press
        self.assert_complete_after_farewell(exam, b"P034", len(exam.trials))


class CloseDuringNoticeTest(ScreenCase):
    """The experiment window closed while the notice is up: the examination ends there."""

    def test_close_during_the_notice(self):
        workdir = self.desktop.workdir("close-notice", aa_cfg=b"Lab2")
        exam = self.examine(workdir, "P033", None)

        def close(what, window):
            if what != "feedback-off notice":
                return
            hwnd = str(self.experiment_window()["hwnd"])
            before = exam.exam_bytes()
            self.probe("sysclose", hwnd)
            time.sleep(STRAY_KEY_WAIT_S)
            exam._alive("the notice after the taskbar's close request")
            self.assertEqual(self.experiment_window()["hwnd"], int(hwnd),
                             "the disabled experiment window must not close from the taskbar")
            self.assertEqual(exam.exam_bytes(), before)
            self.probe("close", hwnd)
            raise Stop

        exam.at_screen = close
        with self.assertRaises(Stop):
            exam.run({})
        code = exam.program.wait("the program to exit after the experiment window closed")
        self.end(exam)
        data = exam.exam_bytes()

        self.assertEqual(code, 1, f"exit code after the close; log: {exam.program.log_path}")
        self.assertNotIn(pt.phase_header(pt.TEST_PHASE), data,
                         "nothing may be written after the close")
        expected, problems = pt.Expected(b"P033", b"Lab2").build(data, exam.trials)
        self.assertEqual(problems, [])
        # The rules put the test phase's header after the 44th answer; the
        # close came first.
        self.assertTrue(expected.endswith(pt.phase_header(pt.TEST_PHASE)))
        expected = expected[:-len(pt.phase_header(pt.TEST_PHASE))]
        self.assertEqual(data, expected, f"result file {exam.result_path}")
        self.assert_readable(exam.result_path, TRAINING_ANSWERS)


if __name__ == "__main__":
    pt.main()
