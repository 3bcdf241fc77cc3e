# SPDX-License-Identifier: MIT
"""pytest fixtures for whole-program tests: the real skyvarn binary in a private Xvfb, driven with
real X input events (xsession.py does the work).

Options (each also read from the environment variable in brackets; ctest passes all three):
    --binary PATH      the program under test [SKYVARN_BINARY]
    --assets DIR       folder whose *.obj files are copied next to the program [SKYVARN_ASSETS]
    --text-mask PATH   the textMask tool, which prints how the overlay font draws a text
                       [SKYVARN_TEXT_MASK]
    --record-name PATH the recordName tool, which names a scene's record file
                       [SKYVARN_RECORD_NAME]

Fixtures:
    skyvarn      session-wide facts: .binary, .assets, .text_mask, .record_name, .sanitized (the
                 binary is built with AddressSanitizer)
    start        start(args=(), cwd=None, env=None, assets=True, prepare=None,
                       screen="1280x1024x24", window=True, binary=None) -> xsession.Program
                 Starts the real binary with command-line args in its own Xvfb. Without cwd it
                 runs in a fresh folder holding a copy of the scene files (none with
                 assets=False); prepare(folder) may change them first. env is added to the
                 environment (an LD_PRELOAD there is kept beside the frame counter). With
                 window=True it returns once the window is viewable and one frame is drawn.
                 binary runs another build of the program (an installed copy, say). Race records
                 go to a private state folder of the run unless env names XDG_STATE_HOME, and
                 XDG_CONFIG_HOME names an empty private folder unless env names another.
                 Every program started is killed with its X server when the test ends.
    program      start() with the defaults: the shipped scene, no arguments.
    text_mask    text_mask(text) -> how the overlay font draws text, as rows of "#" and "."

xsession.Program, what a test uses:
    p.wait_frames(n)       wait until n more frames are drawn (after input or a state change)
    p.frames()             buffer swaps so far
    p.key(name) / p.key_down(name) / p.key_up(name)   X key names: "Left", "a", "A", "F1", "Escape"
    p.hold(name, frames)   hold a key for that many frames
    p.menu(*path)          right-button menu choice, e.g. p.menu("Crease Angle", "25 degrees");
                           returns after a frame drawn after the choice
    p.resize(w, h), p.pointer_into_window()
    p.screenshot()         -> Picture: .width, .height, .data (RGB rows from the top),
                           .pixel(x, y), .region(box), .lit_count(box), .differs_from(other)
    p.save_screenshot(path)
    p.geometry()           (x, y, width, height) on the screen
    p.escape()             ESC, then the exit status (None if the program did not end)
    p.wait_exit(timeout)   the exit status once it ends
    p.alive(), p.stdout(), p.stderr(), p.sanitizer_reports()

A run where every test of the file skipped exits with status 77, which ctest reports as skipped.
"""

import os
import subprocess
import sys
from types import SimpleNamespace

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import legibility  # noqa: E402
import xsession  # noqa: E402

SKIP_STATUS = 77


def pytest_addoption(parser):
    group = parser.getgroup("skyvarn")
    group.addoption("--binary", default=os.environ.get("SKYVARN_BINARY"),
                    help="the skyvarn program under test")
    group.addoption("--assets", default=os.environ.get("SKYVARN_ASSETS"),
                    help="folder of scene files copied next to the program")
    group.addoption("--text-mask", default=os.environ.get("SKYVARN_TEXT_MASK"),
                    help="the textMask tool")
    group.addoption("--record-name", default=os.environ.get("SKYVARN_RECORD_NAME"),
                    help="the recordName tool")


@pytest.fixture(scope="session")
def skyvarn(request):
    config = request.config
    binary = config.getoption("--binary")
    if not binary:
        pytest.fail("no program to test: give --binary or SKYVARN_BINARY")
    binary = os.path.abspath(binary)
    if not os.access(binary, os.X_OK):
        pytest.fail("%s is not an executable program" % binary)
    assets = config.getoption("--assets")
    text_mask = config.getoption("--text-mask")
    record_name = config.getoption("--record-name")
    linked = subprocess.run(["ldd", binary], stdout=subprocess.PIPE, text=True).stdout
    return SimpleNamespace(binary=binary, assets=os.path.abspath(assets) if assets else None,
                           text_mask=os.path.abspath(text_mask) if text_mask else None,
                           record_name=os.path.abspath(record_name) if record_name else None,
                           sanitized="libasan" in linked)


@pytest.fixture
def start(skyvarn):
    started = []

    def start_program(args=(), cwd=None, env=None, assets=True, prepare=None,
                      screen="1280x1024x24", window=True, binary=None, title="Skyvarn"):
        program = xsession.Program(binary or skyvarn.binary, args=args,
                                   assets=skyvarn.assets if assets else None, cwd=cwd, env=env,
                                   prepare=prepare, screen=screen, window=window, title=title)
        started.append(program)
        return program

    yield start_program
    for program in started:
        program.close()


@pytest.fixture
def program(start):
    return start()


@pytest.fixture
def text_mask(skyvarn):
    if not skyvarn.text_mask:
        pytest.fail("no textMask tool: give --text-mask or SKYVARN_TEXT_MASK")
    servers = []

    def mask(text):
        if not servers:
            servers.append(xsession.XServer())
        return xsession.text_mask(skyvarn.text_mask, servers[0].env, text)
    yield mask
    for server in servers:
        server.stop()


@pytest.fixture(scope="session")
def font(skyvarn):
    """The overlay's bitmap font, read through an X display, for reading texts off pictures."""
    if not skyvarn.text_mask:
        pytest.fail("no textMask tool: give --text-mask or SKYVARN_TEXT_MASK")
    server = xsession.XServer()
    try:
        return legibility.Font.from_text_mask(skyvarn.text_mask, server.env)
    finally:
        server.stop()


def pytest_sessionfinish(session, exitstatus):
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    if reporter is None or exitstatus != 0:
        return
    if reporter.stats.get("skipped") and not reporter.stats.get("passed"):
        session.exitstatus = SKIP_STATUS
