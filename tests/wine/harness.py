"""harness.py - drives kelora.exe under Wine on a private X server for the GUI tests.

A WineDesktop owns everything a GUI test needs and nothing it shares with the
rest of the machine: an Xvfb display of its own (1280x1024x24, a free display
number chosen by the server), a PulseAudio server with a null sink in its own
runtime directory, and a Wine prefix that it holds exclusively for its
lifetime. On it a test lays out working directories, starts kelora.exe
through tools/wine-run, finds its windows, types with XTEST (xdotool key and
type, the way a keyboard does, not synthetic events sent to a window), takes
screenshots, reads pixels and the clipboard, and waits for the exit code.

Every wait is bounded and fails with a HarnessError that names what it waited
for and, where the screen matters, the screenshot taken at that moment.
close() stops whatever the desktop started: the programs and the wineserver
of its prefix, the sound server, the X server.

Python 3 standard library, plus the commands Xvfb, xdotool, xclip, import
(ImageMagick), pulseaudio and Wine, all installed by scripts/install-deps.
"""

import argparse
import ctypes
import fcntl
import json
import os
import re
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_RUN = os.path.join(ROOT, "tools", "wine-run")
TOOLS_DIR = os.path.join(ROOT, "tools")

SCREEN = (1280, 1024, 24)
# The ANSI code page Windows gives each locale the tests run in.
ANSI_CODE_PAGES = {"hu_HU": 1250, "en_US": 1252, "ru_RU": 1251, "ja_JP": 932}
# Dialog base units (pixels per 4 horizontal, 8 vertical dialog units) of an
# 8-point "Helv" dialog under this Wine at 96 dpi, as measured on the screen.
DIALOG_BASE_UNITS = (6, 12)

# Bounds of the waits, in seconds. They only stop a hung run; nothing is
# judged by how long it took.
PREFIX_SETUP_TIMEOUT = 300
WINDOW_TIMEOUT = 60
EXIT_TIMEOUT = 60
SETTLE_TIMEOUT = 20
COMMAND_TIMEOUT = 20


class HarnessError(AssertionError):
    """A bounded wait ran out or a tool failed; unittest reports it as a failure."""


def _die_with_parent():
    """preexec_fn: the child gets SIGTERM when the test process dies, however it dies."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_PDEATHSIG = 1
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except (OSError, AttributeError):
        pass


def _ignore_sigxfsz():
    """preexec_fn: the child ignores SIGXFSZ (subprocess has reset it to the default)."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def _tool(name, package):
    path = shutil.which(name)
    if not path:
        raise HarnessError(f"{name} is not installed (package {package}): run scripts/install-deps")
    return path


def _wineserver():
    for candidate in (shutil.which("wineserver"), "/usr/lib/wine/wineserver64",
                      "/usr/lib/wine/wineserver"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise HarnessError("wineserver is not installed: run scripts/install-deps")


class _KeyboardState(ctypes.Structure):
    """XKeyboardState of Xlib."""
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint),
                ("led_mask", ctypes.c_ulong), ("global_auto_repeat", ctypes.c_int),
                ("auto_repeats", ctypes.c_char * 32)]


def _auto_repeat_on(display):
    """Turns the X server's key auto-repeat on (as `xset r on` does) and checks it."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XAutoRepeatOn.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.POINTER(_KeyboardState)]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise HarnessError(f"cannot open the X display {display}")
    try:
        x11.XAutoRepeatOn(dpy)
        x11.XSync(dpy, 0)
        state = _KeyboardState()
        x11.XGetKeyboardControl(dpy, ctypes.byref(state))
    finally:
        x11.XCloseDisplay(dpy)
    if not state.global_auto_repeat:
        raise HarnessError(f"the X server of {display} does not repeat held keys")


def wait_until(what, predicate, timeout, interval=0.1, on_timeout=None):
    """Polls predicate() until it returns a true value, which is returned.

    After `timeout` seconds raises HarnessError naming `what`; on_timeout(),
    if given, returns extra text for the message (a screenshot's path, say).
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            extra = on_timeout() if on_timeout else ""
            raise HarnessError(f"gave up after {timeout:g} s waiting for {what}"
                               + (f"; {extra}" if extra else ""))
        time.sleep(interval)


# --- pictures ----------------------------------------------------------------

def _parse_ppm(data):
    """(width, height, maxval, offset of the samples) of a binary P6 picture."""
    fields = []
    pos = 2
    if data[:2] != b"P6":
        raise HarnessError(f"screenshot is not a P6 picture: {data[:16]!r}")
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(int(data[start:pos]))
    return fields[0], fields[1], fields[2], pos + 1


def write_png(path, width, height, rgb):
    """Writes 8-bit RGB rows (bytes, width*3 per row) as a PNG file."""
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 3)))
        f.write(chunk(b"IEND", b""))


