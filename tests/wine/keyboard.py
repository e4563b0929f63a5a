"""keyboard.py - the X keyboard of a harness.WineDesktop: its layout, and keys pressed by their place.

A participant on a Russian, Greek, Arabic or Hebrew keyboard presses the
keys that the instructions name by where they are: the key that a US
keyboard marks g gives a Cyrillic letter there. set_layout() gives the
desktop's X server such a layout (setxkbmap, as on a Linux desktop; Wine
takes its keyboard from the X server when a program starts), and
PhysicalKeys presses the keys by their X key codes through XTEST, as a
finger does, whatever the layout puts on them. (xdotool's own key command
looks a key up by the character it gives, and for a letter that the layout
lacks it lends a spare key code the letter for the moment: not the key a
participant would press, and a keyboard map change that Wine would see.)

Python 3 standard library, the X11 and XTEST libraries (libx11-6, libxtst6,
brought by xdotool), and setxkbmap (x11-xkb-utils), all installed by
scripts/install-deps.
"""

import ctypes
import shutil
import subprocess
import time

import harness

XKB_USE_CORE_KBD = 0x100
# How long a finger holds a key down, and the pause after it.
PRESS_S = 0.06


class _XkbState(ctypes.Structure):
    """XkbStateRec of XKBlib."""
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte),
                ("base_group", ctypes.c_ushort), ("latched_group", ctypes.c_ushort),
                ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte),
                ("compat_state", ctypes.c_ubyte), ("grab_mods", ctypes.c_ubyte),
                ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


class _Display:
    """An Xlib connection to the desktop's X server, with XTEST; a context manager."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToString.restype = ctypes.c_char_p
        self.x11.XKeysymToString.argtypes = [ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self.x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte,
                                                ctypes.c_int, ctypes.c_int]
        self.x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                         ctypes.POINTER(_XkbState)]
        self.x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise harness.HarnessError(f"cannot open the X display {display}")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.x11.XCloseDisplay(self.dpy)
        return False

    def keycode(self, keysym_name):
        code = self.x11.XKeysymToKeycode(self.dpy, self.x11.XStringToKeysym(keysym_name.encode()))
        if not code:
            raise harness.HarnessError(f"the keyboard has no key for {keysym_name}")
        return code

    def keysyms(self, keycode, group):
        """The names of the key's two levels (plain, Shift) in a group."""
        names = []
        for level in (0, 1):
            name = self.x11.XKeysymToString(self.x11.XkbKeycodeToKeysym(self.dpy, keycode,
                                                                        group, level))
            names.append(name.decode() if name else None)
        return tuple(names)

    def group(self):
        """The keyboard group (layout) in use."""
        state = _XkbState()
        if self.x11.XkbGetState(self.dpy, XKB_USE_CORE_KBD, ctypes.byref(state)) != 0:
            raise harness.HarnessError("cannot read the keyboard's state")
        return state.group

    def lock_group(self, group):
        if not self.x11.XkbLockGroup(self.dpy, XKB_USE_CORE_KBD, group):
            raise harness.HarnessError(f"cannot lock the keyboard group {group}")
        self.x11.XSync(self.dpy, 0)

    def fake(self, keycode, down):
        self.xtst.XTestFakeKeyEvent(self.dpy, keycode, 1 if down else 0, 0)
        self.x11.XSync(self.dpy, 0)


def keycodes(desktop, *keysym_names):
    """{name: X key code} of the keys that give these keysyms now ("g", "Shift_L")."""
    with _Display(desktop.display) as x:
        return {name: x.keycode(name) for name in keysym_names}


def set_layout(desktop, *layouts, active=None):
    """Gives the desktop's X server the keyboard layouts ("us", "ru"), the
    one at index `active` (the last by default) in use, as a Linux desktop
    with a Russian keyboard has them: setxkbmap -layout us,ru, switched to
    Russian.

    Wine 8 gives each X key the virtual key and the scan code of its place
    on a PC keyboard from the keyboard map's first group: keep a Latin
    layout first. (With a Russian layout alone, Wine finds no place for
    the Cyrillic letter keys and gives them virtual keys and scan codes of
    its own past the PC keyboard's, which Windows never does: on Windows a
    key's scan code is its place, whatever the layout.)

    The programs started afterwards take the layouts; the desktop's X server
    keeps them (it runs with -noreset) until the desktop closes.
    """
    setxkbmap = shutil.which("setxkbmap")
    if not setxkbmap:
        raise harness.HarnessError("setxkbmap is not installed (package x11-xkb-utils): "
                                   "run scripts/install-deps")
    names = ",".join(layouts)
    done = subprocess.run([setxkbmap, "-display", desktop.display, "-layout", names],
                          env=desktop.env, capture_output=True, stdin=subprocess.DEVNULL,
                          timeout=harness.COMMAND_TIMEOUT)
    query = subprocess.run([setxkbmap, "-display", desktop.display, "-query"],
                           env=desktop.env, capture_output=True, stdin=subprocess.DEVNULL,
                           timeout=harness.COMMAND_TIMEOUT).stdout.decode()
    if done.returncode != 0 or f"layout:     {names}\n" not in query:
        raise harness.HarnessError(f"setxkbmap -layout {names} failed: "
                                   + done.stderr.decode(errors="replace") + query)
    with _Display(desktop.display) as x:
        x.lock_group(len(layouts) - 1 if active is None else active)


def keysyms(desktop, keycode):
    """(plain, shifted) keysym names of a key in the layout in use."""
    with _Display(desktop.display) as x:
        return x.keysyms(keycode, x.group())


class PhysicalKeys:
    """The desktop, with some keys pressed by their place on the keyboard.

    keys: {name: X key code}; the names that harness.WineDesktop.key() is
    given ("g", "shift+g") and that appear here are pressed by their key
    codes with XTEST, Shift held for "shift+"; any other key, and everything
    else, goes to the desktop. A Participant built on it answers by places.
    """

    def __init__(self, desktop, keys, shift_keycode):
        self._desktop = desktop
        self._keys = dict(keys)
        self._shift = shift_keycode
        self.pressed = []  # (name, key code), in order

    def __getattr__(self, name):
        return getattr(self._desktop, name)

    def press(self, name):
        """Presses one key of `keys` by its key code: down, a moment, up."""
        shift = name.startswith("shift+")
        code = self._keys[name[len("shift+"):] if shift else name]
        with _Display(self._desktop.display) as x:
            if shift:
                x.fake(self._shift, True)
            x.fake(code, True)
            time.sleep(PRESS_S)
            x.fake(code, False)
            if shift:
                x.fake(self._shift, False)
        self.pressed.append((name, code))
        time.sleep(PRESS_S)

    def key(self, *keys, delay_ms=60):
        for name in keys:
            bare = name[len("shift+"):] if name.startswith("shift+") else name
            if bare in self._keys:
                self.press(name)
            else:
                self._desktop.key(name, delay_ms=delay_ms)
