# SPDX-License-Identifier: MIT
"""Runs the real skyvarn binary under its own Xvfb and drives it with real X input events.

Plain Python (no pytest), so the by-hand soak and scripts/screenshot use it too; the tests reach
it through the fixtures in conftest.py.

Everything goes through one python-xlib connection per X server: input as XTEST events followed
by a round trip (the server has queued them for the program when the call returns), windows and
their state read from the server, pictures read with GetImage. A small library preloaded into
the program counts its buffer swaps in a shared file, so a test waits for frames drawn, not for
time passing.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import sanitizerReports  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE_FILES = ["hcar.obj", "buildings.obj", "ground.obj", "roads.obj", "sky.obj", "concar.obj",
               "saucer.obj"]

MAIN_MENU = [
    "Quit", "Show/Hide Instructions", "Start Race", "Crease Angle", "Normal Vizualization",
    "Normals", "Navigation", "View", "Shading", "Materials", "Edges", "Texturing", "Texture",
    "Minification", "Magnification",
]

SUB_MENUS = {
    "Texturing": ["On", "Off"],
    "Texture": ["Replace", "Blend"],
    "Minification": ["Simple", "Smooth"],
    "Magnification": ["Simple", "Smooth"],
    "Materials": ["Diffuse", "Specular", "Design"],
    "Shading": ["Flat", "Smooth"],
    "View": ["Overview", "First Person"],
    "Edges": ["ON", "OFF"],
    "Navigation": ["Camera", "Light", "Player"],
    "Normals": ["Per-Face Normals", "Per-Vertex Normals", "Per-Vertex Weighted Normals"],
    "Normal Vizualization": ["ON", "OFF"],
    "Crease Angle": ["Off", "15 degrees", "25 degrees", "35 degrees"],
}

MENU_ENTRY_HEIGHT = 25
MENU_BORDER = 2

# Waits are for something to be seen; these bounds only stop a test that would wait forever, and
# are wide enough for a machine whose every core is busy.
START_TIMEOUT = 120
WAIT_TIMEOUT = 60


def wait_until(predicate, timeout=WAIT_TIMEOUT, interval=0.02, what="condition"):
    """Polls predicate until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out after %d s waiting for %s" % (timeout, what))
        time.sleep(interval)


_libraries = {}


def support_library(name):
    """Builds tests/e2e/support/NAME.c into a shared library once per process; returns its path."""
    if name not in _libraries:
        scratch = tempfile.mkdtemp(prefix="skyvarn-lib-")
        library = os.path.join(scratch, name + ".so")
        subprocess.run(["cc", "-O2", "-Wall", "-Wextra", "-shared", "-fPIC", "-o", library,
                        os.path.join(HERE, "support", name + ".c"), "-ldl"], check=True)
        _libraries[name] = library
    return _libraries[name]