class Screenshot:
    """The whole screen at one moment: 8-bit RGB pixels, saved as a PNG file."""

    def __init__(self, width, height, rgb, path):
        self.width, self.height, self.rgb, self.path = width, height, rgb, path

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"pixel ({x}, {y}) is off the {self.width}x{self.height} screen")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def colours(self, x, y, width, height):
        """The set of distinct colours in a rectangle of the screen."""
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + width, self.width), min(y + height, self.height)
        found = set()
        for row in range(y0, y1):
            start = (row * self.width + x0) * 3
            line = self.rgb[start:(row * self.width + x1) * 3]
            found.update(line[i:i + 3] for i in range(0, len(line), 3))
        return {tuple(c) for c in found}


# --- windows -----------------------------------------------------------------

class Window:
    """An X window with its geometry in screen pixels, as it was when found."""

    def __init__(self, wid, x, y, width, height, name):
        self.id, self.x, self.y, self.width, self.height = wid, x, y, width, height
        self.name = name

    def __repr__(self):
        return (f"Window({self.id}, {self.name!r}, {self.width}x{self.height}"
                f"+{self.x}+{self.y})")

    def point(self, fx, fy):
        """Screen pixel at fractions (0..1) of the window's width and height."""
        return (self.x + round(fx * (self.width - 1)), self.y + round(fy * (self.height - 1)))

    def dialog_rect(self, du_rect, base_units=DIALOG_BASE_UNITS):
        """Screen rectangle (x, y, w, h) of a control given in dialog units.

        The window's X position is its client area (Wine leaves the frame to
        a window manager); base_units are the dialog font's, in pixels. The
        rectangle is clipped to the window.
        """
        x, y, w, h = du_rect
        sx, sy = base_units[0] / 4, base_units[1] / 8
        left, top = self.x + round(x * sx), self.y + round(y * sy)
        right = min(left + round(w * sx), self.x + self.width)
        bottom = min(top + round(h * sy), self.y + self.height)
        return (left, top, max(right - left, 0), max(bottom - top, 0))


# --- programs ------------------------------------------------------------------

class Program:
    """One start of a Windows program through tools/wine-run."""

    def __init__(self, desktop, exe, cwd, log_path, args=(), ignore_sigxfsz=False,
                 wrapper=()):
        self.desktop, self.exe, self.cwd, self.log_path = desktop, exe, cwd, log_path
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [*wrapper, desktop.wine_run, exe, *args], cwd=cwd, env=desktop.env,
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT,
            start_new_session=True,
            preexec_fn=_ignore_sigxfsz if ignore_sigxfsz else None)
        self.returncode = None

    def limit_file_size(self, max_bytes):
        """From now on the program can write no file past max_bytes (RLIMIT_FSIZE).

        Its writes there fail as on a full disk: the Linux write() under its
        WriteFile returns EFBIG, provided the program was started with
        ignore_sigxfsz (else the signal that comes with it ends the program).
        The process that tools/wine-run starts becomes the Windows program
        (it only execs), so the limit reaches the program and nothing else
        of the Wine session.

        The hard limit stays as it was, so that lift_file_size_limit() can
        undo this.
        """
        _, hard = resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE)
        resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE, (max_bytes, hard))

    def lift_file_size_limit(self):
        """Undoes limit_file_size(): the program's files can grow again, as on a
        disk that has been freed."""
        _, hard = resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE)
        resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE, (hard, hard))

    def running(self):
        return self.process.poll() is None

    def wait(self, what="the program to exit", timeout=EXIT_TIMEOUT):
        """The exit code, after at most `timeout` seconds."""
        try:
            self.returncode = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            shot = self.desktop.screenshot("timeout-exit")
            raise HarnessError(f"gave up after {timeout:g} s waiting for {what}; "
                               f"screen: {shot.path}") from None
        finally:
            if self.process.poll() is not None:
                self._log.close()
        return self.returncode

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self):
        """Ends the program if it still runs (through its prefix's wineserver)."""
        if self.running():
            self.desktop.kill_wine()
            try:
                self.process.wait(timeout=COMMAND_TIMEOUT)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=COMMAND_TIMEOUT)
        if not self._log.closed:
            self._log.close()


