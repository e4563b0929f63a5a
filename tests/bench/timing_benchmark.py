"""timing_benchmark.py - measures how well kelora.exe times its reaction times.

Runs the real program under Wine on a private Xvfb display with a PulseAudio
null sink (tests/wine/harness.py) and plays the participant itself: it hears
each trial's sound on the null sink's monitor, presses an answer key through
XTEST at a known delay after the sound has ended, and reads the reaction time
that the program wrote to the result file. It does this for the program with
the old tick (kelora-legacy-clock.exe, GetTickCount) and for the shipped one
(kelora.exe, timeGetTime at a 1 ms period), and prints side by side:

- reaction-time error: recorded RT minus the true interval from the sound's
  actual start (its first sample on the null sink) to the key press;
- the clocks' resolution, measured directly by tests/bench/tick_probe.exe
  (the sizes of the steps GetTickCount and timeGetTime take in a tight loop);
- the sound onset lag: from the tick read right before PlaySoundA to the
  sound's first sample on the sink, measured with the probe, which plays the
  same files the same way and whose clock (QueryPerformanceCounter, and so
  timeGetTime) is the host's CLOCK_MONOTONIC_RAW under this Wine (checked at
  every run); beside it, for comparison, the same file played from memory
  (SND_MEMORY) and through one waveOut device kept open;
- the key latency: from the XTEST press to the tick read in the WM_CHAR
  handler of the probe's window; with the onset lag it is the harness's own
  account of what the mean RT error should be;
- the feedback's delay: from the answer's key press to the first change of
  the feedback picture's pixels on the X screen (polled with XGetImage every
  half millisecond), for kelora.exe on a plain disk and on a slow one: a
  library preloaded into its Wine session (slow_fsync.so) makes every fsync,
  and so FlushFileBuffers, take --slow-flush-ms longer, as a slow USB stick
  does.

How the true interval is measured:
- Sound start: parec records the sink's monitor (mono, 44.1 kHz, 1 ms
  latency asked) in a thread. Sample n of the recording is placed at host
  time n / rate + offset, the offset being the smallest (arrival time of a
  chunk minus the time of its last sample) seen within 3 s around: the
  recording's own clock carries the timing, the arrival jitter only sets the
  offset. A trial's first sample is found by matching the recording against
  the eight sound files (which file, and where to the sample).
- Key press: XTestFakeKeyEvent then XSync, in-process (ctypes on libXtst);
  the press lies between the clock readings before and after, and the
  midpoint is taken.
Uncertainty of the true interval: the press window (about 0.5 ms, so +/-0.25
ms about the midpoint), the recording's placement (+/-1 sample, 0.02 ms, for
the shift; the offset's spread, shown as the arrival jitter), and what the
null sink's monitor calls the start: it shows a sample when the sink mixes
it, which may be up to one mixing block before or after the sink's clock
plays it (a constant part goes into the mean, not the SD). A trial whose
press window exceeds 1 ms or whose sound matches its file poorly is marked
uncertain.

Run: scripts/benchmark (builds both programs and the probe, then runs this).
     python3 tests/bench/timing_benchmark.py --build build/benchmark [--answers N]
Writes BUILD/timing.json and prints the table. Python 3 standard library.
"""

import argparse
import ctypes
import json
import os
import random
import re
import statistics
import subprocess
import sys
import threading
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "wine"))
import harness  # noqa: E402
import participant as pt  # noqa: E402

RATE = 44100
THRESHOLD = 800           # of 32768: clearly above the null sink's silence (0)
SILENCE_BEFORE_S = 0.15   # a sound starts after at least this much silence
MATCH_SAMPLES = 3000      # compared against the files to place the first sample
SEARCH_SAMPLES = 20       # +/- around the threshold estimate
OFFSET_WINDOW_S = 3.0
# A trial's own measure is uncertain when the press could not be pinned down
# (the machine was busy between the clock readings around it) or the sound
# did not match its file (a gap in the recording).
PRESS_WINDOW_LIMIT_MS = 1.0
MATCH_LIMIT = 0.99

DELAYS_MS = (150, 600)    # key press after the sound has ended, uniform
LAB_SD_MS = (0.35, 0.5)   # software RT jitter of lab experiment software on Windows