class XServer:
    """A private Xvfb on a free display it picks itself, with one client connection."""

    def __init__(self, screen="1280x1024x24"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.process.kill()
            self.process.wait()
            raise RuntimeError("Xvfb did not report a display")
        self.display_name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display_name)
        self.d = wait_until(self._connect, 30, what="Xvfb to accept a connection")
        self.root = self.d.screen().root
        # Held-key tests must not see the server's auto-repeat.
        self.d.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
        self.d.sync()

    def _connect(self):
        try:
            return display.Display(self.display_name)
        except (error.DisplayError, ConnectionError, OSError):
            return None

    # Windows.
    def windows_named(self, name, viewable_only=True):
        found = []
        for window in self.root.query_tree().children:
            try:
                if window.get_wm_name() != name:
                    continue
                if viewable_only and window.get_attributes().map_state != X.IsViewable:
                    continue
            except error.XError:
                continue  # went away meanwhile
            found.append(window)
        return found

    def viewable(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    # Input.
    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=int(x), y=int(y))
        self.d.sync()

    def button(self, number, press=True):
        xtest.fake_input(self.d, X.ButtonPress if press else X.ButtonRelease, number)
        self.d.sync()

    def click(self, number):
        self.button(number, True)
        self.button(number, False)

    def _keycodes(self, name):
        """The key code for a key name ("Left", "a", "A", "Escape") and whether it needs Shift."""
        keysym = XK.string_to_keysym(name)
        if not keysym:
            raise ValueError("unknown key %r" % name)
        for code, index in self.d.keysym_to_keycodes(keysym):
            if index in (0, 1):
                return code, index == 1 and name != name.lower()
        raise ValueError("no key code for %r" % name)

    def key_down(self, name):
        code, shifted = self._keycodes(name)
        if shifted:
            xtest.fake_input(self.d, X.KeyPress, self.d.keysym_to_keycode(XK.XK_Shift_L))
        xtest.fake_input(self.d, X.KeyPress, code)
        self.d.sync()

    def key_up(self, name):
        code, shifted = self._keycodes(name)
        xtest.fake_input(self.d, X.KeyRelease, code)
        if shifted:
            xtest.fake_input(self.d, X.KeyRelease, self.d.keysym_to_keycode(XK.XK_Shift_L))
        self.d.sync()

    def picture(self, window):
        """A window's pixels as a Picture (RGB rows from the top)."""
        g = window.get_geometry()
        image = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        if isinstance(data, str):
            data = data.encode("latin-1")
        # Depth 24 at 32 bits per pixel, little-endian: B, G, R, pad.
        rgb = bytearray(g.width * g.height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        return Picture(g.width, g.height, bytes(rgb))

    def stop(self):
        try:
            self.d.close()
        except Exception:  # the server may be gone already
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Program:
    """One run of the real program in its own X server and working directory.

    args, cwd and env go to the program (env is added to the environment); its window has the
    given title. Without cwd a fresh directory is made, the scene files of assets (if any) are
    copied into it and prepare(dir) may change them. With window=True the call returns once the
    program's window is viewable.
    """

    def __init__(self, binary, args=(), assets=None, cwd=None, env=None, prepare=None,
                 screen="1280x1024x24", window=True, title="Skyvarn"):
        self.binary = os.path.abspath(binary)
        self.title = title
        self.scratch = tempfile.mkdtemp(prefix="skyvarn-e2e-")
        self.cwd = cwd
        if cwd is None:
            self.cwd = os.path.join(self.scratch, "run")
            os.mkdir(self.cwd)
            if assets and os.path.isdir(assets):
                for name in os.listdir(assets):
                    if name.endswith(".obj"):
                        shutil.copy(os.path.join(assets, name), self.cwd)
        if prepare:
            prepare(self.cwd)
        self.x = None
        self.process = None
        self.window = None
        try:
            self.x = XServer(screen)
            self._start(list(args), env)
            if window:
                self.window = wait_until(self._find_window, START_TIMEOUT,
                                         what="the Skyvarn window")
                self.x.move(500, 500)
                self.wait_frames(1)
        except BaseException:
            self.close()  # no program or X server may outlive a failed start
            raise

    def _start(self, args, env):
        self.stdout_path = os.path.join(self.scratch, "stdout.txt")
        self.stderr_path = os.path.join(self.scratch, "stderr.txt")
        self.frame_file = os.path.join(self.scratch, "frames")
        with open(self.frame_file, "wb") as f:
            f.write(bytes(8))
        process_env = dict(self.x.env)
        process_env.setdefault("ASAN_OPTIONS", "halt_on_error=1:detect_leaks=1")
        process_env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
        # The frame counter is preloaded before the sanitizer runtime. Leaks inside Mesa, X and
        # GLUT must not change the exit status; the tests read the reports instead.
        process_env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        process_env["LSAN_OPTIONS"] = process_env.get("LSAN_OPTIONS", "") + ":exitcode=0"
        process_env["SKYVARN_FRAME_FILE"] = self.frame_file
        # Race records never touch the user's own, and F12 never reads the user's pictures
        # folder: without a user-dirs.dirs its pictures go to the run's working directory.
        process_env["XDG_STATE_HOME"] = os.path.join(self.scratch, "state")
        process_env["XDG_CONFIG_HOME"] = os.path.join(self.scratch, "config")
        extra = dict(env or {})
        preload = [support_library("frameCounter")]
        if extra.get("LD_PRELOAD"):
            preload.append(extra.pop("LD_PRELOAD"))
        process_env["LD_PRELOAD"] = " ".join(preload)
        process_env.update(extra)
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(
                [self.binary] + args, cwd=self.cwd, env=process_env, stdin=subprocess.DEVNULL,
                stdout=out, stderr=err, start_new_session=True)

    def _find_window(self):
        if self.process.poll() is not None:
            raise RuntimeError("skyvarn exited early with %s: %s" % (self.process.returncode,
                                                                     self.stderr()[-3000:]))
        found = self.x.windows_named(self.title)
        return found[0] if found else None

    # Facts.
    def alive(self):
        return self.process.poll() is None

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def sanitizer_reports(self):
        """Sanitizer reports on standard error that must fail a test (GL/X/GLUT leaks left out)."""
        return sanitizerReports.kept_reports(self.stderr())

    def geometry(self, window=None):
        return self.x.geometry(window or self.window)

    def frames(self):
        """Buffer swaps so far."""
        with open(self.frame_file, "rb") as f:
            return int.from_bytes(f.read(8), "little")

    def wait_frames(self, count=2, timeout=WAIT_TIMEOUT):
        """Waits until the program has drawn count more frames; a state change made before the
        call shows in the picture afterwards. Fails only when no frame at all comes for timeout
        seconds, however slow the machine. Returns the frame count."""
        target = self.frames() + count
        last = [self.frames(), time.monotonic()]
        while True:
            now = self.frames()
            if now >= target:
                return now
            if not self.alive():
                raise RuntimeError("skyvarn exited while a test waited for frames: %s" %
                                   self.stderr()[-3000:])
            if now != last[0]:
                last = [now, time.monotonic()]
            elif time.monotonic() - last[1] > timeout:
                raise TimeoutError("no frame drawn for %d s (waiting for %d frames)" % (timeout,
                                                                                     count))
            time.sleep(0.005)

    # Input.
    def pointer_into_window(self):
        """Keys go to the window under the pointer."""
        x, y, w, h = self.geometry()
        self.x.move(x + w // 2, y + h // 2)

    def key(self, name):
        self.x.key_down(name)
        self.x.key_up(name)

    def key_down(self, name):
        self.x.key_down(name)

    def key_up(self, name):
        self.x.key_up(name)

    def hold(self, name, frames):
        """Holds a key while the program draws the given number of frames."""
        self.key_down(name)
        try:
            self.wait_frames(frames)
        finally:
            self.key_up(name)

    def resize(self, width, height):
        self.window.configure(width=width, height=height)
        self.x.d.sync()
        wait_until(lambda: self.geometry()[2:] == (width, height), what="the resize")
        self.pointer_into_window()
        self.wait_frames(2)

    def _visible_menus(self):
        return self.x.windows_named("freeglut menu")

    def _entry_centre(self, menu_window, index):
        x, y, w, _ = self.x.geometry(menu_window)
        return x + w // 2, y + MENU_BORDER + MENU_ENTRY_HEIGHT * index + 12

    def menu(self, *labels, at=None):
        """Chooses an entry of the right-button menu with real pointer events, e.g.
        menu("Crease Angle", "25 degrees") or menu("Start Race"), and waits until a frame drawn
        after the choice is on the screen (unless the choice ended the program)."""
        if labels[0] not in MAIN_MENU or (len(labels) > 1) != (labels[0] in SUB_MENUS) or \
                (len(labels) > 1 and labels[1] not in SUB_MENUS[labels[0]]):
            raise ValueError("no menu entry %s" % " / ".join(labels))
        for _ in range(3):
            if self._try_menu(labels, at):
                if self.alive() and labels[0] != "Quit":
                    self.pointer_into_window()
                    self.wait_frames(2)
                return
            self._close_menus()
        raise RuntimeError("could not choose menu entry %s" % " / ".join(labels))

    def _try_menu(self, labels, at):
        if at is None:
            gx, gy, _, _ = self.geometry()
            at = (gx + 40, gy + 60)
        self.x.move(*at)
        self.x.click(3)
        try:
            menus = wait_until(lambda: self._visible_menus() if len(self._visible_menus()) == 1
                               else None, what="the main menu")
        except TimeoutError:
            return False
        main = menus[0]
        cx, cy = self._entry_centre(main, MAIN_MENU.index(labels[0]))
        self.x.move(cx, cy)
        if len(labels) == 2:
            try:
                both = wait_until(lambda: self._visible_menus()
                                  if len(self._visible_menus()) == 2 else None,
                                  what="the sub-menu")
            except TimeoutError:
                return False
            sub = [m for m in both if m.id != main.id][0]
            sx, sy = self._entry_centre(sub, SUB_MENUS[labels[0]].index(labels[1]))
            # Along the parent entry first, so the pointer crosses no other entry.
            self.x.move(sx - 20 if sx - 20 > cx else sx, cy)
            self.x.move(sx, sy)
        self.x.click(1)
        try:
            wait_until(lambda: not self._visible_menus() or not self.alive(),
                       what="the menu to close")
        except TimeoutError:
            return False
        return True

    def _close_menus(self):
        if not self.alive():
            return
        gx, gy, gw, gh = self.geometry()
        self.x.move(gx + gw - 20, gy + gh - 20)
        self.x.click(1)
        wait_until(lambda: not self._visible_menus() or not self.alive(),
                   what="stray menus to close")

    # Output.
    def screenshot(self):
        """The window's pixels now, as a Picture."""
        return self.x.picture(self.window)

    def save_screenshot(self, path):
        """Saves the window's picture (PNG, or any format ImageMagick knows by the name)."""
        picture = self.screenshot()
        subprocess.run(["/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert",
                        "-size", "%dx%d" % (picture.width, picture.height), "-depth", "8",
                        "rgb:-", path], input=picture.data, check=True)

    # Ending.
    def escape(self, timeout=WAIT_TIMEOUT):
        """Presses ESC over the window and returns the exit status (None if it did not end)."""
        self.pointer_into_window()
        self.key("Escape")
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=WAIT_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process is not None and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if self.x is not None:
            self.x.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Picture:
    """RGB pixels of a window, rows from the top."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        """Pixel at window coordinates, (0, 0) top left."""
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, box):
        """The RGB bytes of box = (x0, y0, x1, y1), row by row."""
        x0, y0, x1, y1 = box
        return b"".join(self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
                        for y in range(y0, y1))

    def lit_count(self, box, level=40):
        """Channel values above level in box: zero exactly when the box is dark."""
        return sum(1 for v in self.region(box) if v > level)

    def differs_from(self, other, threshold=8, box=None):
        """Number of pixels (in box, or everywhere) whose channels differ by more than threshold."""
        box = box or (0, 0, min(self.width, other.width), min(self.height, other.height))
        a, b = self.region(box), other.region(box)
        count = 0
        for i in range(0, len(a), 3):
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > threshold:
                count += 1
        return count


def _crop(rows):
    """The smallest box around the set pixels of a mask, as a tuple of strings."""
    lit = [(y, x) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"]
    if not lit:
        return ()
    y0, y1 = min(y for y, _ in lit), max(y for y, _ in lit)
    x0, x1 = min(x for _, x in lit), max(x for _, x in lit)
    return tuple(row[x0:x1 + 1] for row in rows[y0:y1 + 1])


def text_mask(text_mask_program, env, text):
    """How the overlay font draws a text, cropped to its set pixels."""
    # A tool, not under test: what Mesa keeps at exit must not fail it in a sanitized build.
    env = dict(env, ASAN_OPTIONS="detect_leaks=0")
    out = subprocess.run([text_mask_program, text], env=env, stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    return _crop(out.splitlines())


def overlay_text_mask(picture, x, y, characters, window_side=800, colour=(0, 0, 0)):
    """The pixels of the text drawn at overlay position (x, y) in an 800x800 window, cropped.

    A pixel belongs to the text when it is close to the text's colour: black for the status
    lines, which are drawn in a white ring.
    """
    top = window_side - y - 12
    box = (x - 2, top, x + 8 * characters + 2, window_side - y + 4)
    rows = []
    for py in range(box[1], box[3]):
        row = ""
        for px in range(box[0], box[2]):
            p = picture.pixel(px, py)
            row += "#" if max(abs(p[i] - colour[i]) for i in range(3)) <= 40 else "."
        rows.append(row)
    return _crop(rows)
