"""test_keys.py - which keys kelora.exe takes as answers, and when, under Wine.

The scripted participant of tests/wine/participant.py presses keys with
XTEST on the real program's experiment window and reads the effect in the
result file: keys that are no answer write nothing; a key within the
feedback interval is dropped; a key pressed while the sound plays (heard on
the null sink's monitor, recorded with parec as the timing benchmark does)
is taken after playback, so its reaction time covers the sound.

Keys typed ahead answer nothing: a key typed while the program pauses after
the welcome screen, a key held down there (the X server repeating it), a
key typed right behind the one that dismisses the feedback-off notice. The
trial that follows waits for a key pressed anew, and the result file holds
only the answers given to it. kelora-report.exe reads the files back.

Run: python3 tests/wine/test_keys.py --exe build/windows/shell/kelora.exe
         --report build/windows/tools/kelora-report.exe [TestClass]
     (ctest --preset windows -R wine.keys runs it with the built programs)
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "bench"))
import harness  # noqa: E402
import participant as pt  # noqa: E402
import timing_benchmark as bench  # noqa: E402

# Keys that answer nothing: capitals (as with Caps Lock on), digits, Enter,
# the keypad's Enter, the arrows and the blank.
NOT_ANSWERS = ["shift+g", "shift+x", "shift+h", "shift+m", "1", "2", "0", "Return",
               "KP_Enter", "Left", "Right", "space"]
# Pressed right behind an answer key, within its feedback interval.
SECOND_KEYS = ["g", "h", "Escape"]
# How long the file must stay unchanged after keys that must not answer:
# longer than the sound, so that a key queued behind it has been handled.
QUIET_S = 2.0
# A trial opened after keys typed ahead must still wait for its answer this
# long after its opening reached the file: well past its sound.
STILL_OPEN_S = 3.0
# From the key that dismisses a screen to the key typed ahead behind it.
TYPED_AHEAD_S = 0.3
# A key held down at the welcome screen stays down through the program's
# pause of just over a second, and this long after the first trial's window
# has come up: it repeats into the first trial.
HELD_INTO_TRIAL_S = 0.5
# Every training phase passed at the first try: 4 + 4 + 6 + 8 + 10 + 12.
TRAINING_ANSWERS = sum(pt.criterion(phase) for phase in range(1, pt.TEST_PHASE))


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
            # The trial that waits now has had its sound; the key goes in
            # at the next one, once its sound is heard on the null sink.
            recorder = bench.SinkRecorder(self.desktop.env)
            try:
                # The recording runs, in silence, before the answer.
                recorder.wait_samples(bench.RATE // 4, harness.COMMAND_TIMEOUT)
                trial = person.answer(person.wait_opening(), correct=True)
                person.protocol.answer(trial.correct)
                heard = recorder.sound_count()
                opening = person.wait_opening()
                recorder.wait_sound(heard, harness.WINDOW_TIMEOUT)
                began = time.monotonic()
                trial = person.answer(opening, correct=False)
            finally:
                recorder.close()
            self.assertGreaterEqual(
                trial.rt, int(sound_ms),
                f"the key went in {1000 * (trial.pressed_at - began):.0f} ms after its "
                f"sound was heard, before the end of the {sound_ms:.0f} ms sound; it must "
                f"be handled after playback")
            person.protocol.answer(trial.correct)
        # Esc once the next trial waits (in the feedback interval it is ignored).
        person.wait_opening()
        self.desktop.key("Escape")
        self.assertEqual(person.program.wait("the program to exit after Esc"), 1)



class TypeAheadTest(pt.ExaminationCase):
    """Keys typed before a trial's sound answer nothing: the trial waits for a fresh key."""

    required = ("exe", "report")

    def typed(self, *keys):
        """A Participant.keys_at press: the keys TYPED_AHEAD_S apart."""
        def press(window):
            for index, key in enumerate(keys):
                if index:
                    time.sleep(TYPED_AHEAD_S)
                self.desktop.key(key)
        return press

    def assert_waits_for_a_fresh_key(self, person, participant):
        """The trial set up after the keys typed ahead stays open STILL_OPEN_S
        seconds; then a fresh key answers it, Esc ends the examination at the
        next trial, and the file holds just that, byte for byte, readable."""
        opening = person.wait_opening()
        data = person.read()
        while time.monotonic() < person.opened_at + STILL_OPEN_S:
            person._alive(f"trial {opening[0]} to wait for its answer")
            now = person.read()
            self.assertEqual(now, data, f"trial {opening[0]} was answered by a key typed ahead "
                                        f"or held down: {now[len(data) - 14:]!r}")
            time.sleep(0.05)
        trial = person.answer(opening, correct=True)
        person.protocol.answer(trial.correct)
        self.escape_and_compare(person, participant, b"Lab2")
        self.assert_readable(person.result_path, len(person.trials))

    def test_key_typed_during_the_pause(self):
        # x dismisses the welcome screen; g comes while the program pauses.
        workdir = self.desktop.workdir("typed-ahead-pause", aa_cfg=b"Lab2")
        person = self.examine(workdir, "P051", None, keys_at={"welcome": self.typed("x", "g")})
        self.assert_waits_for_a_fresh_key(person, b"P051")

    def test_escape_typed_during_the_pause(self):
        # An Esc among the keys typed ahead still ends the examination, at
        # the first trial, which stays open.
        # The experiment window may be gone before it could be seen.
        workdir = self.desktop.workdir("typed-ahead-escape", aa_cfg=b"Lab2")
        program = self.desktop.start_program(pt.OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        person = pt.Participant(self.desktop, program, workdir, "P054", None)
        person.keys_at["welcome"] = self.typed("x", "Escape")
        person.sign_in()
        person.dismiss_screen("welcome", 300)
        code = program.wait("the program to exit after Esc")
        self.end(person)
        data = person.read()

        self.assertEqual(code, 1, f"exit code after Esc; log: {person.program.log_path}")
        opening = pt.open_trial(data)
        self.assertEqual(opening, (1, 1, "r"), f"the first trial left open: {data[-40:]!r}")
        expected, problems = pt.Expected(b"P054", b"Lab2").build(data, [], opening)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, f"result file {person.result_path}")
        self.assert_readable(person.result_path, 0)

    def test_key_held_down(self):
        # x dismisses the welcome screen and stays down. The experiment
        # window gets the focus as soon as it is up, as a window manager
        # would give it, so that the key's repeats reach the first trial.
        def focus_the_experiment_window():
            self.desktop.focus(self.desktop.wait_window(
                "the experiment window", cls=r"^kelora\.exe$",
                predicate=lambda w: w.name == pt.EXPERIMENT_TITLE))

        workdir = self.desktop.workdir("typed-ahead-held", aa_cfg=b"Lab2")
        person = self.examine(workdir, "P052", None, keys_at={
            "welcome": lambda window: self.desktop.hold(
                "x", HELD_INTO_TRIAL_S, meanwhile=focus_the_experiment_window)})
        self.assert_waits_for_a_fresh_key(person, b"P052")

    def test_key_typed_behind_the_notice(self):
        # g dismisses the feedback-off notice; h comes as the test phase begins.
        workdir = self.desktop.workdir("typed-ahead-notice", aa_cfg=b"Lab2")
        person = self.examine(workdir, "P053", None)
        person.keys_at["feedback-off notice"] = self.typed("g", "h")
        self.assertEqual(person.run({}, stop=pt.stop_after(TRAINING_ANSWERS)), "stopped")
        self.assert_waits_for_a_fresh_key(person, b"P053")


if __name__ == "__main__":
    pt.main()
