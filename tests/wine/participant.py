"""participant.py - a scripted participant for kelora.exe, and what its answers imply.

The GUI examinations (test_examination.py, test_early_end.py, test_keys.py)
and the headless demo (demo.py) drive the real program with it, on a
harness.WineDesktop: sign in, dismiss the instruction screens, and answer
each trial with a real key press (XTEST), right or wrong on purpose.

The participant learns each trial from the program's own record: the open
trial line at the end of the result file ("Trial   3 2,l ", 14 bytes with no
line end) is written the moment the trial is set up, before its question is
drawn, so polling the file tells the trial number, the stimulus and the
target side. Whether the program then moves on as it should (next trial,
next phase, the FeedbackOffNotice, the Farewell screen) is checked against
the protocol rules below, independently of the program's own engine:
Expected builds the bytes that the recorded answers imply.

Python 3 standard library only.
"""

import argparse
import csv
import io
import os
import re
import subprocess
import time
import wave

import harness

# --- the protocol, as the participant's instructions and the lab sheet give it

# The side each stimulus belongs to ("l" Left, "r" Right).
TARGET = {1: "r", 2: "l", 3: "r", 4: "l", 5: "r", 6: "l", 7: "l", 8: "r"}
# Phase -> the stimuli of one block (each block holds every entry once).
BLOCKS = {
    1: [1, 1, 1, 1],
    2: [1, 1, 2, 2],
    3: [1, 1, 2, 2, 3, 3],
    4: [1, 1, 2, 2, 3, 3, 4, 4],
    5: [1, 1, 2, 2, 3, 3, 4, 4, 5, 5],
    6: [1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 7, 7],
    7: [1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 7, 7, 8, 8, 6, 6],
}
TEST_PHASE = 7
TEST_LENGTH = 48
TEST_ITEMS = {6, 8}  # never trained; marked "*" in the test phase
SOUND_PAIRS = [{1, 2}, {3, 4}, {5, 6}, {7, 8}]


def criterion(phase):
    """Correct answers in a row that pass a training phase: its block length."""
    return len(BLOCKS[phase])


LEFT_KEYS = ("g", "x")
RIGHT_KEYS = ("h", "m")

# Window titles, as xdotool reports them (UTF-8).
INSTRUCTION_TITLE = " - Tájékoztatás -"
EXPERIMENT_TITLE = "Kelora V1.1 kísérleti program"
HINTS_CAPTION = "Általános használati tanácsok"

# The sign-in dialog's tab order once its tick has put the focus on
# "Új vizsgálat": 401, 402 "Tájékoztató", 400 "Kilépés", 403 participant,
# 405 label, 404 experimenter, 406 label.
TAB_ORDER = ("new", "hints", "quit", "participant", "participant-label",
             "experimenter", "experimenter-label")

# --- where things are drawn -------------------------------------------------

# Under this Wine on a display without a window manager, the X window of a
# top-level window is its outer rectangle less the sizing frame (4 pixels a
# side, the caption on top); the client area starts 2 pixels inside it (the
# client edge). Both windows are as wide as a maximised window less 6.
# How long an answer key may go without its record before the participant
# presses it again (a key that went in before the trial's sound started was
# dropped): well past the longest sound and the feedback second.
RETRY_AFTER_S = 4.0
WINDOW_FRAME = 4
CLIENT_EDGE = 2

QUESTION_COLOUR = (86, 20, 255)
FEEDBACK_TEXT_COLOUR = (136, 0, 0)
CIRCLE_COLOUR = (0, 136, 0)
WHITE = (255, 255, 255)
TICK_GREEN = (0, 230, 0)
CROSS_RED = (255, 0, 0)
SCREEN_BODY_COLOUR = (136, 0, 0)
SCREEN_LAST_LINE_COLOUR = (0, 0, 136)


class Layout:
    """Client-area positions of a full-size window, as screen rectangles."""

    def __init__(self, window):
        self.window = window
        self.x0 = window.x + CLIENT_EDGE
        self.y0 = window.y + CLIENT_EDGE
        self.half = (window.width + 2 * WINDOW_FRAME) // 2

    def rect(self, x, y, width, height, from_half=True):
        """(x, y, w, h) on the screen of a client rectangle; x relative to half."""
        return (self.x0 + (self.half if from_half else 0) + x, self.y0 + y, width, height)

    # Each area has a margin of a few pixels around what is drawn there.
    def question(self):
        return self.rect(-330, 495, 660, 95)

    def feedback_text(self):
        return self.rect(-130, 545, 280, 45)

    def circle(self, side):
        return self.rect(-345 if side == "l" else 90, 248, 255, 255)

    def picture(self):
        # Inside the 100 x 100 picture at (half - 70, 600), away from its edge.
        return self.rect(-67, 603, 94, 94)

    def screen_line(self, y, right_to_left=False):
        """The band of an instruction screen's line drawn at y (in a
        right-to-left language, the band that ends at the right edge)."""
        if right_to_left:
            return self.rect(self.window.width - 2 * CLIENT_EDGE - 900, y, 900, 40,
                             from_half=False)
        return self.rect(0, y, 900, 40, from_half=False)


