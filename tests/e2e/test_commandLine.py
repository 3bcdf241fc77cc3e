"""The command line: each argument list with its exit status, the stream it writes and the first
words there. Every list runs with no X display in the environment: those that end at once must
not need one, and those that open the window reach the X server only through GLUT's -display."""

import os
import re
import subprocess

import pytest

import xsession

MISSING = "/nonexistent/skyvarn-scene"
USAGE = "Usage: skyvarn "

# (arguments, window, exit status, stream written, its first line as a pattern, usage follows).
# "DISPLAY" stands for the test's X server, "ASSETS" for the shipped scene folder.
CASES = [
    (["--help"], False, 0, "stdout", re.escape(USAGE), False),
    (["--version"], False, 0, "stdout", r"skyvarn \d+\.\d+\.\d+$", False),
    (["-geometry", "300x200+5+5", "-sync", "--version"], False, 0, "stdout", r"skyvarn \d", False),
    (["--bogus"], False, 2, "stderr", re.escape("skyvarn: unknown option '--bogus'") + "$", True),
    (["model.obj"], False, 2, "stderr",
     re.escape("skyvarn: unexpected argument 'model.obj'") + "$", True),
    (["--scene"], False, 2, "stderr",
     re.escape("skyvarn: option '--scene' needs a folder") + "$", True),
    (["-display"], False, 2, "stderr",
     re.escape("skyvarn: option '-display' needs a value") + "$", True),
    (["--scene", MISSING], False, 2, "stderr",
     re.escape("skyvarn: %s: No such file or directory" % MISSING) + "$", False),
    (["-display", "DISPLAY"], True, 0, None, None, False),
    (["-display", "DISPLAY", "--scene", "ASSETS"], True, 0, None, None, False),
]


class DisplayOnlyByOption(xsession.Program):
    """The program with an empty DISPLAY, "DISPLAY" in its arguments naming its X server."""

    def _start(self, args, env):
        args = [self.x.display_name if a == "DISPLAY" else a for a in args]
        super()._start(args, dict(env or {}, DISPLAY=""))


@pytest.mark.parametrize("args, window, status, stream, first, usage", CASES,
                         ids=[" ".join(c[0]) for c in CASES])
def test_command_line(skyvarn, tmp_path, args, window, status, stream, first, usage):
    args = [skyvarn.assets if a == "ASSETS" else a for a in args]
    if window:
        # With --scene the program runs in an empty folder; otherwise beside the shipped scene.
        with DisplayOnlyByOption(skyvarn.binary, args=args, assets=skyvarn.assets,
                                 cwd=str(tmp_path) if "--scene" in args else None) as program:
            assert program.escape() == status
            assert program.stdout() == ""
            assert not program.sanitizer_reports(), program.stderr()
        return
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    result = subprocess.run([skyvarn.binary] + args, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=xsession.WAIT_TIMEOUT)
    assert result.returncode == status, result.stderr
    written = {"stdout": result.stdout, "stderr": result.stderr}
    assert written["stderr" if stream == "stdout" else "stdout"] == ""
    lines = written[stream].splitlines()
    assert lines and re.match(first, lines[0]), written[stream]
    if usage:
        assert len(lines) > 1 and lines[1].startswith(USAGE), written[stream]
    else:
        assert stream == "stdout" or len(lines) == 1, written[stream]