EXPERIMENT_TITLE = r"^Kelora V1\.1"
INSTRUCTION_TITLE = r"Tájékoztatás"
TRIAL_RE = re.compile(rb"Trial(.{4}) ([1-8]),([lr]) ")
RECORD_RE = re.compile(rb"Trial(.{4}) ([1-8]),([lr]) ([lr]) ([01]) ([ *]) (.{5})\r\n")


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW)


def summary(values):
    if not values:
        return None
    return {"n": len(values), "mean": statistics.fmean(values),
            "median": statistics.median(values),
            "sd": statistics.stdev(values) if len(values) > 1 else 0.0,
            "min": min(values), "max": max(values)}


# --- the sound files ---------------------------------------------------------

def read_samples(path):
    with wave.open(path, "rb") as w:
        assert w.getframerate() == RATE and w.getsampwidth() == 2 and w.getnchannels() == 1
        raw = w.readframes(w.getnframes())
    return memoryview(raw).cast("h").tolist()


def first_crossing(samples, start=0):
    for i in range(start, len(samples)):
        if abs(samples[i]) > THRESHOLD:
            return i
    return None


class SoundFiles:
    def __init__(self, directory):
        self.samples = {n: read_samples(os.path.join(directory, f"{n}.wav")) for n in range(1, 9)}
        self.crossing = {n: first_crossing(s) for n, s in self.samples.items()}
        self.duration_s = {n: len(s) / RATE for n, s in self.samples.items()}

    def place(self, recording, crossing):
        """(sound number, sample index of its first sample) that best explain a recording.

        Normalised correlation of MATCH_SAMPLES samples, for each file at
        each shift within SEARCH_SAMPLES of the threshold estimate.
        """
        def score(n, start):
            ref = self.samples[n][:MATCH_SAMPLES]
            if start < 0 or start + MATCH_SAMPLES > len(recording):
                return -2.0
            seg = recording[start:start + MATCH_SAMPLES]
            energy = (sum(x * x for x in seg) * sum(x * x for x in ref)) or 1
            return sum(a * b for a, b in zip(seg, ref)) / energy ** 0.5

        # Which file: the best match at the threshold estimate; where: the
        # best shift of that file around it.
        sound = max(self.samples, key=lambda n: score(n, crossing - self.crossing[n]))
        rough = crossing - self.crossing[sound]
        start = max(range(rough - SEARCH_SAMPLES, rough + SEARCH_SAMPLES + 1),
                    key=lambda s: score(sound, s))
        return score(sound, start), sound, start


# --- the recording of the sink ------------------------------------------------