def colours_in(shot, rect):
    return shot.colours(*rect)


# --- the result file --------------------------------------------------------

OPENING = re.compile(rb"Trial[ 0-9]{3}[0-9] [1-8],[lr] \Z")
RECORD = re.compile(rb"([lr]) ([01]) ([ *]) ( {0,4}[0-9]{1,5})\r\n")
DATE_BLOCK = re.compile(rb"[0-9]{4}\.[0-9]{2}\.[0-9]{2}\r\nTime: [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n")


def phase_header(phase):
    if phase == TEST_PHASE:
        return b"----- PHASE 7 = TEST -----\r\n"
    return b"----- PHASE %d -----\r\n" % phase


def examination_header(participant, experimenter, language=None):
    """The header that "Új vizsgálat" writes; names as code page 1250 bytes.

    language: the code of an examination in another language than
    Hungarian, whose title line names it and the names' encoding, and
    whose names are UTF-8 bytes.
    """
    title = b"Kelora - Acq. Equiv."
    if language is not None:
        title += b" (" + language.encode() + b", UTF-8)"
    return (b"\r\n" + title + b"\r\nSubject ID: " + participant + b"\r\n"
            + b"Experimenter: " + experimenter + b"\r\n")


def trial_opening(number, stimulus, target):
    return b"Trial%4d %d,%s " % (number, stimulus, target.encode())


def open_trial(data):
    """(number, stimulus, target) of the trial line left open at the end, or None."""
    tail = data[data.rfind(b"\n") + 1:]
    if not OPENING.match(tail):
        return None
    return int(tail[5:9]), int(tail[10:11]), tail[12:13].decode()


def sound_length_ms(path):
    with wave.open(path, "rb") as w:
        return 1000 * w.getnframes() / w.getframerate()


class Trial:
    """One trial as the participant met it."""

    def __init__(self, phase, number, stimulus, target, key, rt=None):
        self.phase, self.number, self.stimulus, self.target = phase, number, stimulus, target
        self.key = key
        self.rt = rt  # the reaction time recorded in the file, once answered

    @property
    def chosen(self):
        return "l" if self.key in LEFT_KEYS else "r"

    @property
    def correct(self):
        return self.chosen == TARGET[self.stimulus]

    @property
    def test_item(self):
        return self.phase == TEST_PHASE and self.stimulus in TEST_ITEMS

    def __repr__(self):
        return (f"Trial(phase {self.phase}, #{self.number}, stimulus {self.stimulus}, "
                f"target {self.target}, key {self.key!r}, rt {self.rt})")


class Protocol:
    """The rules of the examination, followed answer by answer.

    Tells after each answer what must come next: the next trial of the phase,
    the first trial of the next phase, the FeedbackOffNotice (after phase 6)
    or the Farewell screen (after the 48th test answer).
    """

    def __init__(self):
        self.phase = 1
        self.answers = 0  # in the current phase
        self.run = 0      # correct answers in a row in the current phase

    def answer(self, correct):
        """Counts an answer; returns "trial", "phase", "notice" or "farewell"."""
        self.answers += 1
        self.run = self.run + 1 if correct else 0
        if self.phase == TEST_PHASE:
            return "farewell" if self.answers == TEST_LENGTH else "trial"
        if self.run == criterion(self.phase):
            ending = self.phase
            self.phase += 1
            self.answers = self.run = 0
            return "notice" if ending == 6 else "phase"
        return "trial"


