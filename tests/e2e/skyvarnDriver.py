"""Runs the real skyvarn binary under its own Xvfb and drives it with real X input events.

Each Session starts a private X server on a free display, copies the scene files into a fresh
working directory (so a test may replace them), starts the program there and finds its window.
Keys go through xdotool, menu choices through real right-button presses and pointer moves, and
the picture comes back through ImageMagick's import as raw RGB.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import sanitizerReports  # noqa: E402

IMPORT = "/usr/bin/import" if os.path.exists("/usr/bin/import") else "import"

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


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--text-mask", help="the textMask program, for reading overlay text")
    return parser.parse_known_args()[0]


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise TimeoutError("timed out waiting for " + what)


class XServer:
    """A private Xvfb on the first free display it picks itself."""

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
            raise RuntimeError("Xvfb did not report a display")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        wait_until(lambda: subprocess.run(["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0,
                   10, what="Xvfb")
        # Held-key tests must not see the server's auto-repeat.
        wait_until(lambda: subprocess.run(["xset", "r", "off"], env=self.env,
                                          stderr=subprocess.DEVNULL).returncode == 0,
                   10, what="xset")

    def run(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Session:
    """One run of the program: X server, working directory, process and window."""

    def __init__(self, binary, assets, prepare=None, env=None, screen="1280x1024x24"):
        self.binary = os.path.abspath(binary)
        self.workdir = tempfile.mkdtemp(prefix="skyvarn-e2e-")
        if assets and os.path.isdir(assets):
            for name in os.listdir(assets):
                if name.endswith(".obj"):
                    shutil.copy(os.path.join(assets, name), self.workdir)
        if prepare:
            prepare(self.workdir)
        self.x = XServer(screen)
        self.stdout_path = os.path.join(self.workdir, "stdout.txt")
        self.stderr_path = os.path.join(self.workdir, "stderr.txt")
        process_env = dict(self.x.env)
        process_env.setdefault("ASAN_OPTIONS", "halt_on_error=1:detect_leaks=1")
        process_env.setdefault("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1")
        # Leaks inside Mesa, X and GLUT must not change the exit status; the test reads the
        # reports from standard error instead (see sanitizer_report).
        process_env["LSAN_OPTIONS"] = process_env.get("LSAN_OPTIONS", "") + ":exitcode=0"
        if env:
            process_env.update(env)
        self.process = subprocess.Popen(
            [self.binary], cwd=self.workdir, env=process_env, stdin=subprocess.DEVNULL,
            stdout=open(self.stdout_path, "wb"), stderr=open(self.stderr_path, "wb"),
            start_new_session=True)
        try:
            self.window = wait_until(self._find_window, 60, interval=0.1,
                                     what="the Skyvarn window")
        except BaseException:
            self.close()  # no program or X server may outlive a failed start
            raise
        self.x.run("xdotool", "mousemove", "500", "500")
        self.x.run("xdotool", "windowfocus", "--sync", self.window, check=False)

    def _find_window(self):
        if self.process.poll() is not None:
            raise RuntimeError("skyvarn exited early with %s: %s" % (self.process.returncode,
                                                                     self.stderr()))
        found = self.x.run("xdotool", "search", "--name", "^Skyvarn$", check=False).split()
        for window in found:
            if "IsViewable" in self.x.run("xwininfo", "-id", window, check=False):
                return window
        return None

    # Window facts.
    def geometry(self, window=None):
        info = self.x.run("xwininfo", "-id", window or self.window)
        values = {}
        for line in info.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
                if line.startswith(key + ":"):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def alive(self):
        return self.process.poll() is None

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    # Input.
    def key(self, name):
        self.x.run("xdotool", "key", name)

    def keydown(self, name):
        self.x.run("xdotool", "keydown", name)

    def keyup(self, name):
        self.x.run("xdotool", "keyup", name)

    def hold(self, name, seconds):
        self.keydown(name)
        time.sleep(seconds)
        self.keyup(name)

    def move_pointer_into_window(self):
        x, y, w, h = self.geometry()
        self.x.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))

    def resize(self, width, height):
        self.x.run("xdotool", "windowsize", self.window, str(width), str(height))
        # Keys go to the window under the pointer.
        wait_until(lambda: self.geometry()[2:] == (width, height), 5, what="the resize")
        self.move_pointer_into_window()

    def _visible_menus(self):
        found = self.x.run("xdotool", "search", "--onlyvisible", "--name", "^freeglut menu$",
                           check=False).split()
        return found

    def _entry_centre(self, menu_window, index):
        x, y, w, _ = self.geometry(menu_window)
        return x + w // 2, y + MENU_BORDER + MENU_ENTRY_HEIGHT * index + 12

    def menu(self, *labels, at=None):
        """Chooses an entry of the right-button menu: menu("Crease Angle", "25 degrees")."""
        for attempt in range(3):
            if self._try_menu(labels, at):
                return
            self._close_menus()
        raise RuntimeError("could not choose menu entry %s" % " / ".join(labels))

    def _try_menu(self, labels, at):
        if at is None:
            gx, gy, gw, gh = self.geometry()
            at = (gx + 40, gy + 60)
        self.x.run("xdotool", "mousemove", str(at[0]), str(at[1]))
        time.sleep(0.05)
        self.x.run("xdotool", "click", "3")
        try:
            menus = wait_until(lambda: self._visible_menus() if len(self._visible_menus()) == 1
                               else None, 5, what="the main menu")
        except TimeoutError:
            return False
        main = menus[0]
        first = MAIN_MENU.index(labels[0])
        cx, cy = self._entry_centre(main, first)
        self.x.run("xdotool", "mousemove", str(cx), str(cy))
        if len(labels) == 1:
            time.sleep(0.1)
            self.x.run("xdotool", "click", "1")
            return self._menus_closed()
        try:
            both = wait_until(lambda: self._visible_menus() if len(self._visible_menus()) == 2
                              else None, 5, what="the sub-menu")
        except TimeoutError:
            return False
        sub = [m for m in both if m != main][0]
        second = SUB_MENUS[labels[0]].index(labels[1])
        sx, sy = self._entry_centre(sub, second)
        # Move along the parent entry first so the pointer does not cross another entry.
        self.x.run("xdotool", "mousemove", str(sx - 20 if sx - 20 > cx else sx), str(cy))
        self.x.run("xdotool", "mousemove", str(sx), str(sy))
        time.sleep(0.1)
        self.x.run("xdotool", "click", "1")
        return self._menus_closed()

    def _menus_closed(self):
        try:
            wait_until(lambda: len(self._visible_menus()) == 0 or not self.alive(), 3,
                       what="the menu to close")
        except TimeoutError:
            return False
        time.sleep(0.1)
        try:
            self.move_pointer_into_window()
        except RuntimeError:
            # "Quit" ends the program: its window goes first, the process a little later.
            if self.x.run("xwininfo", "-id", self.window, check=False).strip():
                raise
        return True

    def _close_menus(self):
        gx, gy, gw, gh = self.geometry()
        self.x.run("xdotool", "mousemove", str(gx + gw - 20), str(gy + gh - 20))
        self.x.run("xdotool", "click", "1")
        time.sleep(0.3)

    # Output.
    def screenshot_rgb(self):
        """The window's pixels as (width, height, bytes of RGB rows from the top)."""
        _, _, w, h = self.geometry()
        data = subprocess.run([IMPORT, "-window", self.window, "-depth", "8", "rgb:-"],
                              env=self.x.env, stdout=subprocess.PIPE, check=True).stdout
        return Picture(w, h, data)

    def save_screenshot(self, path):
        subprocess.run([IMPORT, "-window", self.window, path], env=self.x.env, check=True)

    # Ending.
    def escape(self, timeout=30):
        """Presses ESC and returns the exit status."""
        self.move_pointer_into_window()
        self.key("Escape")
        return self.wait_exit(timeout)

    def wait_exit(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.x.stop()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Picture:
    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        """Pixel at window coordinates, (0, 0) top left."""
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def differs_from(self, other, threshold=8):
        """Number of pixels whose channels differ by more than threshold."""
        count = 0
        for i in range(0, min(len(self.data), len(other.data)), 3):
            a = self.data[i:i + 3]
            b = other.data[i:i + 3]
            if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > threshold:
                count += 1
        return count

    def region_differs(self, other, box, threshold=8):
        x0, y0, x1, y1 = box
        count = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                a = self.pixel(x, y)
                b = other.pixel(x, y)
                if max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2])) > threshold:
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


