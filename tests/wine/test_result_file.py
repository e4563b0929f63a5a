"""test_result_file.py - the result file is kept by one writer and each answer reaches the disk, under Wine.

A second kelora.exe signed in with the same participant name, in the same
folder, while the first examination runs: its "Új vizsgálat" is refused with
the "cannot be opened" box and the system's reason (a sharing violation),
nothing of it reaches the file, and the first examination goes on writing.

Each answer's record is followed at once by a flush of the file to the disk
(FlushFileBuffers, which Wine carries out as fsync): the program runs under
strace, which lists the writes and flushes of the result file in order.
A write that fails once, half-way (the disk full for a moment: a limit on
the size of the files the program may write, lifted 2.5 s later): the file
is at every moment a byte-exact prefix of the examination's record; what the
failed write left out is written first at the next write, and the file ends
whole, without the incomplete-result warning.

After every case kelora-report.exe reads the file whole.

Run: python3 tests/wine/test_result_file.py --exe build/windows/shell/kelora.exe
         --probe build/windows/tests/wine/wine_probe.exe
         --report build/windows/tools/kelora-report.exe [TestClass]
     (ctest --preset windows -R wine.result_file runs it with the built programs)
"""

import os
import re
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import participant as pt  # noqa: E402
import test_refusals as refusals  # noqa: E402


class ResultFileCase(pt.ExaminationCase):
    required = ("exe", "probe", "report")


class SecondWriterTest(ResultFileCase):
    """A second program for the same participant cannot start while the first writes."""

    def test_second_instance_is_refused(self):
        workdir = self.desktop.workdir("second-writer", aa_cfg=b"Lab2")
        first = self.examine(workdir, "P041", None)
        self.assertEqual(first.run({1: "cw"}, stop=pt.stop_after(2)), "stopped")
        first.wait_opening()
        before = first.read()

        program = self.desktop.start_program(pt.OPTIONS.exe, workdir)
        self.addCleanup(self.desktop.end_program, program)
        second = pt.Participant(self.desktop, program, workdir, "P041", None)
        second.sign_in()
        box = self.desktop.wait_window("the box that refuses the second examination",
                                       cls=refusals.KELORA_CLASS, program=program,
                                       predicate=lambda w: w.name == refusals.OPEN_FAILED_CAPTION)
        shot = self.desktop.screenshot("second-writer-box")
        boxes = [w for w in self.desktop.top_windows(pt.OPTIONS.probe)
                 if w["caption"] == refusals.OPEN_FAILED_CAPTION]
        self.assertEqual(len(boxes), 1, f"one refusal box; screen: {shot.path}")
        texts = [c["text"] for c in boxes[0]["children"] if c["id"] == refusals.MESSAGE_TEXT]
        reason = self.probe("message", str(refusals.ERROR_SHARING_VIOLATION)).rstrip("\r\n .")
        self.assertEqual(texts, [refusals.OPEN_FAILED_INTRO + "\r\n\r\nKelora_P041\r\n" + reason
                                 + "\r\n\r\n" + refusals.NOT_STARTED], f"screen: {shot.path}")
        self.assertEqual(first.read(), before, "the refused examination must write nothing")

        self.desktop.focus(box)
        self.desktop.key("Return")
        self.desktop.wait_gone("the refusal box", box)
        dialog = self.desktop.wait_window("the sign-in dialog", cls=refusals.KELORA_CLASS,
                                          predicate=harness.is_sign_in_dialog, program=program)
        self.desktop.focus(dialog)
        self.desktop.key(*["Tab"] * refusals.TABS_TO_QUIT, "space")
        self.assertEqual(program.wait("the second program to exit after Kilépés"), 0)

        # The first examination goes on and ends as usual.
        self.desktop.focus(first.experiment_window)
        self.assertEqual(first.run({1: "cw"}, stop=pt.stop_after(2)), "stopped")
        self.escape_and_compare(first, b"P041", b"Lab2")
        self.assert_readable(first.result_path, 4)