class SinkRecorder:
    """Records the null sink's monitor and finds where each sound starts."""

    def __init__(self, env, sink="kelora_null"):
        self.samples = []
        self.chunks = []          # (arrival ns, samples recorded so far)
        self.crossings = []       # sample index of each sound's first loud sample
        self._silent_run = 0
        self._in_sound = False
        self._lock = threading.Lock()
        self._proc = subprocess.Popen(
            ["parec", "-d", sink + ".monitor", "--raw", "--format=s16le", f"--rate={RATE}",
             "--channels=1", "--latency-msec=1"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, bufsize=0)
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        fd = self._proc.stdout.fileno()
        pending = b""
        while True:
            data = os.read(fd, 4096)
            arrival = now_ns()
            if not data:
                return
            data = pending + data
            usable = len(data) - len(data) % 2
            pending = data[usable:]
            block = memoryview(data[:usable]).cast("h").tolist()
            with self._lock:
                base = len(self.samples)
                self.samples.extend(block)
                self.chunks.append((arrival, len(self.samples)))
                # Most blocks are all silence or all sound: judged at C speed,
                # so that this thread holds the interpreter as little as
                # possible while the main thread times a key press.
                if not block or max(max(block), -min(block)) <= THRESHOLD:
                    self._silent_run += len(block)
                    if self._silent_run >= SILENCE_BEFORE_S * RATE:
                        self._in_sound = False
                    continue
                for i, x in enumerate(block):
                    if abs(x) > THRESHOLD:
                        if not self._in_sound and self._silent_run >= SILENCE_BEFORE_S * RATE:
                            self.crossings.append(base + i)
                        self._in_sound = True
                        self._silent_run = 0
                    else:
                        self._silent_run += 1
                        if self._silent_run >= SILENCE_BEFORE_S * RATE:
                            self._in_sound = False

    def sound_count(self):
        with self._lock:
            return len(self.crossings)

    def wait_sound(self, index, timeout):
        harness.wait_until(f"sound {index + 1} on the null sink",
                           lambda: self.sound_count() > index, timeout, interval=0.002)
        with self._lock:
            return self.crossings[index]

    def wait_samples(self, count, timeout):
        harness.wait_until("the recording to go on", lambda: len(self.samples) >= count,
                           timeout, interval=0.01)

    def sample_time_ns(self, index):
        """Host time of recorded sample `index`, and the arrival jitter around it (ns)."""
        with self._lock:
            chunks = list(self.chunks)
        centre = next((t for t, n in chunks if n >= index), chunks[-1][0])
        window = [(t, n) for t, n in chunks if abs(t - centre) <= OFFSET_WINDOW_S * 1e9]
        offsets = [t - n * 1e9 / RATE for t, n in window]
        offset = min(offsets)
        return index * 1e9 / RATE + offset, statistics.median(offsets) - offset

    def close(self):
        if self._proc.poll() is None:
            self._proc.terminate()
            self._proc.wait(timeout=10)
        self._thread.join(timeout=10)


# --- the keyboard -------------------------------------------------------------

class Keyboard:
    """XTEST key presses from this process, timed to the host clock."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open the X display {display}")

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(name.encode()))

    def press(self, name):
        """Presses and releases a key; returns the host time (ns) of the press."""
        code = self.code(name)
        before = now_ns()
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.x11.XSync(self.dpy, 0)
        after = now_ns()
        time.sleep(0.03)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XSync(self.dpy, 0)
        return (before + after) / 2, after - before

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


class ScreenArea:
    """A rectangle of the X screen, read with XGetImage on its own connection."""

    ALL_PLANES = ctypes.c_ulong(-1).value
    Z_PIXMAP = 2

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                    ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                    ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int)]

    def __init__(self, display, rect):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(self.XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open the X display {display}")
        self.root = self.x11.XDefaultRootWindow(self.dpy)
        self.rect = rect

    def pixels(self):
        x, y, w, h = self.rect
        image = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, self.ALL_PLANES,
                                   self.Z_PIXMAP)
        if not image:
            raise harness.HarnessError(f"XGetImage failed for {self.rect}")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * h)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(ctypes.cast(image, ctypes.c_void_p))
        return data

    def wait_change(self, before, since_ns, timeout_s=5.0):
        """Host time (ns) at which the area first differs from `before`."""
        deadline = since_ns + timeout_s * 1e9
        while now_ns() < deadline:
            seen = now_ns()
            if self.pixels() != before:
                return seen
            time.sleep(0.0005)
        raise harness.HarnessError(f"the screen area {self.rect} did not change in {timeout_s} s")

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


def sleep_until(deadline_ns):
    while True:
        left = deadline_ns - now_ns()
        if left <= 0:
            return
        if left > 3e6:
            time.sleep((left - 2e6) / 1e9)


# --- one examination ------------------------------------------------------------

def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def run_examination(desktop, exe, label, answers, sounds, rng, log, wrapper=()):
    """Answers `answers` trials of kelora.exe (or its legacy build); returns per-trial rows."""
    workdir = desktop.workdir(label, aa_cfg=b"Bench")
    result_path = os.path.join(workdir, "Kelora_" + label)
    exe_class = "^" + re.escape(os.path.basename(exe)) + "$"
    recorder = SinkRecorder(desktop.env)
    keyboard = Keyboard(desktop.display)
    picture = None
    program = desktop.start_program(exe, workdir, wrapper=wrapper)
    rows = []
    try:
        dialog = desktop.wait_window("the sign-in dialog", cls=exe_class, program=program,
                                     predicate=lambda w: w.name == "" and w.width > 300)
        desktop.focus(dialog)
        desktop.wait_settled("the sign-in dialog", window=dialog)
        # From "Új vizsgálat": Tab to the participant field, type, back, start.
        desktop.key("Tab", "Tab", "Tab")
        desktop.type(label)
        desktop.key("shift+Tab", "shift+Tab", "shift+Tab", "space")
        welcome = desktop.wait_window("the welcome screen", name=INSTRUCTION_TITLE,
                                      program=program)
        desktop.focus(welcome)
        desktop.wait_settled("the welcome screen", window=welcome)
        desktop.key("g")
        window = desktop.wait_window("the experiment window", name=EXPERIMENT_TITLE,
                                     program=program)
        desktop.focus(window)
        picture = ScreenArea(desktop.display, pt.Layout(window).picture())
        for trial in range(answers):
            crossing = recorder.wait_sound(trial, harness.WINDOW_TIMEOUT)
            opening = harness.wait_until(
                f"trial {trial + 1}'s opening in the result file",
                lambda: (TRIAL_RE.findall(read_file(result_path))[trial:] or [None])[0],
                harness.WINDOW_TIMEOUT, interval=0.005)
            target = opening[2].decode()
            # Two right, one wrong: never four in a row, so phase 1 goes on.
            side = target if trial % 3 != 2 else {"l": "r", "r": "l"}[target]
            key = "g" if side == "l" else "h"
            rough_start, _ = recorder.sample_time_ns(crossing)
            longest = max(sounds.duration_s.values())
            delay_ms = rng.uniform(*DELAYS_MS)
            sleep_until(rough_start + longest * 1e9 + delay_ms * 1e6)
            before = picture.pixels()
            pressed_ns, press_width_ns = keyboard.press(key)
            feedback_ns = picture.wait_change(before, pressed_ns)
            record = harness.wait_until(
                f"trial {trial + 1}'s reaction time in the result file",
                lambda: (RECORD_RE.findall(read_file(result_path))[trial:] or [None])[0],
                harness.WINDOW_TIMEOUT, interval=0.005)
            rows.append({"trial": trial + 1, "crossing": crossing, "pressed_ns": pressed_ns,
                         "feedback_shown_ms": (feedback_ns - pressed_ns) / 1e6,
                         "press_width_ms": press_width_ns / 1e6, "delay_ms": delay_ms,
                         "rt_ms": int(record[6].decode().strip())})
            log(f"  {label}: answer {trial + 1}/{answers}, RT {rows[-1]['rt_ms']} ms")
        # The next trial's sound has started; Esc is handled once it has ended.
        next_crossing = recorder.wait_sound(answers, harness.WINDOW_TIMEOUT)
        desktop.key("Escape")
        code = program.wait("the program to exit after Esc")
        if code != 1:
            raise harness.HarnessError(f"{exe} exited with {code}, not 1; log {program.log_path}")
        recorder.wait_samples(len(recorder.samples) + RATE // 10, 10)
        for row in rows:
            score, sound, start = sounds.place(recorder.samples, row["crossing"])
            start_ns, jitter_ns = recorder.sample_time_ns(start)
            row.update(sound=sound, match=score, sound_start_ns=start_ns,
                       capture_jitter_ms=jitter_ns / 1e6,
                       true_ms=(row["pressed_ns"] - start_ns) / 1e6)
            row["error_ms"] = row["rt_ms"] - row["true_ms"]
            row["certain"] = (row["press_width_ms"] <= PRESS_WINDOW_LIMIT_MS
                              and score >= MATCH_LIMIT)
        # The feedback interval: from an answer's key press to the start of
        # the next trial's sound on the sink.
        _, _, next_start = sounds.place(recorder.samples, next_crossing)
        starts = [row["sound_start_ns"] for row in rows[1:]]
        starts.append(recorder.sample_time_ns(next_start)[0])
        for row, start_ns in zip(rows, starts):
            row["feedback_interval_ms"] = (start_ns - row["pressed_ns"]) / 1e6
    finally:
        desktop.end_program(program)
        keyboard.close()
        recorder.close()
        if picture is not None:
            picture.close()
    return rows


# --- the probe ----------------------------------------------------------------------

def run_probe(desktop, probe, args, workdir, timeout=120):
    done = subprocess.run([desktop.wine_run, probe, *args], cwd=workdir, env=desktop.env,
                          capture_output=True, stdin=subprocess.DEVNULL, timeout=timeout)
    desktop.kill_wine()
    if done.returncode != 0:
        raise harness.HarnessError(f"tick_probe {' '.join(args)} failed: {done.stderr!r}")
    return [json.loads(line) for line in done.stdout.decode().splitlines()
            if line.startswith("{")]


def resolution(desktop, probe, workdir):
    out = {}
    for line in run_probe(desktop, probe, ["resolution", "2000"], workdir):
        steps = {int(k): v for k, v in line["steps"].items()}
        total = sum(steps.values())
        values = [k for k, v in steps.items() for _ in range(v)]
        out[line["clock"]] = {"steps": steps, "median_step_ms": statistics.median(values),
                              "one_ms_share": steps.get(1, 0) / total if total else 0.0,
                              "max_step_ms": max(steps) if steps else None}
    return out


def clock_check(desktop, probe, workdir):
    """Checks that the probe's QueryPerformanceCounter and timeGetTime are the
    host's CLOCK_MONOTONIC_RAW (ns, ms): each reading lies in the run's window."""
    before = now_ns()
    lines = run_probe(desktop, probe, ["clock"], workdir)
    after = now_ns()
    ok = all(before <= l["qpc_ns_before"] <= after
             and l["qpc_ns_before"] // 1_000_000 <= l["timeGetTime"]
             <= l["qpc_ns_after"] // 1_000_000 for l in lines)
    return {"qpc_is_monotonic_raw": ok, "readings": lines}


def onset_lag(desktop, probe, workdir, sounds, count, mode="file"):
    recorder = SinkRecorder(desktop.env)
    try:
        time.sleep(0.3)
        lines = run_probe(desktop, probe, ["onset", "1.wav", str(count), "300", mode], workdir)
        recorder.wait_samples(len(recorder.samples) + RATE // 10, 10)
        # Each call's sound is the first one that starts between the call and
        # its return; a call whose sound never reached the sink has none.
        starts = []
        for crossing in list(recorder.crossings):
            score, sound, start = sounds.place(recorder.samples, crossing)
            starts.append((recorder.sample_time_ns(start)[0], sound, score))
        rows = []
        for line in lines:
            heard = [s for s in starts if line["called_ns"] - 5e6 <= s[0] <= line["returned_ns"]]
            row = {"called_ns": line["called_ns"],
                   "tick_to_call_ms": (line["called_ns"] / 1e6) - line["tick"],
                   "returned_after_call_ms": (line["returned_ns"] - line["called_ns"]) / 1e6,
                   "lag_ms": None}
            if heard:
                start_ns, sound, score = heard[0]
                row.update(lag_ms=(start_ns - line["called_ns"]) / 1e6,
                           returned_after_start_ms=(line["returned_ns"] - start_ns) / 1e6,
                           sound=sound, match=score)
            rows.append(row)
    finally:
        recorder.close()
    return rows


def key_latency(desktop, probe, workdir, count, rng):
    """From the XTEST press to the tick read in the probe window's WM_CHAR (ms)."""
    keyboard = Keyboard(desktop.display)
    proc = subprocess.Popen([desktop.wine_run, probe, "keys", str(count)], cwd=workdir,
                            env=desktop.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(
        json.loads(l) for l in proc.stdout if l.startswith(b"{")), daemon=True)
    reader.start()
    presses = []
    try:
        window = desktop.wait_window("the probe's key window", name=r"^tick_probe keys$")
        desktop.focus(window)
        desktop.wait_settled("the probe's key window", window=window)
        for _ in range(count):
            presses.append(keyboard.press("g")[0])
            time.sleep(rng.uniform(0.15, 0.3))
        proc.wait(timeout=harness.EXIT_TIMEOUT)
        reader.join(timeout=10)
    finally:
        if proc.poll() is None:
            desktop.kill_wine()
            proc.wait(timeout=harness.COMMAND_TIMEOUT)
        keyboard.close()
    keys = [l for l in lines if l["probe"] == "key"]
    if len(keys) != count:
        raise harness.HarnessError(f"the probe window got {len(keys)} of {count} keys")
    return [{"latency_ms": (k["handled_ns"] - p) / 1e6,
             "tick_minus_press_ms": k["tick"] - p / 1e6} for k, p in zip(keys, presses)]


def heard_lags(rows):
    return [r["lag_ms"] for r in rows if r["lag_ms"] is not None]


def first_lag_text(rows):
    first = rows[0]
    if first["lag_ms"] is None:
        return (f"first sound of the process not heard on the sink (the call took "
                f"{first['returned_after_call_ms']:.0f} ms)")
    return f"first sound of the process {first['lag_ms']:.2f} ms"


# --- the report -------------------------------------------------------------------------

def fmt(stats, key, digits=2):
    return "-" if not stats else f"{stats[key]:.{digits}f}"


def table(report):
    builds = report["builds"]
    names = list(builds)
    lines = []
    head = f"{'':40}" + "".join(f"{n:>26}" for n in names) + f"{'lab software (Windows)':>26}"
    lines.append(head)
    lines.append("-" * len(head))

    def row(label, values, lab=""):
        lines.append(f"{label:40}" + "".join(f"{v:>26}" for v in values) + f"{lab:>26}")

    for key, title in (("rt_error_ms", "RT error, all answers"),
                       ("rt_error_after_first_ms", "RT error, answers 2.."),
                       ("rt_error_after_first_certain_ms", "RT error, 2.., certain")):
        errs = [builds[n][key] for n in names]
        row(f"{title}: n", [str(e["n"]) if e else "-" for e in errs])
        row(f"{title}: mean (ms)", [fmt(e, "mean") for e in errs])
        row(f"{title}: SD (ms)", [fmt(e, "sd") for e in errs],
            f"{LAB_SD_MS[0]} to {LAB_SD_MS[1]} SD")
        row(f"{title}: median (ms)", [fmt(e, "median") for e in errs])
        row(f"{title}: min..max (ms)", [f"{fmt(e, 'min')}..{fmt(e, 'max')}" for e in errs])
    lines.append(f"{'':40}(certain: press window <= {PRESS_WINDOW_LIMIT_MS:g} ms and the sound "
                 f"matches its file, score >= {MATCH_LIMIT})")
    first = [builds[n]["rt_error_ms"] and builds[n]["trials"][0]["error_ms"] for n in names]
    row("RT error of answer 1 (ms)", [f"{v:.2f}" for v in first])
    expected = report["expected_error_ms"]
    row("harness: onset lag + key latency (ms)", [f"{expected:.2f}"] * len(names))
    row("mean RT error (2..) minus that (ms)",
        [f"{builds[n]['rt_error_after_first_ms']['mean'] - expected:+.2f}" for n in names])
    row("harness: RT error SD from the parts (ms)",
        [f"{report['expected_sd_ms'][builds[n]['clock_probe']]:.2f}" for n in names])
    intervals = [builds[n]["feedback_interval_ms"] for n in names]
    row("feedback interval: mean (ms)", [fmt(i, "mean") for i in intervals], "1000 (timer)")
    row("feedback interval: SD (ms)", [fmt(i, "sd") for i in intervals])
    row("feedback interval: min..max (ms)",
        [f"{fmt(i, 'min')}..{fmt(i, 'max')}" for i in intervals])
    lines.append(f"{'':40}(feedback interval: answer's key press to the next trial's sound "
                 f"on the sink)")
    shown = [builds[n]["feedback_shown_ms"] for n in names]
    row("feedback picture shown: mean (ms)", [fmt(s, "mean") for s in shown])
    row("feedback picture shown: median (ms)", [fmt(s, "median") for s in shown])
    row("feedback picture shown: min..max (ms)",
        [f"{fmt(s, 'min')}..{fmt(s, 'max')}" for s in shown])
    lines.append(f"{'':40}(feedback picture shown: answer's key press to the first change of the "
                 f"picture on the screen)")
    res = report["resolution"]
    row("tick clock", [builds[n]["clock"] for n in names])
    row("tick step in a tight loop, median (ms)",
        [f"{res[builds[n]['clock_probe']]['median_step_ms']:g}" for n in names], "1 (ms clock)")
    row("steps of exactly 1 ms (share)",
        [f"{res[builds[n]['clock_probe']]['one_ms_share']:.3f}" for n in names])
    row("RT quantisation SD at that step (ms)",
        [f"{res[builds[n]['clock_probe']]['median_step_ms'] / 6 ** 0.5:.2f}" for n in names])
    lag, first_lag, keys = report["onset_lag_ms"], report["onset_lag_first"], report["key_latency_ms"]
    lines.append("")
    lines.append(f"Sound onset lag (tick read before playing to the first sample on the sink), "
                 f"probe, {lag['n']} sounds after the first:")
    lines.append(f"  PlaySoundA(\"1.wav\", nullptr, 0) as kelora.exe: mean {lag['mean']:.2f}  SD {lag['sd']:.2f}  min {lag['min']:.2f}  "
                 f"max {lag['max']:.2f} ms;")
    lines.append(f"    {first_lag}")
    ways = {"memory": "PlaySoundA(copy in memory, SND_MEMORY)",
            "device": "one waveOut device kept open, waveOutWrite"}
    for mode, other in report["onset_lag_other_ways"].items():
        o = other["after_first"]
        lines.append(f"  {ways[mode]}: mean {o['mean']:.2f}  SD {o['sd']:.2f}  min {o['min']:.2f}  "
                     f"max {o['max']:.2f} ms;")
        lines.append(f"    {other['first']}")
    lines.append(f"Key latency (XTEST press to the tick read in WM_CHAR), probe, {keys['n']} keys:")
    lines.append(f"  mean {keys['mean']:.2f}  SD {keys['sd']:.2f}  min {keys['min']:.2f}  "
                 f"max {keys['max']:.2f} ms")
    lines.append("Clock probe, steps seen in a tight loop (ms: count):")
    for clock, r in res.items():
        lines.append(f"  {clock:34} " + ", ".join(f"{k}: {v}" for k, v in sorted(r['steps'].items())))
    m = report["method"]
    lines.append(f"True interval: key press (XTEST+XSync window mean {m['press_window_ms']['mean']:.3f}, "
                 f"max {m['press_window_ms']['max']:.3f} ms) minus the sound's first sample on the")
    lines.append(f"  null sink (recording's arrival jitter, median over min: mean "
                 f"{m['capture_jitter_ms']['mean']:.2f} ms; worst file match {m['match_min']:.4f}); "
                 f"probe clock = CLOCK_MONOTONIC_RAW: {report['clock_check']['qpc_is_monotonic_raw']}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "benchmark"))
    parser.add_argument("--answers", type=int, default=110)
    parser.add_argument("--onsets", type=int, default=30)
    parser.add_argument("--keys", type=int, default=40)
    parser.add_argument("--seed", type=int, default=20261218)
    parser.add_argument("--slow-flush-ms", type=int, default=300,
                        help="how much longer each fsync takes on the slow disk")
    parser.add_argument("--json", default=None)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    shipped = os.path.join(build, "shell", "kelora.exe")
    slow_fsync = os.path.join(build, "slow_fsync.so")
    slow_name = f"shipped, fsync +{options.slow_flush_ms} ms"
    exes = {"old clock (GetTickCount)": os.path.join(build, "shell", "kelora-legacy-clock.exe"),
            "shipped (timeGetTime)": shipped, slow_name: shipped}
    wrappers = {slow_name: ("env", f"LD_PRELOAD={slow_fsync}",
                            f"KELORA_BENCH_FSYNC_MS={options.slow_flush_ms}")}
    clock_probe = {"old clock (GetTickCount)": "GetTickCount+timeBeginPeriod(1)",
                   "shipped (timeGetTime)": "timeGetTime+timeBeginPeriod(1)",
                   slow_name: "timeGetTime+timeBeginPeriod(1)"}
    probe = os.path.join(build, "tests", "bench", "tick_probe.exe")
    for path in [*exes.values(), probe, slow_fsync]:
        if not os.path.isfile(path):
            raise SystemExit(f"timing_benchmark: {path} is missing: build it first (scripts/benchmark)")
    json_path = options.json or os.path.join(build, "timing.json")
    rng = random.Random(options.seed)
    harness.stop_cleanly_on_sigterm()
    # The recording thread and the key presses share the interpreter: hand it
    # over often, so that neither waits long for the other.
    sys.setswitchinterval(0.0005)

    def log(text):
        print(text, file=sys.stderr, flush=True)

    with harness.WineDesktop(wineprefix=os.path.join(build, "wineprefix"),
                             artifacts=os.path.join(build, "artifacts")) as desktop:
        probe_dir = desktop.workdir("probe")
        sounds = SoundFiles(probe_dir)
        log("timing_benchmark: clock probes")
        check = clock_check(desktop, probe, probe_dir)
        res = resolution(desktop, probe, probe_dir)
        log("timing_benchmark: sound onset lag")
        lags = onset_lag(desktop, probe, probe_dir, sounds, options.onsets)
        lag_stats = summary(heard_lags(lags[1:]))
        # Two other ways of playing the same file, for comparison.
        other_lags = {}
        for mode in ("memory", "device"):
            log(f"timing_benchmark: sound onset lag, {mode}")
            rows = onset_lag(desktop, probe, probe_dir, sounds, options.onsets, mode)
            other_lags[mode] = {"after_first": summary(heard_lags(rows[1:])),
                                "first": first_lag_text(rows), "trials": rows}
        log("timing_benchmark: key latency")
        keys = key_latency(desktop, probe, probe_dir, options.keys, rng)
        key_stats = summary([k["latency_ms"] for k in keys])
        expected = lag_stats["mean"] + key_stats["mean"]
        builds = {}
        all_rows = []
        for name, exe in exes.items():
            log(f"timing_benchmark: {name}: {options.answers} answers")
            label = "P_" + os.path.splitext(os.path.basename(exe))[0].replace("-", "_")
            if name in wrappers:
                label += "_slow_disk"
            rows = run_examination(desktop, exe, label, options.answers, sounds, rng, log,
                                   wrapper=wrappers.get(name, ()))
            all_rows += rows
            errors = [r["error_ms"] for r in rows]
            builds[name] = {
                "exe": os.path.relpath(exe, ROOT), "clock": clock_probe[name].split("+")[0],
                "clock_probe": clock_probe[name], "rt_error_ms": summary(errors),
                "rt_error_after_first_ms": summary(errors[1:]),
                "rt_error_after_first_certain_ms": summary(
                    [r["error_ms"] for r in rows[1:] if r["certain"]]),
                "feedback_interval_ms": summary([r["feedback_interval_ms"] for r in rows]),
                "feedback_shown_ms": summary([r["feedback_shown_ms"] for r in rows]),
                "trials": rows}
    report = {
        "when": time.strftime("%Y-%m-%dT%H:%M:%S"),
        "wine": subprocess.run(["wine", "--version"], capture_output=True,
                               text=True).stdout.strip(),
        "lab_software_rt_sd_ms": list(LAB_SD_MS),
        "builds": builds, "resolution": res, "clock_check": check,
        "onset_lag_ms": lag_stats, "onset_lag_first": first_lag_text(lags),
        "onset_lag_trials": lags, "onset_lag_other_ways": other_lags,
        "key_latency_ms": key_stats, "key_latency_trials": keys,
        "expected_error_ms": expected,
        "method": {
            "press_window_ms": summary([r["press_width_ms"] for r in all_rows]),
            "capture_jitter_ms": summary([r["capture_jitter_ms"] for r in all_rows]),
            "match_min": min(r["match"] for r in all_rows),
        },
    }
    # What the RT error's SD should be if the parts measured on their own
    # add up independently: the onset lag, the key latency, the tick's
    # quantisation (two readings of a clock with step s: s / sqrt 6) and the
    # press's place in its window (uniform: width / sqrt 12).
    press_sd = report["method"]["press_window_ms"]["mean"] / 12 ** 0.5
    report["expected_sd_ms"] = {
        clock: (lag_stats["sd"] ** 2 + key_stats["sd"] ** 2 + press_sd ** 2
                + r["median_step_ms"] ** 2 / 6) ** 0.5 for clock, r in res.items()}
    report["table"] = table(report)
    with open(json_path, "w") as f:
        json.dump(report, f, indent=1)
    print(report["table"])
    print(f"\nwritten: {json_path}")


if __name__ == "__main__":
    main()
