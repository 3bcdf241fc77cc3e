# SPDX-License-Identifier: MIT
"""The command line: each argument list with its exit status, the stream it writes and the first
words there. Every list runs with no X display in the environment: those that end at once must
not need one, and those that open the window reach the X server only through GLUT's -display."""

import os
import re
import subprocess
import sys

import pytest

import xsession

MISSING = "/nonexistent/skyvarn-scene"
USAGE = "Usage: skyvarn "
HINT = "Try 'skyvarn --help'."
NO_DISPLAY = ":65000"  # no X server listens there
GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                         "sceneGen", "generate.py")

# (arguments, window, exit status, stream written, its first line as a pattern, the hint at
# --help follows). "DISPLAY" stands for the test's X server, "ASSETS" for the shipped scene folder.
CASES = [
    (["--help"], False, 0, "stdout", re.escape(USAGE), False),
    (["-h"], False, 0, "stdout", re.escape(USAGE), False),
    (["--version"], False, 0, "stdout", r"skyvarn \d+\.\d+\.\d+$", False),
    (["-geometry", "300x200+5+5", "-sync", "--version"], False, 0, "stdout", r"skyvarn \d", False),
    (["--no-records", "--version"], False, 0, "stdout", r"skyvarn \d", False),
    (["--bogus"], False, 2, "stderr", re.escape("skyvarn: unknown option '--bogus'") + "$", True),
    (["one.obj", "two.obj"], False, 2, "stderr",
     re.escape("skyvarn: unexpected argument 'two.obj'") + "$", True),
    (["--", "-model.obj", "--help"], False, 2, "stderr",
     re.escape("skyvarn: unexpected argument '--help'") + "$", True),
    (["--file-normals"], False, 2, "stderr",
     re.escape("skyvarn: option '--file-normals' needs a model file") + ":", True),
    (["--scene"], False, 2, "stderr",
     re.escape("skyvarn: option '--scene' needs a folder") + "$", True),
    (["--screenshot"], False, 2, "stderr",
     re.escape("skyvarn: option '--screenshot' needs a file") + "$", True),
    (["--screenshot="], False, 2, "stderr",
     re.escape("skyvarn: option '--screenshot' needs a file") + "$", True),
    (["--ghost"], False, 2, "stderr",
     re.escape("skyvarn: option '--ghost' needs a record file") + "$", True),
    (["-display"], False, 2, "stderr",
     re.escape("skyvarn: option '-display' needs a value") + "$", True),
    (["--scene", MISSING], False, 2, "stderr",
     re.escape("skyvarn: %s: No such file or directory" % MISSING) + "$", False),
    # No display: said first, before any word about the scene in the empty working folder.
    ([], False, 1, "stderr", re.escape("skyvarn: no X display for the window: DISPLAY is not set"),
     False),
    (["-display", NO_DISPLAY], False, 1, "stderr",
     re.escape('skyvarn: cannot open the X display "%s"' % NO_DISPLAY), False),
    (["-display", "DISPLAY"], True, 0, None, None, False),
    (["-display", "DISPLAY", "--scene", "ASSETS"], True, 0, None, None, False),
    (["-display", "DISPLAY", "--scene=ASSETS"], True, 0, None, None, False),
]


class DisplayOnlyByOption(xsession.Program):
    """The program with an empty DISPLAY, "DISPLAY" in its arguments naming its X server."""

    def _start(self, args, env):
        args = [self.x.display_name if a == "DISPLAY" else a for a in args]
        super()._start(args, dict(env or {}, DISPLAY=""))


@pytest.mark.parametrize("args, window, status, stream, first, hint", CASES,
                         ids=[" ".join(c[0]) or "no arguments" for c in CASES])
def test_command_line(skyvarn, tmp_path, args, window, status, stream, first, hint):
    scene_given = any(a.startswith("--scene") for a in args)
    args = [a.replace("ASSETS", skyvarn.assets) for a in args]
    if window:
        # With --scene the program runs in an empty folder, so nothing is read unless the
        # option is; otherwise beside the shipped scene.
        with DisplayOnlyByOption(skyvarn.binary, args=args, assets=skyvarn.assets,
                                 cwd=str(tmp_path) if scene_given else None) as program:
            assert program.escape() == status
            assert program.stdout() == ""
            assert not program.sanitizer_reports(), program.stderr()
        return
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    result = subprocess.run([skyvarn.binary] + args, cwd=tmp_path, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=xsession.WAIT_TIMEOUT)
    assert result.returncode == status, result.stderr
    written = {"stdout": result.stdout, "stderr": result.stderr}
    assert written["stderr" if stream == "stdout" else "stdout"] == ""
    lines = written[stream].splitlines()
    assert lines and re.match(first, lines[0]), written[stream]
    if hint:
        assert lines[1:] == [HINT], written[stream]
    else:
        assert stream == "stdout" or len(lines) == 1, written[stream]


@pytest.mark.parametrize("args, status, stream", [(["--help"], 0, "stdout"), ([], 2, "stderr")],
                         ids=["--help", "no arguments"])
def test_scene_generator_shows_its_usage_and_writes_nothing(tmp_path, args, status, stream):
    result = subprocess.run([sys.executable, GENERATOR] + args, cwd=tmp_path,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=xsession.WAIT_TIMEOUT)
    assert result.returncode == status
    assert getattr(result, stream).startswith("usage: generate.py "), result
    assert os.listdir(tmp_path) == []
