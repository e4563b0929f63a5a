"""test_check.py - kelora-check.exe under Wine, with a real loopback.

The harness's PulseAudio null sink is the output and its monitor the
default input, so that what the program plays comes back on its input as
through a cable. The lag that kelora-check reports for each play is compared
with an independent measurement in the same run: the sink's monitor
recorded with parec and placed on the host clock as the timing benchmark
does it (tests/bench/timing_benchmark.py), which under this Wine is the
clock of the program's tick; the plays marked unreliable, the `all` row and
the methods sentence agree; up to a tenth of the plays may be set aside
where the busy host played them with a gap. Then a silent input (the
monitor of a second null sink that nothing plays into), the stimulus check
on the demo sounds and on a spoiled set, and the exit codes; every console
line fits 80 columns. Last, a run in a console window of its own, as a
double-click starts it: the window shows the verdict, the sentence and the
folder's name as the report has them.

Run: python3 tests/wine/test_check.py --exe build/windows/tools/kelora-check.exe [TestClass]
"""

import argparse
import csv
import os
import re
import shutil
import statistics
import subprocess
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "bench"))
import harness  # noqa: E402
import timing_benchmark as bench  # noqa: E402

OPTIONS = argparse.Namespace(exe=None, probe=None, repeats="5", wineprefix=None, artifacts=None)
ARGUMENTS = (("--exe", None), ("--probe", None), ("--repeats", "5"), ("--wineprefix", None),
             ("--artifacts", None))

NO_SIGNAL = ("kelora-check: sound onset lag: no sound found on the input: connect the output "
             "to the input, or hold a microphone to the headphones, and set the input level")
RUN_TIMEOUT = 600
MEAN_TOLERANCE_MS = 1.0
SD_TOLERANCE_MS = 0.3
ALL_ROW = re.compile(r"^all +(\d+) +([\d.]+) +([\d.]+)(?: +[-\d.]+){3} +([-\d.]+) +([-\d.]+)$",
                     re.M)
SENTENCE = re.compile(r"Methods: The sound onset lag of the test PC was ([\d.]+) ms \(SD ([\d.]+) ms, "
                      r"5th\u201395th percentile ([-\d.]+)\u2013([-\d.]+) ms, (\d+) plays\), "
                      r"measured by loopback with kelora-check (\d+\.\d+\.\d+) on "
                      r"(\d{4}-\d\d-\d\d)\.$")


def joined(text):
    """The text with its lines (broken to fit the console) run together."""
    return " ".join(text.split())


class CheckTestCase(harness.DesktopTestCase):
    options = OPTIONS
    required = ("exe",)

    def run_check(self, workdir, *args, fits=True):
        """(exit code, console output) of one run of kelora-check in workdir;
        unless fits is false, the output's lines fit an 80-column console,
        broken at spaces and never between a number and its unit."""
        program = self.desktop.start_program(self.options.exe, workdir, args)
        try:
            code = program.wait("kelora-check to finish", timeout=RUN_TIMEOUT)
        finally:
            self.desktop.end_program(program)
        log = program.log()
        if fits:
            self.assertEqual(harness.console_faults(log), [], "lines the console would break")
        return code, log

    def pactl(self, *args):
        subprocess.run(["pactl", *args], env=self.desktop.env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=harness.COMMAND_TIMEOUT)