class Expected:
    """The bytes of one examination that a list of answered trials implies.

    The date block and the reaction times are the program's to choose; they
    are taken from the file (after their format is checked). Everything else
    comes from the rules and from what was pressed: phase headers where the
    criterion rule puts them, trial numbers, targets, chosen sides,
    correctness and the test-item marks.
    """

    def __init__(self, participant, experimenter, language=None):
        self.participant, self.experimenter = participant, experimenter
        self.language = language

    def build(self, actual, trials, open_trial_at_end=None, complete=False):
        """(expected bytes, problems) for the examination `actual`.

        actual: the examination's bytes in the file, from its leading CR LF.
        trials: the answered trials in order, each with its rt.
        open_trial_at_end: (number, stimulus, target) of the trial that the
            examination left open, if any.
        """
        problems = []
        out = examination_header(self.participant, self.experimenter, self.language)
        rest = actual[len(out):]
        date = DATE_BLOCK.match(rest)
        if not date:
            problems.append(f"no date block after the header: {rest[:40]!r}")
            return out, problems
        out += date.group(0)
        pairs = rest[date.end():date.end() + 20]
        problems += check_pairs(pairs)
        out += pairs
        protocol = Protocol()
        out += phase_header(1)
        for index, trial in enumerate(trials):
            if trial.phase != protocol.phase:
                problems.append(f"trial {index + 1} ({trial}) came in phase {trial.phase}, "
                                f"the rules say phase {protocol.phase}")
            out += trial_opening(protocol.answers + 1, trial.stimulus, TARGET[trial.stimulus])
            out += b"%s %d %s %5d\r\n" % (trial.chosen.encode(), trial.correct,
                                          b"*" if trial.test_item else b" ", trial.rt)
            if protocol.answer(trial.correct) in ("phase", "notice"):
                out += phase_header(protocol.phase)
        if open_trial_at_end is not None:
            number, stimulus, _ = open_trial_at_end
            out += trial_opening(number, stimulus, TARGET[stimulus])
        if complete and not (protocol.phase == TEST_PHASE and protocol.answers == TEST_LENGTH):
            problems.append(f"the answers end in phase {protocol.phase} after "
                            f"{protocol.answers} answers, not after the 48th test answer")
        problems += check_blocks(trials)
        return out, problems


def check_pairs(pairs):
    """The four pair lines: each the two sounds of one fixed pair, all four pairs used."""
    lines = pairs.split(b"\r\n")[:4]
    if len(pairs) != 20 or len(lines) != 4 or not all(re.fullmatch(rb"[1-8],[1-8]", l)
                                                      for l in lines):
        return [f"pair lines are not four lines 'a,b': {pairs!r}"]
    found = [{int(l[0:1]), int(l[2:3])} for l in lines]
    if sorted(map(sorted, found)) != sorted(map(sorted, SOUND_PAIRS)):
        return [f"pair lines do not keep the sound pairs together: {pairs!r}"]
    return []


def check_blocks(trials):
    """Within each phase every block of N trials holds the phase's block entries once."""
    problems = []
    by_phase = {}
    for trial in trials:
        by_phase.setdefault(trial.phase, []).append(trial.stimulus)
    for phase, stimuli in by_phase.items():
        n = len(BLOCKS[phase])
        for start in range(0, len(stimuli), n):
            block = stimuli[start:start + n]
            remaining = list(BLOCKS[phase])
            for s in block:
                if s not in remaining:
                    problems.append(f"phase {phase}, block from trial {start + 1}: stimuli "
                                    f"{block} are not drawn from {BLOCKS[phase]}")
                    break
                remaining.remove(s)
    return problems


def parse_records(exam_bytes):
    """The reaction times of the complete trial lines of an examination, in order."""
    return [int(m.group(1)) for m in re.finditer(
        rb"Trial[ 0-9]{4} [1-8],[lr] [lr] [01] [ *] ( {0,4}[0-9]{1,5})\r\n", exam_bytes)]


# --- the participant ---------------------------------------------------------

