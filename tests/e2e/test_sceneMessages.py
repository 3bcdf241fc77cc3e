# SPDX-License-Identifier: MIT
"""Messages about bad scene files: stderr lines for each problem file, in loading order, each
naming the first line it concerns, while the standard output keeps exactly its missing-file lines
and has them written before the window opens (not only at exit)."""

import pytest

from badScene import (TRIANGLE, SlowWriter, device, directory, empty, line_count, make,
                      random_bytes, symlink_loop, text)
from xsession import SCENE_FILES

# No "f", so that no line can turn into a face; short enough that no line is cut.
GARBAGE = random_bytes(900, 12, leave_out=b"f")
SLOW = TRIANGLE + "f 1 2 3\n" * 3000 + "f 1 2 9\n"

NO_SUCH_FILE = "cannot be opened: No such file or directory"
BEYOND = "a vertex index beyond the vertices defined before its line"
COMMENT = "a '#' comment after the face corners is read as more corners"
POINT = "a '.' inside a face reference splits it in two"

# (how a file is made bad, its stderr lines after "skyvarn: PATH", whether stdout names it). One
# run takes seven of them, one per scene file, so the lines must come in the models' loading order.
CASES = [
    (None, [": " + NO_SUCH_FILE], True),
    (text(b"this is not\na mesh at all\n"), [": 2 lines read but no triangles"], False),
    (text(GARBAGE), [": %d lines read but no triangles" % line_count(GARBAGE)], False),
    (directory, [": is a directory"], False),
    (symlink_loop, [": cannot be opened: Too many levels of symbolic links"], True),
    (text(TRIANGLE + "f 1 2 3\nf 1 2 9\nf 4 5 6 7\n"),
     [":6: %s (2 lines, 3 triangles left out)" % BEYOND], False),
    (text(TRIANGLE + "f 1 2 3\n# " + "x" * 2000 + "\nv 1 1 1\n" + "#" * 1024 + "\n"),
     [":6: 2 lines longer than 1023 characters cut"], False),
    (empty, [": 0 lines read but no triangles"], False),
    (text("v 1 2 3"), [": 1 line read but no triangles"], False),
    (device, [": is a character device, not read"], False),
    (text(TRIANGLE + "f 1/1/1 2/2/1 3/3/1 4/4/1  # quad\n" * 6),
     [":5: %s (6 lines, 12 triangles left out)" % COMMENT], False),
    (text(TRIANGLE + "f 1.0 2.0 3.0\nv nan 0 0\nf 1 2 3 x\nv 0 inf 0\n"),
     [":5: %s (1 line, 4 triangles left out)" % POINT,
      ":6: 2 vertices with a coordinate that is not a finite number (nan, inf or too large)",
      ":7: a vertex reference that is 0 or not a whole number (1 line, 1 triangle left out)"],
     False),
    (SlowWriter(SLOW), [":%d: %s (1 line, 1 triangle left out)" % (line_count(SLOW.encode()),
                                                                   BEYOND)], False),
    (text(TRIANGLE + "f 1 2 3\n"), [], False),
]
RUNS = [dict(zip(SCENE_FILES, CASES[at:at + len(SCENE_FILES)]))
        for at in range(0, len(CASES), len(SCENE_FILES))]


def prepare_run(run):
    def prepare(folder):
        for name, (maker, _, _) in run.items():
            make(folder, name, maker)
    return prepare


def expected(run, prefix):
    stdout = "".join('Error opening file "%s%s"\n' % (prefix, name)
                     for name, (_, _, opened) in run.items() if opened)
    stderr = ["skyvarn: %s%s%s" % (prefix, name, line)
              for name, (_, lines, _) in run.items() for line in lines]
    return stdout, stderr


def skyvarn_lines(text):
    return [line for line in text.splitlines() if line.startswith("skyvarn")]


def stop_writers(run):
    for maker, _, _ in run.values():
        if isinstance(maker, SlowWriter):
            maker.stop()


@pytest.mark.parametrize("run", RUNS, ids=["run-%d" % k for k in range(len(RUNS))])
def test_each_bad_file_gets_its_lines_and_stdout_keeps_its_bytes(start, run):
    program = start(prepare=prepare_run(run))
    stdout, stderr = expected(run, "")
    assert program.stdout() == stdout  # written at once, while the program runs
    assert program.escape() == 0
    stop_writers(run)
    assert program.stdout() == stdout
    assert skyvarn_lines(program.stderr()) == stderr
    assert not program.sanitizer_reports(), program.stderr()


def test_messages_name_the_path_tried_in_the_scene_folder(start, tmp_path):
    run = RUNS[0]
    scene = tmp_path / "scene"
    scene.mkdir()
    prepare_run(run)(str(scene))
    program = start(args=["--scene", str(scene)], assets=False)
    stdout, stderr = expected(run, str(scene) + "/")
    assert program.escape() == 0
    assert program.stdout() == stdout
    assert skyvarn_lines(program.stderr()) == stderr
