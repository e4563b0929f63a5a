"""test_result_file.py - the result file is kept by one writer and each answer reaches the disk, under Wine.

A second kelora.exe signed in with the same participant name, in the same
folder, while the first examination runs: its "Új vizsgálat" is refused with
the "cannot be opened" box and the system's reason (a sharing violation),
nothing of it reaches the file, and the first examination goes on writing.

Each answer's record is followed at once by a flush of the file to the disk
(FlushFileBuffers, which Wine carries out as fsync): the program runs under
strace, which lists the writes and flushes of the result file in order.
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


if __name__ == "__main__":
    pt.main()