def overlay_text_mask(picture, x, y, characters, window_side=800):
    """The pixels of the text drawn at overlay position (x, y) in an 800x800 window, cropped.

    A pixel belongs to the text when it differs clearly from the region's commonest colour.
    """
    top = window_side - y - 12
    box = (x - 2, top, x + 8 * characters + 2, window_side - y + 4)
    counts = {}
    for py in range(box[1], box[3]):
        for px in range(box[0], box[2]):
            p = picture.pixel(px, py)
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    rows = []
    for py in range(box[1], box[3]):
        row = ""
        for px in range(box[0], box[2]):
            p = picture.pixel(px, py)
            row += "#" if max(abs(p[i] - background[i]) for i in range(3)) > 40 else "."
        rows.append(row)
    return _crop(rows)


def sanitizer_report(text):
    """Sanitizer reports that must fail a test; leaks inside GL, X and GLUT are left out."""
    return sanitizerReports.kept_reports(text)


def run_checks(checks):
    """Runs named check functions, prints a closing line and exits with the right status."""
    args = parse_args()
    passed = failed = 0
    for check in checks:
        name = check.__name__
        try:
            check(args)
            passed += 1
            print("PASS", name, flush=True)
        except Exception as error:  # a failed check must not stop the others
            failed += 1
            print("FAIL", name, "-", repr(error), flush=True)
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)