class Participant:
    """Works one start of kelora.exe from the keyboard.

    desktop: the harness.WineDesktop; program: the started harness.Program;
    workdir: its working directory; participant/experimenter: the names to
    sign in with (str). shoot(label) is called at each screen worth a picture
    and returns a label for its screenshot or None (default: no pictures).
    """

    def __init__(self, desktop, program, workdir, participant, experimenter=None,
                 shoot=None, titles=None, right_to_left=False):
        self.desktop, self.program, self.workdir = desktop, program, workdir
        self.participant, self.experimenter = participant, experimenter
        self.result_path = os.path.join(workdir, "Kelora_" + participant[:39])
        self.shoot = shoot or (lambda label: None)
        self.shots = {}  # label -> Screenshot
        self.experiment_window = None
        self.layout = None
        self.trials = []
        self.protocol = Protocol()
        self.start_offset = None  # where this examination begins in the file
        self._keys = {"l": 0, "r": 0}
        self.opened_at = time.monotonic()
        # at_screen(what, window), when set, runs once an instruction screen
        # is on display, before the participant dismisses it.
        self.at_screen = None
        # {what: press(window)}: the keys that dismiss that screen, pressed
        # by press() instead of the one Left key.
        self.keys_at = {}
        # The windows' titles (instruction window, experiment window) in the
        # examination's language, and its reading direction.
        self.instruction_title, self.experiment_title = (
            titles or (INSTRUCTION_TITLE, EXPERIMENT_TITLE))
        self.right_to_left = right_to_left

    # waiting on the program

    def read(self):
        try:
            with open(self.result_path, "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def exam_bytes(self):
        return self.read()[self.start_offset:]

    def _alive(self, what):
        if not self.program.running():
            raise harness.HarnessError(
                f"the program exited with code {self.program.process.returncode} while "
                f"waiting for {what}; log: {self.program.log_path}")

    def _screen_note(self, label="timeout"):
        return "screen: " + self.desktop.screenshot(label).path

    def wait_window(self, what, title):
        return self.desktop.wait_window(what, cls=r"^kelora\.exe$", program=self.program,
                                        predicate=lambda w: w.name == title)

    def snap(self, label, shot=None):
        """Keeps a screenshot (the given one, or one taken now) when shoot(label) wants it."""
        name = self.shoot(label)
        if not name:
            return shot
        shot = self.desktop.save(shot, name) if shot else self.desktop.screenshot(name)
        self.shots[label] = shot
        return shot

    def wait_screen(self, what, predicate, timeout=harness.SETTLE_TIMEOUT):
        """The first screenshot for which predicate(shot) holds."""
        state = {}

        def look():
            self._alive(what)
            shot = self.desktop.screenshot("poll", save=False)
            state["shot"] = shot
            return shot if predicate(shot) else None

        return harness.wait_until(what, look, timeout, interval=0.05, on_timeout=lambda: (
            "screen: " + self.desktop.save(state["shot"], "timeout-screen").path
            if "shot" in state else ""))

    # the sign-in dialog

    def sign_in(self):
        """Types the names and presses "Új vizsgálat"."""
        dialog = self.desktop.wait_window("the sign-in dialog", cls=r"^kelora\.exe$",
                                          predicate=harness.is_sign_in_dialog, program=self.program)
        self.desktop.focus(dialog)
        self.desktop.wait_settled("the sign-in dialog", window=dialog)
        self.snap("sign-in")
        self.start_offset = len(self.read())
        self.go_to("new", "participant")
        self.desktop.type(self.participant)
        if self.experimenter is not None:
            self.go_to("participant", "experimenter")
            self.desktop.key("End", "shift+Home", "Delete")
            self.desktop.type(self.experimenter)
            at = "experimenter"
        else:
            at = "participant"
        self.snap("sign-in-filled")
        self.go_to(at, "new")
        self.desktop.key("space")

    def go_to(self, here, there):
        steps = (TAB_ORDER.index(there) - TAB_ORDER.index(here)) % len(TAB_ORDER)
        if steps:
            self.desktop.key(*["Tab"] * steps)

    # the instruction screens

    def dismiss_screen(self, what, last_line_y, key="g"):
        """Waits for an instruction screen, checks its lines' colours, presses a Left key."""
        window = self.wait_window(what, self.instruction_title)
        self.desktop.focus(window)
        layout = Layout(window)
        shot = self.desktop.wait_settled(what, window=window)
        self.snap(what, shot)
        if SCREEN_LAST_LINE_COLOUR not in colours_in(
                shot, layout.screen_line(last_line_y, self.right_to_left)):
            path = self.desktop.save(shot, f"{what}-unexpected").path
            raise harness.HarnessError(f"{what}: no dark blue last line at y {last_line_y}; "
                                       f"screen: {path}")
        if self.at_screen:
            self.at_screen(what, window)
            self.desktop.focus(window)
        if what in self.keys_at:
            self.keys_at[what](window)
        else:
            self.desktop.key(key)
        self.desktop.wait_gone(what, window)
        return shot

    def welcome(self):
        self.dismiss_screen("welcome", 300, key="x")
        self.find_experiment_window()

    def find_experiment_window(self):
        window = self.wait_window("the experiment window", self.experiment_title)
        self.experiment_window = window
        self.layout = Layout(window)
        self.desktop.focus(window)

    # trials

    def wait_opening(self):
        """(number, stimulus, target) of the next trial, once its opening is in the file.

        Fails when a trial line is completed that the participant did not answer.
        """
        want = len(self.trials) + 1
        what = f"the opening of trial {want} of this examination in {self.result_path}"

        def opened():
            self._alive(what)
            data = self.exam_bytes()
            lines = data.count(b"Trial")
            opening = open_trial(data)
            if lines > want or (lines == want and opening is None):
                raise harness.HarnessError(
                    f"a trial was answered without an answer key: {data[-60:]!r}")
            return opening if lines == want else None

        opening = harness.wait_until(what, opened, harness.WINDOW_TIMEOUT, interval=0.03,
                                     on_timeout=self._screen_note)
        self.opened_at = time.monotonic()
        return opening

    def key_for(self, target, correct):
        side = target if correct else ("l" if target == "r" else "r")
        keys = LEFT_KEYS if side == "l" else RIGHT_KEYS
        self._keys[side] += 1
        return keys[self._keys[side] % 2]

    def answer(self, opening, correct, picture_question=None, picture_feedback=None,
               also=(), press=None):
        """Answers the open trial right or wrong; returns the Trial, its rt read back.

        also: keys pressed right behind the answer key, in the same burst.
        press(key): presses the answer key instead of a plain press (holds it
            down, say); `also` is then left out.
        """
        number, stimulus, target = opening
        if picture_question:
            shot = self.wait_screen(
                f"the question of trial {number} of phase {self.protocol.phase}",
                lambda s: QUESTION_COLOUR in colours_in(s, self.layout.question()))
            self.shots[picture_question] = self.desktop.save(shot, picture_question)
        key = self.key_for(target, correct)
        trial = Trial(self.protocol.phase, number, stimulus, target, key)
        lines = self.exam_bytes().count(b"\r\n")
        trial.pressed_at = time.monotonic()
        if press:
            press(key)
        else:
            self.desktop.key(key, *also)
        what = f"the answer {key!r} to trial {number} of phase {trial.phase} in the file"

        def recorded():
            self._alive(what)
            data = self.exam_bytes()
            return data if data.count(b"\r\n") > lines and data.endswith(b"\r\n") else None

        # The program drops the keys queued before a trial's sound starts. A
        # key that went in after the opening reached the file but before the
        # question's paint (a loaded machine can stretch that moment) is one
        # of them: the trial then still waits, and the participant presses
        # again, as a person would. A key that was taken gives its record
        # within the sound's length, long before the retry.
        deadline = time.monotonic() + RETRY_AFTER_S
        while (data := recorded()) is None and time.monotonic() < deadline:
            time.sleep(0.03)
        if data is None:
            trial.pressed_at = time.monotonic()
            self.desktop.key(key)
            data = harness.wait_until(what, recorded, harness.WINDOW_TIMEOUT, interval=0.03,
                                      on_timeout=self._screen_note)
        if picture_feedback:
            # The window paints the circle, the text and the picture one after
            # another: in a training phase the screen is whole once all three
            # are there (the test phase shows the circle alone).
            def whole(s):
                if CIRCLE_COLOUR not in colours_in(s, self.layout.circle(trial.chosen)):
                    return False
                return trial.phase == TEST_PHASE or (
                    FEEDBACK_TEXT_COLOUR in colours_in(s, self.layout.feedback_text())
                    and colours_in(s, self.layout.picture()) != {WHITE})

            shot = self.wait_screen(
                f"the feedback to trial {number} of phase {trial.phase}", whole, timeout=5)
            self.shots[picture_feedback] = self.desktop.save(shot, picture_feedback)
        record = RECORD.search(data[-13:])
        trial.rt = int(record.group(4)) if record else None
        self.trials.append(trial)
        return trial

    def run(self, plan, pictures=None, stop=None):
        """Answers trials by the plan until the Farewell screen, or until stop() says so.

        plan: {phase: "cwcc..."}, one letter per answer of the phase, c right,
            w wrong; right once the phase's letters are used up.
        pictures(trial_index, phase, number) -> (question label, feedback label),
            either None for no picture.
        stop(opening, protocol) -> True to return before answering that trial.
        Returns what came last: "farewell" or "stopped".
        """
        pictures = pictures or (lambda i, p, n: (None, None))
        while True:
            opening = self.wait_opening()
            if stop and stop(opening, self.protocol):
                return "stopped"
            letters = plan.get(self.protocol.phase, "")
            index = self.protocol.answers
            correct = letters[index] != "w" if index < len(letters) else True
            q, f = pictures(len(self.trials), self.protocol.phase, opening[0])
            trial = self.answer(opening, correct, q, f)
            after = self.protocol.answer(trial.correct)
            if after == "notice":
                self.feedback_off_notice()
            elif after == "farewell":
                self.farewell()
                return "farewell"

    def feedback_off_notice(self):
        self.dismiss_screen("feedback-off notice", 200)
        # No test trial is set up while the notice was up: it follows the key.
        data = self.exam_bytes()
        if phase_header(TEST_PHASE) in data:
            raise harness.HarnessError("the test phase began before the feedback-off "
                                       "notice was dismissed")
        self.desktop.focus(self.experiment_window)

    def farewell(self):
        data = self.exam_bytes()
        self.dismiss_screen("farewell", 200)
        if self.exam_bytes() != data:
            raise harness.HarnessError("the result file changed after the 48th test answer")


def stop_after(answers):
    """A run() stop rule: before the trial that follows `answers` answers in all."""
    count = {"n": 0}

    def stop(opening, protocol):
        count["n"] += 1
        return count["n"] > answers

    return stop


# --- test cases --------------------------------------------------------------

OPTIONS = argparse.Namespace(exe=None, wineprefix=None, artifacts=None, probe=None,
                             report=None)

# The command line of the examination modules: the program, wine_probe and
# kelora-report.exe (--report), for the cases that read the result file
# back with it.
ARGUMENTS = harness.PROGRAM_ARGUMENTS + (("--report", None),)


class ExaminationCase(harness.DesktopTestCase):
    """One WineDesktop for all cases of a class; each examination starts kelora.exe anew."""

    options = OPTIONS

    def examine(self, workdir, participant, experimenter, shoot=None, wrapper=(),
                ignore_sigxfsz=False, keys_at=None):
        """Starts kelora.exe in workdir, signs in and dismisses the welcome screen.

        wrapper, ignore_sigxfsz: as for harness.start_program.
        keys_at: the participant's keys_at, from the welcome screen on.
        """
        program = self.desktop.start_program(OPTIONS.exe, workdir, wrapper=wrapper,
                                             ignore_sigxfsz=ignore_sigxfsz)
        self.addCleanup(self.desktop.end_program, program)
        person = Participant(self.desktop, program, workdir, participant, experimenter, shoot)
        person.keys_at = dict(keys_at or {})
        person.sign_in()
        person.welcome()
        return person

    def end(self, person):
        """After the program has exited: stops the rest of its Wine session."""
        self.desktop.end_program(person.program)

    def escape_and_compare(self, exam, participant, experimenter):
        """Waits for the next trial's opening, ends the examination there with Esc,
        and checks the result file: exit code 1, and the bytes that the answers
        imply with that trial left open. Returns the file's bytes.

        participant, experimenter: the names the file must hold, as bytes.
        """
        opening = exam.wait_opening()
        self.desktop.key("Escape")
        code = exam.program.wait("the program to exit after Esc")
        self.end(exam)
        data = exam.read()

        self.assertEqual(code, 1, f"exit code after Esc; log: {exam.program.log_path}")
        expected, problems = Expected(participant, experimenter).build(
            data, exam.trials, open_trial_at_end=opening)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, f"result file {exam.result_path}")
        return data

    def probe(self, *command):
        """Runs wine_probe (--probe) on the desktop; its standard output as text."""
        return self.desktop.probe(OPTIONS.probe, *command)

    def assert_readable(self, path, answers):
        """kelora-report.exe reads the result file whole: exit 0, no warning,
        and its last examination's summary row counts `answers` answers."""
        done = subprocess.run(
            [self.desktop.wine_run, OPTIONS.report, os.path.basename(path)],
            cwd=os.path.dirname(path), env=self.desktop.env, capture_output=True,
            stdin=subprocess.DEVNULL, timeout=harness.EXIT_TIMEOUT)
        err = done.stderr.decode("utf-8", "replace")
        self.assertEqual((done.returncode, err), (0, ""), f"kelora-report on {path}")
        rows = list(csv.DictReader(io.StringIO(done.stdout.decode("utf-8"))))
        self.assertTrue(rows, f"kelora-report gave no examination for {path}")
        self.assertEqual(int(rows[-1]["answers"]), answers, f"answers counted in {path}")


def main():
    harness.run_test_module(OPTIONS, ARGUMENTS, paths=("exe", "probe", "report"))