# --- the desktop -------------------------------------------------------------

def default_wineprefix():
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "kelora", "gui-test-wineprefix")


class WineDesktop:
    """A private X display, sound server and Wine prefix; use it as a context manager.

    wineprefix: the prefix to use, set up by tools/wine-run on first use and
        held with a lock for the desktop's lifetime (two desktops never share
        one, since a wineserver serves one display).
    artifacts: where screenshots, program logs and working directories go;
        kept after the run for inspection. A new temporary directory if None.
    locale: the locale the Windows programs run in (say "en_US.UTF-8", an
        English Windows with ANSI code page 1252); None for tools/wine-run's
        Hungarian one. Wine takes its code pages from it at each process
        start, so the same prefix serves every locale.
    """

    def __init__(self, wineprefix=None, artifacts=None, wine_run=WINE_RUN, sound=True,
                 locale=None):
        self.locale = locale
        self.wineprefix = os.path.abspath(wineprefix or default_wineprefix())
        self.artifacts = os.path.abspath(artifacts or tempfile.mkdtemp(prefix="kelora-gui-"))
        self.wine_run = wine_run
        self.sound = sound
        self.display = None
        self.env = None
        self._xvfb = None
        self._pulse = None
        self._helpers = []
        self._programs = []
        self._lock = None
        self._shots = 0
        self._runtime = None

    # lifetime

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        self._xdotool = _tool("xdotool", "xdotool")
        self._import = _tool("import", "imagemagick")
        self._xclip = _tool("xclip", "xclip")
        os.makedirs(self.artifacts, exist_ok=True)
        self._runtime = tempfile.mkdtemp(prefix="kelora-gui-run-")
        os.chmod(self._runtime, 0o700)
        self._take_prefix()
        self._start_xvfb()
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "WINEPREFIX")}
        env["DISPLAY"] = self.display
        env["KELORA_WINEPREFIX"] = self.wineprefix
        env.pop("KELORA_WINE_LOCALE", None)
        if self.locale:
            env["KELORA_WINE_LOCALE"] = self.locale
        self.env = env
        if self.sound:
            self._start_pulseaudio()
        self._prepare_prefix()
        return self

    def close(self):
        """Stops everything this desktop started; safe to call more than once."""
        for program in self._programs:
            try:
                program.stop()
            except Exception as e:  # go on stopping the rest
                print(f"harness: stopping {program.exe}: {e}", file=sys.stderr)
        self._programs = []
        if self.env is not None:
            try:
                self.kill_wine()
            except HarnessError as e:
                print(f"harness: {e}", file=sys.stderr)
        for helper in self._helpers:
            _terminate(helper)
        self._helpers = []
        if self._pulse is not None:
            _terminate(self._pulse)
            self._pulse = None
        if self._xvfb is not None:
            _terminate(self._xvfb)
            self._xvfb = None
        if self._lock is not None:
            self._lock.close()
            self._lock = None
        if self._runtime:
            shutil.rmtree(self._runtime, ignore_errors=True)
            self._runtime = None

    def _take_prefix(self):
        os.makedirs(os.path.dirname(self.wineprefix), exist_ok=True)
        # Not tools/wine-run's own set-up lock, which it takes while we hold this.
        self._lock = open(self.wineprefix + ".desktop-lock", "w")
        wait_until(f"the Wine prefix {self.wineprefix} to be free (another GUI test holds it)",
                   self._try_lock, PREFIX_SETUP_TIMEOUT, interval=0.5)

    def _try_lock(self):
        try:
            fcntl.flock(self._lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    def _start_xvfb(self):
        xvfb = _tool("Xvfb", "xvfb")
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(self.artifacts, "xvfb.log"), "wb")
        w, h, d = SCREEN
        self._xvfb = subprocess.Popen(
            [xvfb, "-displayfd", str(write_fd), "-screen", "0", f"{w}x{h}x{d}",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            preexec_fn=_die_with_parent)
        os.close(write_fd)
        log.close()
        number = b""
        deadline = time.monotonic() + COMMAND_TIMEOUT
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    raise HarnessError(f"gave up after {COMMAND_TIMEOUT} s waiting for Xvfb "
                                       "to report its display; see xvfb.log in " + self.artifacts)
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise HarnessError("Xvfb exited at start; see xvfb.log in " + self.artifacts)
                number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()

    def _start_pulseaudio(self):
        pulseaudio = _tool("pulseaudio", "pulseaudio")
        pulse_dir = os.path.join(self._runtime, "pulse")
        os.makedirs(pulse_dir, mode=0o700)
        socket_path = os.path.join(pulse_dir, "native")
        server_env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        server_env.update(XDG_RUNTIME_DIR=self._runtime, PULSE_RUNTIME_PATH=pulse_dir,
                          XDG_CONFIG_HOME=os.path.join(self._runtime, "config"),
                          HOME=self._runtime)
        log = open(os.path.join(self.artifacts, "pulseaudio.log"), "wb")
        # -n: no default script, so nothing but a socket and a null sink.
        self._pulse = subprocess.Popen(
            [pulseaudio, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={socket_path} auth-anonymous=1",
             "-L", "module-null-sink sink_name=kelora_null"],
            env=server_env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            preexec_fn=_die_with_parent)
        log.close()
        wait_until("the PulseAudio server's socket", lambda: os.path.exists(socket_path)
                   or self._pulse.poll() is not None, COMMAND_TIMEOUT)
        if self._pulse.poll() is not None:
            raise HarnessError("pulseaudio exited at start; see pulseaudio.log in " + self.artifacts)
        self.env.update(PULSE_SERVER="unix:" + socket_path, PULSE_RUNTIME_PATH=pulse_dir,
                        XDG_RUNTIME_DIR=self._runtime)

    def _prepare_prefix(self):
        """Sets the prefix up now, so that no window wait pays for it.

        tools/wine-run creates the prefix on first use. The caret is made
        steady (no blinking) so that a screen with a text field in focus
        settles and screenshots of it compare equal.
        """
        log_path = os.path.join(self.artifacts, "wine-prefix-setup.log")
        settings = [
            [r"HKCU\Control Panel\Desktop", "/v", "CursorBlinkRate", "/t", "REG_SZ",
             "/d", "-1"],
            # Windows' Tahoma, the face of message boxes and status bars, has
            # the Arabic and Hebrew letters; Wine's stand-in has not, so the
            # missing letters are taken from DejaVu Sans, as Windows links
            # fonts for the letters that a face lacks.
            [r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink",
             "/v", "Tahoma", "/t", "REG_MULTI_SZ", "/d", "DejaVuSans.ttf,DejaVu Sans"],
        ]
        with open(log_path, "wb") as log:
            for setting in settings:
                try:
                    done = subprocess.run(
                        [self.wine_run, "reg", "add", *setting, "/f"],
                        env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                        timeout=PREFIX_SETUP_TIMEOUT)
                except subprocess.TimeoutExpired:
                    raise HarnessError(f"gave up after {PREFIX_SETUP_TIMEOUT} s waiting for Wine "
                                       f"to set up the prefix {self.wineprefix}") from None
                if done.returncode != 0:
                    raise HarnessError(f"Wine could not run in the prefix {self.wineprefix} "
                                       f"(exit code {done.returncode}); see {log_path}")
        self.kill_wine()

    def kill_wine(self):
        """Ends every Wine process of this desktop's prefix and waits for its wineserver."""
        env = dict(self.env or os.environ, WINEPREFIX=self.wineprefix)
        server = _wineserver()
        try:
            subprocess.run([server, "-k"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=COMMAND_TIMEOUT)
            subprocess.run([server, "-w"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"gave up after {COMMAND_TIMEOUT} s waiting for the wineserver "
                               f"of {self.wineprefix} to end") from None

    # working directories and programs

    def workdir(self, name, stimuli=True, aa_cfg=None, files=None):
        """A new, empty working directory under the artifacts.

        stimuli: write the demo sounds 1.wav..8.wav (tools/make_tones.py).
        aa_cfg: bytes for aa.cfg, or None for no aa.cfg.
        files: further {file name: bytes}.
        """
        path = os.path.join(self.artifacts, "work", name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        if stimuli:
            subprocess.run([sys.executable, "-B", os.path.join(TOOLS_DIR, "make_tones.py"), path],
                           check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           timeout=COMMAND_TIMEOUT)
        if aa_cfg is not None:
            with open(os.path.join(path, "aa.cfg"), "wb") as f:
                f.write(aa_cfg)
        for file_name, data in (files or {}).items():
            with open(os.path.join(path, file_name), "wb") as f:
                f.write(data)
        return path

    def start_program(self, exe, cwd, args=(), ignore_sigxfsz=False, wrapper=()):
        """Starts a Windows program in `cwd`; the desktop stops it at close().

        ignore_sigxfsz: start it with SIGXFSZ ignored, so that a file-size
        limit set later (Program.limit_file_size) fails its writes instead of
        killing it.
        wrapper: a command that runs the program's Wine session (strace ...).
        """
        label = os.path.basename(cwd.rstrip(os.sep)) or "program"
        log_path = os.path.join(self.artifacts, f"{label}.{os.path.basename(exe)}.log")
        program = Program(self, os.path.abspath(exe), cwd, log_path, args,
                          ignore_sigxfsz=ignore_sigxfsz, wrapper=wrapper)
        self._programs.append(program)
        return program

    def end_program(self, program):
        """After a program has exited: stops the rest of its Wine session."""
        program.stop()
        self.kill_wine()
        if program in self._programs:
            self._programs.remove(program)

    # X

    def _x(self, *args, check=True, timeout=COMMAND_TIMEOUT):
        try:
            done = subprocess.run([self._xdotool, *args], env=self.env, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"xdotool {' '.join(args)} hung for {timeout} s") from None
        if check and done.returncode != 0:
            raise HarnessError(f"xdotool {' '.join(args)} failed: "
                               f"{done.stderr.decode(errors='replace').strip()}")
        return done

    def windows(self, name=None, cls=None, min_size=(2, 2)):
        """Visible windows whose title (name) or WM_CLASS (cls) matches a regex.

        Windows smaller than min_size are left out: Wine keeps 1x1 helper
        windows (the IME window, say) that share the program's class.
        """
        args = ["search", "--onlyvisible"]
        if cls is not None:
            args += ["--class", cls]
        if name is not None:
            args += ["--name", name]
        if cls is None and name is None:
            args += ["--name", ""]
        found = []
        for wid in self._x(*args, check=False).stdout.decode().split():
            window = self.geometry(wid)
            if window and window.width >= min_size[0] and window.height >= min_size[1]:
                found.append(window)
        return found

    def geometry(self, wid):
        done = self._x("getwindowgeometry", "--shell", str(wid), check=False)
        if done.returncode != 0:
            return None  # gone meanwhile
        values = dict(line.split("=", 1) for line in done.stdout.decode().split() if "=" in line)
        name = self._x("getwindowname", str(wid), check=False).stdout.decode("utf-8", "replace")
        return Window(int(values["WINDOW"]), int(values["X"]), int(values["Y"]),
                      int(values["WIDTH"]), int(values["HEIGHT"]), name.rstrip("\n"))

    def wait_window(self, what, name=None, cls=None, predicate=None, timeout=WINDOW_TIMEOUT,
                    program=None):
        """The one visible window that matches, once it is there.

        what: the screen's name for messages ("the sign-in dialog").
        predicate: a further test on the Window (its size, say).
        program: fails at once, with its log, when this program exits first.
        """
        def look():
            if program is not None and not program.running():
                raise HarnessError(f"the program exited with code {program.process.returncode} "
                                   f"while waiting for {what}; log: {program.log_path}")
            matches = [w for w in self.windows(name=name, cls=cls)
                       if predicate is None or predicate(w)]
            if len(matches) > 1:
                raise HarnessError(f"more than one window looks like {what}: {matches}")
            return matches[0] if matches else None

        return wait_until(what, look, timeout, interval=0.2,
                          on_timeout=lambda: "screen: " + self.screenshot("timeout-window").path)

    def wait_gone(self, what, window, timeout=WINDOW_TIMEOUT):
        wait_until(f"{what} to close", lambda: window.id not in
                   [w.id for w in self.windows(min_size=(0, 0), name="")], timeout, interval=0.2,
                   on_timeout=lambda: "screen: " + self.screenshot("timeout-gone").path)

    def focus(self, window):
        """Gives a window the X input focus, so that XTEST keys reach it.

        There is no window manager on the display, so nothing else would.
        """
        self._x("mousemove", str(window.x + window.width // 2),
                str(window.y + window.height // 2))
        self._x("windowfocus", "--sync", str(window.id))

    def key(self, *keys, delay_ms=60):
        """Presses keys by keysym name ("Tab", "shift+Tab", "space", "ctrl+c")."""
        self._x("key", "--clearmodifiers", "--delay", str(delay_ms), *keys)

    def hold(self, key, seconds, meanwhile=None):
        """Holds a key down, as a finger does: the X server repeats it all
        the while (its auto-repeat is turned on first). meanwhile(), if
        given, runs with the key down; the key is let go `seconds` later."""
        _auto_repeat_on(self.display)
        self._x("keydown", "--clearmodifiers", key)
        try:
            if meanwhile:
                meanwhile()
            time.sleep(seconds)
        finally:
            self._x("keyup", key)

    def type(self, text, delay_ms=60):
        """Types text as key presses, accented capitals included.

        xdotool types a letter that the keyboard map lacks on a spare key
        with that one keysym, which X reads as the lower-case letter unless
        Shift is down; so such capitals go as shift+U<code>.
        """
        plain = ""
        for ch in text:
            if " " <= ch <= "~":
                plain += ch
                continue
            if plain:
                self._x("type", "--clearmodifiers", "--delay", str(delay_ms), "--", plain)
                plain = ""
            shift = "shift+" if ch != ch.lower() else ""
            self.key(f"{shift}U{ord(ch):04X}", delay_ms=delay_ms)
        if plain:
            self._x("type", "--clearmodifiers", "--delay", str(delay_ms), "--", plain)

    def click(self, x, y):
        self._x("mousemove", str(x), str(y), "click", "1")

    def probe(self, probe, *command):
        """What wine_probe prints for a command ("windows", "message 32"), as text.

        probe: wine_probe.exe (tests/wine/wine_probe.cpp), run in this
        desktop's prefix and locale beside the program, which asks the
        windows themselves. Fails unless it exits with 0.
        """
        line = " ".join(command)
        try:
            done = subprocess.run([self.wine_run, probe, *command], env=self.env,
                                  capture_output=True, stdin=subprocess.DEVNULL,
                                  timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"wine_probe {line} hung") from None
        if done.returncode != 0:
            raise HarnessError(f"wine_probe {line} failed with exit code {done.returncode}: "
                               + done.stderr.decode(errors="replace"))
        return done.stdout.decode("utf-8")

    def top_windows(self, probe):
        """The visible top-level windows of the desktop, as wine_probe lists them."""
        return json.loads(self.probe(probe, "windows"))

    def code_pages(self, probe):
        """(ANSI, OEM) code pages of a program started on this desktop now."""
        ansi, oem = self.probe(probe, "codepages").split()
        return int(ansi), int(oem)

    def ansi_code_page_check(self, probe, locale):
        """(the ANSI code page a program started now gets, the one Windows
        gives `locale`, a message for when they differ)."""
        ansi, _ = self.code_pages(probe)
        return (ansi, ANSI_CODE_PAGES[locale.split(".")[0]],
                f"ANSI code page under {locale}: is the locale generated "
                "(scripts/install-deps)?")

    def window_texts(self, caption, probe):
        """[caption, (class, text) of each child] of the top-level window with that caption.

        None when no such window exists.
        """
        for window in self.top_windows(probe):
            if window["caption"] == caption:
                return [caption] + [(child["class"], child["text"])
                                    for child in window["children"]]
        return None

    # the screen

    def screenshot(self, label, save=True):
        """The whole screen now, saved as ARTIFACTS/NN-label.png unless save is false."""
        try:
            done = subprocess.run([self._import, "-silent", "-window", "root", "-depth", "8",
                                   "ppm:-"], env=self.env, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"import hung for {COMMAND_TIMEOUT} s taking a screenshot") from None
        if done.returncode != 0:
            raise HarnessError("import could not take a screenshot: "
                               + done.stderr.decode(errors="replace").strip())
        width, height, maxval, offset = _parse_ppm(done.stdout)
        samples = done.stdout[offset:]
        if maxval > 255:  # 16-bit samples, most significant byte first
            samples = samples[0::2]
        shot = Screenshot(width, height, bytes(samples[:width * height * 3]), None)
        return self.save(shot, label) if save else shot

    def save(self, shot, label):
        """Writes a screenshot to ARTIFACTS/NN-label.png and returns it."""
        self._shots += 1
        safe = re.sub(r"[^A-Za-z0-9_.-]+", "-", label)
        shot.path = os.path.join(self.artifacts, f"{self._shots:02d}-{safe}.png")
        write_png(shot.path, shot.width, shot.height, shot.rgb)
        return shot

    def wait_settled(self, what, window=None, quiet_s=0.5, timeout=SETTLE_TIMEOUT):
        """Waits until the screen (or a window's area) stops changing for quiet_s seconds.

        Returns the last screenshot (not saved).
        """
        state = {"last": None, "since": None, "shot": None}

        def area(shot):
            if window is None:
                return shot.rgb
            rows = []
            for y in range(max(window.y, 0), min(window.y + window.height, shot.height)):
                start = (y * shot.width + max(window.x, 0)) * 3
                rows.append(shot.rgb[start:start + window.width * 3])
            return b"".join(rows)

        def quiet():
            shot = self.screenshot("settle", save=False)
            now = time.monotonic()
            pixels = area(shot)
            if pixels != state["last"]:
                state["last"], state["since"] = pixels, now
            state["shot"] = shot
            return now - state["since"] >= quiet_s

        wait_until(f"{what} to stop changing", quiet, timeout, interval=0.15,
                   on_timeout=lambda: "screen: " + self.save(state["shot"], "timeout-settle").path)
        return state["shot"]

    # the clipboard

    def clipboard(self):
        """The X clipboard's text, "" when nobody owns it."""
        try:
            done = subprocess.run([self._xclip, "-o", "-selection", "clipboard", "-t",
                                   "UTF8_STRING"], env=self.env, capture_output=True,
                                  stdin=subprocess.DEVNULL, timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"xclip hung for {COMMAND_TIMEOUT} s reading the clipboard") from None
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def set_clipboard(self, text):
        """Puts text on the X clipboard, served by an xclip that close() stops."""
        helper = subprocess.Popen([self._xclip, "-quiet", "-i", "-selection", "clipboard"],
                                  env=self.env, stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  preexec_fn=_die_with_parent)
        self._helpers.append(helper)
        helper.stdin.write(text.encode("utf-8"))
        helper.stdin.close()
        wait_until("xclip to own the clipboard", lambda: self.clipboard() == text,
                   COMMAND_TIMEOUT)

    def copy_text(self, *keys):
        """The text that the focused program copies to the clipboard with `keys`.

        Puts a marker on the clipboard first and waits until the program has
        replaced it, so that a stale clipboard is never read as the answer.
        """
        marker = f"<kelora-harness-{time.monotonic_ns()}>"
        self.set_clipboard(marker)
        self.key(*keys)
        def copied():
            text = self.clipboard()
            return [text] if text != marker else None

        return wait_until("the program to copy text to the clipboard", copied,
                          COMMAND_TIMEOUT)[0]


def _terminate(process):
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=COMMAND_TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=COMMAND_TIMEOUT)


def _sigterm_to_exit(signum, frame):
    raise SystemExit(128 + signum)


def stop_cleanly_on_sigterm():
    """A test process killed with SIGTERM (a CTest timeout, say) still runs close()."""
    signal.signal(signal.SIGTERM, _sigterm_to_exit)


# The command line of the tests that run kelora.exe: the program, the
# wine_probe helper, the Wine prefix and the artifacts folder.
PROGRAM_ARGUMENTS = (("--exe", os.environ.get("KELORA_EXE")),
                     ("--probe", os.environ.get("KELORA_WINE_PROBE")),
                     ("--wineprefix", None), ("--artifacts", None))


def run_test_module(options, arguments=PROGRAM_ARGUMENTS, paths=("exe", "probe")):
    """The main of a GUI test module: reads `arguments` ((flag, default) pairs)
    into the module's `options` namespace, makes the `paths` among them
    absolute, and runs the module's test cases; the rest of the command line
    (a group, unittest's own options) goes to unittest."""
    parser = argparse.ArgumentParser(add_help=False)
    for flag, default in arguments:
        parser.add_argument(flag, default=default)
    parsed, rest = parser.parse_known_args()
    for name in paths:
        if getattr(parsed, name):
            setattr(parsed, name, os.path.abspath(getattr(parsed, name)))
    options.__dict__.update(vars(parsed))
    stop_cleanly_on_sigterm()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


# --- shared by the GUI tests --------------------------------------------------

def snapshot(directory):
    """{name: bytes, or {...} for a folder} of a working directory, recursively."""
    entries = {}
    for name in sorted(os.listdir(directory)):
        path = os.path.join(directory, name)
        if os.path.isdir(path):
            entries[name] = snapshot(path)
        else:
            with open(path, "rb") as f:
                entries[name] = f.read()
    return entries


def changes(before, after):
    """What differs between two snapshots, one readable line per entry."""
    lines = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            lines.append(f"{name}: removed")
        elif name not in before:
            lines.append(f"{name}: created, {str(after[name])[:60]}")
        elif before[name] != after[name]:
            lines.append(f"{name}: {str(before[name])[:60]} became {str(after[name])[:60]}")
    return lines


# A console window is 80 columns wide; a line that fills the last column
# wraps before its end, so the tools' lines keep to 79.
CONSOLE_COLUMNS = 79
_NUMBER = re.compile(r"^[(\[+~-]*[0-9](.*[0-9])?$")
_UNIT = re.compile(r"^(ms|s|Hz|kHz|dB|dBFS|ppm|%|cm|ch)[),;:.!?\]]*$")


def console_faults(text, columns=CONSOLE_COLUMNS):
    """What an 80-column console window makes of the text, as (fault, line)
    pairs; none when every line fits. A line wider than `columns` (which
    the window would break inside a word) is one, unless it is a single word
    (a long path, kept whole); a line break between a number and its unit
    ("2 | ms") is another. The rows of a console window read back are such
    lines too: a row that a line too long for it filled is 80 wide."""
    lines = text.splitlines()  # a lone CR, as progress ends, begins a row anew
    faults = []
    for line, after in zip(lines, lines[1:] + [""]):
        words, next_words = line.split(), after.split()
        if len(line) > columns and len(words) > 1:
            faults.append(("wider than the console", line))
        if words and next_words and _NUMBER.match(words[-1]) and _UNIT.match(next_words[0]):
            faults.append(("a number parted from its unit", line + " / " + after))
    return faults


def console_words(screen, width=CONSOLE_COLUMNS + 1):
    """The text of a console window's rows (wine_probe console) as its words
    joined by one space: a row that fills the window's width goes on in the
    next one, as the window broke a word too long for a row (a long path);
    any other row ends where the program broke its line."""
    text = ""
    for row in screen.replace("\r", "").split("\n"):
        text += row if len(row) >= width else row + "\n"
    return " ".join(text.split())


def is_sign_in_dialog(window):
    # Wine gives the caption-less dialog an empty title; the program's other
    # windows of the same class have a title or are 1x1 helpers.
    return window.name == "" and window.width > 300 and window.height > 200


class DesktopTestCase(unittest.TestCase):
    """One WineDesktop for all cases of a class; each case starts its programs anew.

    A subclass sets `options` (its command line: exe, wineprefix, artifacts
    and more, and the locale when it has one) and `required`, the options
    that name programs it needs.
    """

    options = None
    required = ("exe",)

    @classmethod
    def setUpClass(cls):
        missing = [name for name in cls.required if not getattr(cls.options, name, None)]
        if missing:
            raise unittest.SkipTest("nothing to test: pass " +
                                    " and ".join(f"--{name.replace('_', '-')} PATH"
                                                 for name in missing))
        for name in cls.required:
            path = getattr(cls.options, name)
            if not os.path.isfile(path):
                raise FileNotFoundError(f"{path} does not exist: build it first")
        locale = getattr(cls.options, "locale", None)
        artifacts = None
        if cls.options.artifacts:
            artifacts = os.path.join(cls.options.artifacts,
                                     cls.__name__ + (f"-{locale}" if locale else ""))
            shutil.rmtree(artifacts, ignore_errors=True)  # the last run's pictures
        cls.desktop = WineDesktop(wineprefix=cls.options.wineprefix, artifacts=artifacts,
                                  locale=locale)
        cls.desktop.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
