"""test_early_end.py - kelora.exe ended early from the experiment window, under Wine.

Esc while a trial awaits its answer and Alt+F4 during the feedback interval
(the close request that the title bar's close box also makes; a display
without a window manager draws no title bar to click), each pressed with
XTEST by the scripted participant of tests/wine/participant.py. The result
file must hold everything up to the last answer, the open trial's opening
for Esc, and a later examination of the same participant must append to it.

Run: python3 tests/wine/test_early_end.py --exe build/windows/shell/kelora.exe [TestClass]
     (ctest --preset windows -R wine.early_end runs it with the built program)
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import participant as pt  # noqa: E402

PARTICIPANT = "Kovács Ödön"
EXPERIMENTER = "Szűts Éva"
# Phase 1 right four times, then a wrong answer in phase 2.
PLAN = {1: "cccc", 2: "w"}


class EscapeTest(pt.ExaminationCase):
    """Esc leaves the waiting trial open; the next examination appends after it."""

    def test_escape_then_second_examination(self):
        workdir = self.desktop.workdir("escape")
        first = self.examine(workdir, PARTICIPANT, EXPERIMENTER)
        self.assertEqual(first.run(PLAN, stop=pt.stop_after(6)), "stopped")
        before = self.escape_and_compare(first, PARTICIPANT.encode("cp1250"),
                                         EXPERIMENTER.encode("cp1250"))
        self.assertEqual(len(before) - before.rfind(b"\r\n") - 2, 14,
                         "the file must end with the waiting trial's 14-byte opening")

        # The same participant again, in the same folder: the experimenter
        # is offered from aa.cfg, and the new examination is appended.
        second = self.examine(workdir, PARTICIPANT, None)
        self.assertEqual(second.run({1: "w"}, stop=pt.stop_after(1)), "stopped")
        second.wait_opening()
        self.desktop.key("Escape")
        self.assertEqual(second.program.wait("the second examination to exit after Esc"), 1)
        self.end(second)
        after = second.read()

        self.assertEqual(after[:len(before)], before, "the earlier bytes must stay as they were")
        appended = after[len(before):]
        self.assertTrue(appended.startswith(b"\r\nKelora - Acq. Equiv.\r\n"),
                        f"the second examination must start with CR LF: {appended[:40]!r}")
        expected, problems = pt.Expected(PARTICIPANT.encode("cp1250"),
                                         EXPERIMENTER.encode("cp1250")).build(
            appended, second.trials, open_trial_at_end=pt.open_trial(after))
        self.assertEqual(problems, [])
        self.assertEqual(appended, expected)


class CloseDuringFeedbackTest(pt.ExaminationCase):
    """Alt+F4 in the feedback interval: the answer is on disk, no further opening."""

    def test_close_during_feedback(self):
        workdir = self.desktop.workdir("close")
        exam = self.examine(workdir, "P018", "Lab2")
        self.assertEqual(exam.run(PLAN, stop=pt.stop_after(2)), "stopped")
        trial = exam.answer(exam.wait_opening(), correct=False)
        # The feedback interval is 1000 ms; the close request comes well
        # within it, while the answer's circle is on the screen.
        self.desktop.key("alt+F4")
        code = exam.program.wait("the program to exit after Alt+F4")
        self.end(exam)
        data = exam.read()

        self.assertEqual(code, 1, f"exit code after Alt+F4; log: {exam.program.log_path}")
        self.assertTrue(data.endswith(b"\r\n"), f"a trial was opened after the close: "
                                                f"{data[-40:]!r}")
        expected, problems = pt.Expected(b"P018", b"Lab2").build(data, exam.trials)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, f"result file {exam.result_path}")
        self.assertFalse(trial.correct)


if __name__ == "__main__":
    pt.main()