class LoopbackTest(CheckTestCase):
    def test_lag_agrees_with_the_sink_recording(self):
        workdir = self.desktop.workdir("loopback")
        sounds = bench.SoundFiles(workdir)
        recorder = bench.SinkRecorder(self.desktop.env)
        try:
            # The recording runs before the first sound: on a busy host parec
            # can take a while to connect.
            recorder.wait_samples(bench.RATE // 5, 30)
            code, log = self.run_check(workdir, "--sound", "--repeats", self.options.repeats,
                                       "--out", "run")
            recorder.wait_samples(len(recorder.samples) + bench.RATE // 10, 10)
        finally:
            recorder.close()
        print(log, file=sys.stderr)
        self.assertEqual(code, 0, log)
        with open(os.path.join(workdir, "run", "onsets.csv"), newline="") as f:
            rows = list(csv.DictReader(f))
        self.assertEqual(len(rows), 8 * int(self.options.repeats))
        for name in ("report.txt", "onsets.svg"):
            self.assertTrue(os.path.getsize(os.path.join(workdir, "run", name)) > 0, name)

        # Every sound on the sink, placed on the host clock (ms).
        starts = []
        for crossing in list(recorder.crossings):
            score, sound, start = sounds.place(recorder.samples, crossing)
            starts.append((recorder.sample_time_ns(start)[0] / 1e6, sound, score))
        with open(os.path.join(workdir, "run", "sink.txt"), "w") as f:
            f.write("".join(f"start {t:.3f} {sound}.wav {score:.4f}\n" for t, sound, score in starts))
            f.write("".join(f"chunk {t} {n}\n" for t, n in recorder.chunks))
        # The plays are more than a second apart: the sound that starts on the
        # sink within 100 ms before a play's tick and 500 ms after it is that
        # play's. A play that kelora-check left out for unreliable capture
        # timing was played while the host was too busy to time it; the sink's
        # recording, taken on the same host, need not place it either, and it
        # is not compared.
        compared, lines, broken = [], [], 0
        for row in rows:
            onset = int(row["onset_tick"])
            heard = [s for s in starts if onset - 100 <= s[0] <= onset + 500]
            if not heard and row["reliable"] == "0":
                lines.append(f"{row['order']} {row['file']} {onset} {row['lag_ms']} - - 0\n")
                continue
            nearest = min(starts, key=lambda s: abs(s[0] - onset), default=None)
            self.assertTrue(heard, f"play {row['order']} ({row['file']}, onset tick {onset}) not "
                            f"on the sink; nearest sound there {nearest}; {len(starts)} sounds, "
                            f"see run/sink.txt")
            start_ms, sound, score = heard[0]
            self.assertNotEqual(row["lag_ms"], "", f"play {row['order']} not found by kelora-check")
            # A sound that does not match its file was played with a gap (the
            # output ran dry while the host was busy): it cannot be told apart
            # by its file here, and its start is not compared.
            whole = min(score, float(row["match"])) >= bench.MATCH_LIMIT
            if score >= bench.MATCH_LIMIT:
                self.assertEqual(f"{sound}.wav", row["file"])
            check_lag, sink_lag = float(row["lag_ms"]), start_ms - onset
            lines.append(f"{row['order']} {row['file']} {onset} {check_lag:.3f} {sink_lag:.3f} "
                         f"{check_lag - sink_lag:+.3f} {row['reliable']} {score:.4f}\n")
            if row["reliable"] == "1" and whole:
                compared.append((check_lag, sink_lag))
            elif row["reliable"] == "1":
                broken += 1
        with open(os.path.join(workdir, "run", "compare.txt"), "w") as f:
            f.writelines(lines)
        # They are two recordings of one stream on a host that other work
        # shares: when the sound server fell behind for a moment, a play can
        # be played with a gap, and the two place such a sound apart by up to
        # the gap. Up to a tenth of the plays that kelora-check kept may be
        # set aside so, as it allows a tenth unreliable before it calls the PC
        # too busy.
        reliable = len(compared) + broken
        self.assertGreaterEqual(len(compared), len(rows) // 2,
                                "too few plays with reliable capture timing to compare")
        self.assertLessEqual(broken, reliable // 10,
                             f"{broken} of the {reliable} plays kept by kelora-check played with a "
                             f"gap; see run/compare.txt")
        check_lags, sink_lags = [a for a, _ in compared], [b for _, b in compared]
        check_mean, sink_mean = statistics.fmean(check_lags), statistics.fmean(sink_lags)
        check_sd, sink_sd = statistics.stdev(check_lags), statistics.stdev(sink_lags)
        differences = [a - b for a, b in compared]
        print(f"test_check: {len(compared)} of {len(rows)} plays compared ({len(rows) - reliable} "
              f"unreliable, {broken} with a gap); kelora-check lag mean {check_mean:.2f} SD "
              f"{check_sd:.2f} ms; parec on the sink mean {sink_mean:.2f} SD {sink_sd:.2f} ms; "
              f"per-play difference mean {statistics.fmean(differences):+.2f} SD "
              f"{statistics.stdev(differences):.2f} ms", file=sys.stderr)
        # Play by play the two must move together; their spreads agree.
        self.assertLessEqual(statistics.stdev(differences), SD_TOLERANCE_MS)
        self.assertLessEqual(abs(check_sd - sink_sd), SD_TOLERANCE_MS)
        # The mean: Wine's audio driver stamps a capture packet at the timer
        # tick that hands it on, 0 to one packet after its last frame, at a
        # phase that stays put for the run and that no stamp shows; so
        # kelora-check may come out later than the sink by up to one packet
        # (its report says so), and never earlier.
        with open(os.path.join(workdir, "run", "report.txt"), encoding="utf-8-sig") as f:
            report = f.read()
        packet_ms = float(re.search(r"packets of about ([\d.]+) ms", joined(report)).group(1))
        self.assertGreaterEqual(check_mean - sink_mean, -MEAN_TOLERANCE_MS)
        self.assertLessEqual(check_mean - sink_mean, packet_ms + MEAN_TOLERANCE_MS)
        self.check_verdict(rows, report, log)

    def check_verdict(self, rows, report, log):
        """The plays marked unreliable are counted and left out of the `all`
        row, and the methods sentence at the end quotes that row; report.txt
        has the verdict and the sentence on a line each, which the console
        breaks at spaces."""
        unreliable = [row["order"] for row in rows if row["left_out"].startswith("unreliable: ")]
        for row in rows:  # 0 and a reason for every play left out
            self.assertEqual(row["reliable"], "1" if row["left_out"] == "" else "0", row)
            if row["left_out"].startswith("not found: "):
                self.assertEqual((row["lag_ms"], row["stamp_scatter_ms"]), ("", ""), row)
            else:
                self.assertIn(row["left_out"], ("", "unreliable: the lag came out below 0 ms",
                                                "unreliable: the stamps scattered by more than "
                                                "5 ms"))
        self.assertIn(f"Left out for unreliable capture timing: {len(unreliable)} of the "
                      f"{len(rows)} plays found", joined(report))
        kept = [float(row["lag_ms"]) for row in rows if row["reliable"] == "1"]
        n, mean, sd, p5, p95 = ALL_ROW.search(report).groups()
        self.assertEqual(int(n), len(kept))
        self.assertAlmostEqual(float(mean), statistics.fmean(kept), delta=0.006)
        # The report ends with the verdict and the sentence, a line each; the
        # console shows them too.
        ending = report[report.rindex("\nVerdict: ") + 1:]
        self.assertIn(joined(ending), joined(log))
        verdict, methods = ending.splitlines()
        self.assertRegex(verdict, r"^Verdict: the lag's SD of [\d.]+ ms is (small|still small|not small)")
        sentence = SENTENCE.match(methods)
        self.assertIsNotNone(sentence, methods)
        for said, shown in zip(sentence.groups()[:4], (mean, sd, p5, p95)):
            self.assertAlmostEqual(float(said), float(shown), delta=0.0551)
        self.assertEqual(sentence.group(5), n)
        self.assertEqual(sentence.group(7), re.search(r"^date: +(\S+)", report, re.M).group(1))


class SilentInputTest(CheckTestCase):
    def test_silent_input_is_no_signal(self):
        self.pactl("load-module", "module-null-sink", "sink_name=kelora_silent")
        self.pactl("set-default-sink", "kelora_null")
        self.pactl("set-default-source", "kelora_silent.monitor")
        workdir = self.desktop.workdir("silent")
        code, log = self.run_check(workdir, "--sound", "--repeats", "1", "--out", "run")
        self.assertEqual(code, 1, log)
        self.assertIn(NO_SIGNAL, joined(log))
        self.assertIn("Verdict: the sound onset lag was not measured", joined(log))
        self.assertNotIn("Methods:", log)


def spoil(path, how):
    """Rewrites a demo sound file: longer, quieter, late or clipped."""
    with wave.open(path, "rb") as w:
        params = w.getparams()
        samples = list(memoryview(w.readframes(w.getnframes())).cast("h"))
    rate = params.framerate
    if how == "longer":
        samples += [0] * (rate * 140 // 1000)
    elif how == "quieter":
        samples = [s // 2 for s in samples]
    elif how == "late":
        samples = ([0] * (rate * 25 // 1000) + samples)[:len(samples)]
    elif how == "clipped":
        peak = max(range(len(samples)), key=lambda i: abs(samples[i]))
        for i in range(peak, peak + 30):
            samples[i] = 32767
    with wave.open(path, "wb") as w:
        w.setparams(params)
        w.writeframes(b"".join(s.to_bytes(2, "little", signed=True) for s in samples))


class SecondRunTest(CheckTestCase):
    def test_second_run_waits_for_the_first(self):
        """A kelora-check started while another one measures (a double-click
        made twice) refuses and writes nothing; once the first has ended, the
        next run measures."""
        workdir = self.desktop.workdir("second-run")
        first = self.desktop.start_program(self.options.exe, workdir,
                                           ("--sound", "--repeats", "3", "--out", "first"))
        try:
            # The folder is made once the first run holds the PC.
            harness.wait_until("the first run's folder",
                               lambda: os.path.isdir(os.path.join(workdir, "first")),
                               harness.WINDOW_TIMEOUT)
            # Its own log, and no ending of the Wine session after it, which
            # would end the first run too.
            second = harness.Program(self.desktop, self.options.exe, workdir,
                                     os.path.join(self.desktop.artifacts, "second-run.log"),
                                     ("--stimuli", "--out", "second"))
            code, log = second.wait("the second run to refuse"), second.log()
            self.assertEqual(code, 1, log)
            self.assertIn("kelora-check: another kelora-check is measuring on this PC; let it",
                          log)
            self.assertFalse(os.path.exists(os.path.join(workdir, "second")))
            self.assertIn(first.wait("the first run to finish", timeout=RUN_TIMEOUT), (0, 1),
                          first.log())
        finally:
            self.desktop.end_program(first)
        self.assertTrue(os.path.isfile(os.path.join(workdir, "first", "report.txt")), first.log())
        code, log = self.run_check(workdir, "--stimuli", "--out", "third")
        self.assertEqual(code, 0, log)


class StimuliTest(CheckTestCase):
    def warnings(self, log):
        return [line for line in log.splitlines() if line.startswith("warning:")]

    def test_demo_sounds_give_no_warning(self):
        workdir = self.desktop.workdir("stimuli-demo")
        code, log = self.run_check(workdir, "--stimuli", "--out", "run")
        self.assertEqual(code, 0, log)
        self.assertEqual(self.warnings(log), [])
        with open(os.path.join(workdir, "run", "report.txt"), "rb") as f:
            report = f.read()
        self.assertTrue(report.startswith(b"\xef\xbb\xbf"))
        self.assertIn(b"8.wav  1 ch, 44100 Hz, 16-bit", report)
        self.assertNotIn(b"\n", report.replace(b"\r\n", b""))

    def test_each_spoiled_file_is_singled_out(self):
        workdir = self.desktop.workdir("stimuli-spoiled")
        spoiled = {"2.wav": ("longer", r"lasts 960 ms, 140 ms longer than the median"),
                   "4.wav": ("quieter", r"RMS level -[\d.]+ dBFS, [5-7]\.\d dB below the median"),
                   "5.wav": ("late", r"2\d\.\d ms of leading silence"),
                   "7.wav": ("clipped", r"30 clipped samples")}
        for name, (how, _) in spoiled.items():
            spoil(os.path.join(workdir, name), how)
        code, log = self.run_check(workdir, "--stimuli", "--out", "run")
        self.assertEqual(code, 0, log)
        warnings = self.warnings(log)
        self.assertEqual(sorted({w.split(":")[1].strip() for w in warnings}), sorted(spoiled),
                         log)
        for name, (how, pattern) in spoiled.items():
            mine = [w for w in warnings if w.startswith(f"warning: {name}:")]
            self.assertTrue(any(re.search(pattern, w) for w in mine), (how, mine))

    def test_missing_stimulus_and_bad_arguments(self):
        workdir = self.desktop.workdir("stimuli-missing")
        os.remove(os.path.join(workdir, "6.wav"))
        code, log = self.run_check(workdir, "--stimuli", "--out", "run")
        self.assertEqual(code, 1, log)
        self.assertIn("kelora-check: stimuli: 6.wav is missing from the working folder",
                      log.splitlines())
        self.assertNotIn("Verdict:", log)  # the lag was not asked for
        before = harness.snapshot(workdir)
        # A bad argument is one line on standard error, however long, as with
        # every tool: it comes from a command line, not from a double-click.
        code, log = self.run_check(workdir, "--repeats", "0", fits=False)
        self.assertEqual(code, 2, log)
        self.assertIn('kelora-check: --repeats takes a whole number from 1 to 1000, not "0" '
                      '(kelora-check --help shows the usage)', log.splitlines())
        self.assertEqual(harness.snapshot(workdir), before)

    def test_folders_are_named_as_typed(self):
        """The --out folder shows on the console in UTF-8, as typed, though the
        program holds it in the ANSI code page: where it was written, where it
        cannot be made, where a file in it cannot be written."""
        workdir = self.desktop.workdir("stimuli-accented")
        os.makedirs(os.path.join(workdir, "író", "report.txt"))  # a folder: no writing it
        cases = (("mérés", 0, ["written: mérés\\report.txt"]),
                 ("nincs\\mérés", 1, ["kelora-check: cannot make the folder nincs\\mérés (error "]),
                 ("író", 1, ["kelora-check: cannot write report.txt into the folder író"]))
        for folder, status, lines in cases:
            with self.subTest(folder=folder):
                code, log = self.run_check(workdir, "--stimuli", "--out", folder)
                self.assertEqual(code, status, log)
                for line in lines:
                    self.assertTrue(any(got.startswith(line) for got in log.splitlines()),
                                    (line, log))
                if status != 0:  # nothing is said to be written that was not
                    self.assertNotIn("written:", log)
        with open(os.path.join(workdir, "mérés", "report.txt"), "rb") as f:
            self.assertTrue(f.read().startswith(b"\xef\xbb\xbf"))


class OwnConsoleTest(CheckTestCase):
    """kelora-check as a double-click starts it, in a console window of its
    own: what the window shows, character for character."""
    required = ("exe", "probe")

    def test_console_shows_what_the_report_says(self):
        # As a lab has it: the program beside the sounds, its folder the
        # working folder.
        workdir = self.desktop.workdir("own-console")
        exe = shutil.copy(self.options.exe, workdir)
        program = harness.Program(self.desktop, "start", workdir,
                                  os.path.join(self.desktop.artifacts, "own-console.log"),
                                  ["/wait", "/unix", exe, "--sound", "--repeats",
                                   self.options.repeats, "--out", "mérés"])
        self.addCleanup(self.desktop.end_program, program)

        console = self.desktop.wait_window("the console window", name=".", program=program)

        def shown():
            if not program.running():
                raise harness.HarnessError("kelora-check ended before Enter")
            try:
                text = self.desktop.probe(self.options.probe, "console", "kelora-check.exe")
            except harness.HarnessError:  # the console still being set up
                return None
            return text if "Press Enter to close this window." in text else None

        screen = harness.wait_until("kelora-check to ask for Enter", shown, RUN_TIMEOUT,
                                    interval=1.0)
        self.desktop.screenshot("own-console")
        self.desktop.focus(console)
        self.desktop.key("Return")
        code = program.wait("kelora-check to close after Enter")

        with open(os.path.join(workdir, "mérés", "report.txt"), encoding="utf-8-sig") as f:
            report = f.read()
        # The verdict and the methods sentence, with their dashes, and the
        # folder's accented name read on the screen as they are in the file.
        ending = joined(report[report.rindex("\nVerdict: ") + 1:])
        if " Methods: " in ending:
            self.assertEqual(code, 0, screen)
            self.assertIn("5th\u201395th", ending)
        else:  # a busy PC, as a busy test machine can be
            self.assertEqual(code, 1, screen)
            self.assertIn("too busy to measure", ending)
        self.assertIn(ending, joined(screen))
        self.assertIn("written: mérés\\report.txt", screen)
        self.assertEqual(harness.console_faults(screen), [], "rows the console broke")


def main():
    harness.run_test_module(OPTIONS, arguments=ARGUMENTS, paths=("exe", "probe"))


if __name__ == "__main__":
    main()
