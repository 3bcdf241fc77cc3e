"""The command line: each argument list with its exit status, the stream it writes and the first
words there. Lists that end at once run with no X display at all, so they cannot open a window;
the others run under Xvfb until ESC."""

import os
import re
import subprocess

import pytest

MISSING = "/nonexistent/skyvarn-scene"
USAGE = "Usage: skyvarn "

# (arguments, window, exit status, stream written, its first line as a pattern, usage follows).
# "ASSETS" stands for the shipped scene folder.
CASES = [
    (["--help"], False, 0, "stdout", re.escape(USAGE), False),
    (["--version"], False, 0, "stdout", r"skyvarn \d+\.\d+\.\d+$", False),
    (["-geometry", "300x200+5+5", "--version"], False, 0, "stdout", r"skyvarn \d", False),
    (["--bogus"], False, 2, "stderr", re.escape("skyvarn: unknown option '--bogus'") + "$", True),
    (["model.obj"], False, 2, "stderr",
     re.escape("skyvarn: unexpected argument 'model.obj'") + "$", True),
    (["--scene"], False, 2, "stderr",
     re.escape("skyvarn: option '--scene' needs a folder") + "$", True),
    (["-geometry"], False, 2, "stderr",
     re.escape("skyvarn: option '-geometry' needs a value") + "$", True),
    (["--scene", MISSING], False, 2, "stderr",
     re.escape("skyvarn: %s: No such file or directory" % MISSING) + "$", False),
    (["--scene", "ASSETS"], True, 0, None, None, False),
    (["-geometry", "640x480+20+30"], True, 0, None, None, False),
]


def case_id(case):
    return " ".join(case[0]) or "none"


@pytest.mark.parametrize("args, window, status, stream, first, usage", CASES,
                         ids=[case_id(c) for c in CASES])
def test_command_line(skyvarn, start, args, window, status, stream, first, usage):
    args = [skyvarn.assets if a == "ASSETS" else a for a in args]
    if not window:
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        result = subprocess.run([skyvarn.binary] + args, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                timeout=60)
        assert result.returncode == status, result.stderr
        written = {"stdout": result.stdout, "stderr": result.stderr}
        other = "stderr" if stream == "stdout" else "stdout"
        assert written[other] == "", written[other]
        lines = written[stream].splitlines()
        assert lines and re.match(first, lines[0]), written[stream]
        assert (len(lines) > 1 and lines[1].startswith(USAGE)) == usage, written[stream]
        if not usage and stream == "stderr":
            assert len(lines) == 1, written[stream]
        return
    # With --scene the program runs in an empty folder; otherwise beside the shipped scene.
    program = start(args=args, assets="--scene" not in args)
    if "-geometry" in args:
        assert program.geometry() == (20, 30, 640, 480)
    assert program.escape() == status
    assert program.stdout() == ""
    assert not program.sanitizer_reports(), program.stderr()
