"""test_keys.py - which keys kelora.exe takes as answers, and when, under Wine.

The scripted participant of tests/wine/participant.py presses keys with
XTEST on the real program's experiment window and reads the effect in the
result file: keys that are no answer write nothing; a key within the
feedback interval is dropped; a key pressed while the sound plays is taken
after playback, so its reaction time covers the sound.

Run: python3 tests/wine/test_keys.py --exe build/windows/shell/kelora.exe [TestClass]
     (ctest --preset windows -R wine.keys runs it with the built program)
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import participant as pt  # noqa: E402

# Keys that answer nothing: capitals (as with Caps Lock on), digits, Enter,
# the keypad's Enter, the arrows and the blank.
NOT_ANSWERS = ["shift+g", "shift+x", "shift+h", "shift+m", "1", "2", "0", "Return",
               "KP_Enter", "Left", "Right", "space"]
# Pressed right behind an answer key, within its feedback interval.
SECOND_KEYS = ["g", "h", "Escape"]
# How long the file must stay unchanged after keys that must not answer:
# longer than the sound, so that a key queued behind it has been handled.
QUIET_S = 2.0


class KeysTest(pt.ExaminationCase):
    """One examination, trial by trial: the keys that do not answer, and the ones too late."""

    def assert_file_stays(self, person, what):
        before = person.read()
        deadline = time.monotonic() + QUIET_S
        while time.monotonic() < deadline:
            self.assertTrue(person.program.running(), f"the program exited after {what}")
            self.assertEqual(person.read(), before, f"{what} changed the result file")
            time.sleep(0.1)

    def test_keys(self):
        workdir = self.desktop.workdir("keys")
        person = self.examine(workdir, "P019", "Lab2")
        sound_ms = min(pt.sound_length_ms(os.path.join(workdir, f"{k}.wav"))
                       for k in range(1, 9))

        with self.subTest("keys that are no answer"):
            opening = person.wait_opening()
            self.desktop.key(*NOT_ANSWERS)
            self.assert_file_stays(person, f"the keys {NOT_ANSWERS}")
            trial = person.answer(opening, correct=True)
            person.protocol.answer(trial.correct)

        for second in SECOND_KEYS:
            with self.subTest("a second key within the feedback interval", key=second):
                trial = person.answer(person.wait_opening(), correct=True, also=[second])
                self.assertEqual(person.read()[-13:-12], trial.chosen.encode(),
                                 f"the answer must be the first key, {trial.key!r}")
                person.protocol.answer(trial.correct)
                # The next trial opens, unanswered: the second key was dropped.
                person.wait_opening()
                self.assert_file_stays(person, f"{second!r} right after {trial.key!r}")

        with self.subTest("a key while the sound plays"):
            # Pressed as soon as the trial's opening is on disk: before or
            # while its sound plays.
            trial = person.answer(person.wait_opening(), correct=False)
            self.assertGreaterEqual(
                trial.rt, int(sound_ms),
                f"the key went in {1000 * trial.pressed_after:.0f} ms after the trial "
                f"opened, before the end of its {sound_ms:.0f} ms sound; it must be "
                f"handled after playback")
            person.protocol.answer(trial.correct)
        # Esc once the next trial waits (in the feedback interval it is ignored).
        person.wait_opening()
        self.desktop.key("Escape")
        self.assertEqual(person.program.wait("the program to exit after Esc"), 1)


if __name__ == "__main__":
    pt.main()