# A traced system call on a file descriptor, as strace -y prints it: pid,
# name, the descriptor's path, the rest. A call that another thread's call
# interrupted ends in "<unfinished ...>" and has its result on a later
# "<... NAME resumed>" line of the same pid.
CALL = re.compile(r'^(?P<pid>\d+) +(?P<name>\w+)\(\d+<(?P<path>[^>]*)>(?P<rest>.*)$')
RESUMED = re.compile(r'^(?P<pid>\d+) +<\.\.\. (?P<name>\w+) resumed>.*\) += (?P<result>-?\d+)')
DATA = re.compile(r'^, "(?P<data>(?:[^"\\]|\\.)*)"')
RESULT = re.compile(r'\) += (?P<result>-?\d+)')
RECORD = re.compile(r'^[lr] [01] [ *] {0,4}[0-9]{1,5}\\r\\n$')


def file_calls(trace, file_name):
    """[(name, data written or None, result)] of the calls on the file, in order."""
    calls, pending = [], {}
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            resumed = RESUMED.match(line)
            if resumed:
                at = pending.pop(resumed.group("pid"), None)
                if at is not None:
                    calls[at][2] = int(resumed.group("result"))
                continue
            call = CALL.match(line)
            if not call or not call.group("path").endswith(os.sep + file_name):
                continue
            data = DATA.match(call.group("rest"))
            result = RESULT.search(call.group("rest"))
            calls.append([call.group("name"), data.group("data") if data else None,
                          int(result.group("result")) if result else None])
            if "<unfinished ...>" in call.group("rest"):
                pending[call.group("pid")] = len(calls) - 1
    return [tuple(c) for c in calls]


class FlushTest(ResultFileCase):
    """Every answer's record is flushed to the disk before anything else is written."""

    def setUp(self):
        if shutil.which("strace") is None:
            self.fail("strace is needed (scripts/install-deps installs it)")

    def test_each_answer_is_flushed(self):
        workdir = self.desktop.workdir("flush", aa_cfg=b"Lab2")
        trace = os.path.join(self.desktop.artifacts, "flush.strace")
        strace = ("strace", "-f", "--seccomp-bpf", "-qq", "-y", "-s", "64", "-o", trace,
                  "-e", "trace=write,pwrite64,writev,fsync,fdatasync", "-e", "signal=none")
        exam = self.examine(workdir, "P042", None, wrapper=strace)
        self.assertEqual(exam.run({1: "wc"}, stop=pt.stop_after(5)), "stopped")
        self.escape_and_compare(exam, b"P042", b"Lab2")
        self.assert_readable(exam.result_path, 5)

        calls = file_calls(trace, "Kelora_P042")
        writes = [c for c in calls if c[0] != "fsync" and c[0] != "fdatasync"]
        self.assertTrue(writes, f"no write of the result file in {trace}")
        records = [k for k, c in enumerate(calls) if c[1] and RECORD.match(c[1])]
        self.assertEqual(len(records), 5, f"the five answers' records among {calls}")
        for k in records:
            self.assertLess(k + 1, len(calls), f"nothing after the record {calls[k]}")
            self.assertIn(calls[k + 1][0], ("fsync", "fdatasync"),
                          f"the record {calls[k][1]} must be flushed next, not {calls[k + 1]}")
            self.assertEqual(calls[k + 1][2], 0, f"the flush after {calls[k][1]} failed")



class FileWatch:
    """Reads a file over and over, in a thread, and keeps each new content in order."""

    def __init__(self, path, interval=0.005):
        self.path, self.interval = path, interval
        self.seen = []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.is_set():
            try:
                with open(self.path, "rb") as f:
                    data = f.read()
            except FileNotFoundError:
                data = None
            if data is not None and (not self.seen or self.seen[-1] != data):
                self.seen.append(data)
            self._stop.wait(self.interval)

    def stop(self):
        self._stop.set()
        self._thread.join()


# The answer to trial 3 can write this much of its record (13 bytes) before
# the disk is full; it stays full this long after the answer.
TORN_BYTES = 5
FULL_S = 2.5


class WriteFailsOnceTest(ResultFileCase):
    """A write that fails half-way is made good at the next write: the file stays whole."""

    def test_write_fails_once(self):
        workdir = self.desktop.workdir("write-fails-once", aa_cfg=b"Lab2")
        exam = self.examine(workdir, "P043", None, ignore_sigxfsz=True)
        watch = FileWatch(exam.result_path)
        self.addCleanup(watch.stop)
        self.assertEqual(exam.run({1: "cc"}, stop=pt.stop_after(2)), "stopped")

        # Phase 1 plays stimulus 1 (a Right one) in every trial, so trial 4 is
        # known although its opening cannot reach the disk.
        number, stimulus, target = exam.wait_opening()
        self.assertEqual((number, stimulus, target, exam.protocol.phase), (3, 1, "r", 1))
        limit = len(exam.read()) + TORN_BYTES
        exam.program.limit_file_size(limit)
        self.answer_unseen(exam, 3, correct=True)
        answered = time.monotonic()
        harness.wait_until(f"the first {TORN_BYTES} bytes of trial 3's record",
                           lambda: len(exam.read()) == limit, harness.WINDOW_TIMEOUT)
        time.sleep(max(0.0, answered + FULL_S - time.monotonic()))
        exam.program.lift_file_size_limit()

        exam.wait_screen("the question of trial 4", lambda shot: pt.QUESTION_COLOUR in
                         pt.colours_in(shot, exam.layout.question()))
        lines = exam.read().count(b"\r\n")
        self.answer_unseen(exam, 4, correct=False)

        def answered():
            data = exam.read()
            return data if data.count(b"\r\n") > lines and data.endswith(b"\r\n") else None

        self.assert_answers_are(exam, harness.wait_until(
            "the answer to trial 4 in the file", answered, harness.WINDOW_TIMEOUT))

        # The examination goes on as usual and ends with Esc, with no warning.
        self.assertEqual(exam.run({}, stop=pt.stop_after(2)), "stopped")
        opening = exam.wait_opening()
        self.desktop.key("Escape")

        def ended():
            if not exam.program.running():
                return ["exited"]
            return [w for w in self.desktop.windows(cls=refusals.KELORA_CLASS)
                    if w.name == refusals.INCOMPLETE_CAPTION]

        warning = harness.wait_until("the program to exit after Esc", ended,
                                     harness.WINDOW_TIMEOUT)[0]
        if warning != "exited":
            warning = self.desktop.screenshot("write-fails-once-warning").path
            self.desktop.focus(ended()[0])
            self.desktop.key("Return")
        code = exam.program.wait("the program to exit after Esc")
        self.end(exam)
        watch.stop()
        data = exam.read()

        expected = self.assert_answers_are(exam, data, open_trial_at_end=opening)
        for seen in watch.seen:
            self.assertTrue(expected.startswith(seen),
                            f"while the examination ran the file held {seen[-40:]!r} at its "
                            f"end, which is no beginning of its record")
        self.assertEqual(warning, "exited", f"a {refusals.INCOMPLETE_CAPTION!r} warning "
                                            f"although every byte was written; screen: {warning}")
        self.assertEqual(code, 1, f"exit code after Esc; log: {exam.program.log_path}")
        self.assert_readable(exam.result_path, len(exam.trials))

    def answer_unseen(self, exam, number, correct):
        """Answers trial `number` of phase 1 without waiting for its record."""
        trial = pt.Trial(exam.protocol.phase, number, 1, "r", exam.key_for("r", correct))
        self.desktop.key(trial.key)
        exam.trials.append(trial)
        exam.protocol.answer(trial.correct)

    def assert_answers_are(self, exam, data, open_trial_at_end=None):
        """The file holds every answer given, each on its whole line, and
        nothing else: the bytes that the answers imply. Returns them."""
        rts = pt.parse_records(data)
        self.assertEqual(len(rts), len(exam.trials),
                         f"whole trial lines in the file, one per answer: {data[-80:]!r}")
        for trial, rt in zip(exam.trials, rts):
            trial.rt = rt
        expected, problems = pt.Expected(b"P043", b"Lab2").build(
            data, exam.trials, open_trial_at_end=open_trial_at_end)
        self.assertEqual(problems, [])
        self.assertEqual(data, expected, f"result file {exam.result_path}")
        return expected


if __name__ == "__main__":
    pt.main()
