"""Messages about bad scene files: one stderr line per problem file, in loading order, while the
standard output keeps exactly its missing-file message and has it written before the window
opens (not only at exit)."""

import os
import random

TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"


def random_bytes(size, seed):
    # No "f", so that no line can turn into a face; short enough that no line is cut.
    rng = random.Random(seed)
    return bytes(b for b in (rng.randrange(256) for _ in range(size)) if b != ord("f"))


def line_count(data):
    return data.count(b"\n") + (0 if data.endswith(b"\n") or not data else 1)


GARBAGE = random_bytes(900, 12)

# (file, how it is made bad, its stderr line after "skyvarn: PATH: ", its stdout text). One run
# replaces all seven, so the lines must come in the models' loading order.
CASES = [
    ("hcar.obj", "missing", "cannot be opened: No such file or directory", True),
    ("buildings.obj", b"this is not\na mesh at all\n", "2 lines read but no triangles", False),
    ("ground.obj", GARBAGE, "%d lines read but no triangles" % line_count(GARBAGE), False),
    ("roads.obj", "directory", "is a directory", False),
    ("sky.obj", "loop", "cannot be opened: Too many levels of symbolic links", True),
    ("concar.obj", (TRIANGLE + "f 1 2 9\nf 4 5 6 7\n").encode(),
     "3 triangles skipped for vertex indices out of range", False),
    ("saucer.obj", (TRIANGLE + "# " + "x" * 2000 + "\nv 1 1 1\n" + "#" * 1024 + "\n").encode(),
     "2 lines longer than 1023 characters cut", False),
]


def make_bad(folder, name, kind):
    path = os.path.join(folder, name)
    if os.path.lexists(path):
        os.remove(path)
    if kind == "missing":
        return
    if kind == "directory":
        os.mkdir(path)
    elif kind == "loop":
        os.symlink(name, path)
    else:
        with open(path, "wb") as f:
            f.write(kind)


def prepare_all(folder):
    for name, kind, _, _ in CASES:
        make_bad(folder, name, kind)


def expected(prefix):
    stdout = "".join('Error opening file "%s%s"' % (prefix, name)
                     for name, _, _, opened in CASES if opened)
    stderr = ["skyvarn: %s%s: %s" % (prefix, name, text) for name, _, text, _ in CASES]
    return stdout, stderr


def skyvarn_lines(text):
    return [line for line in text.splitlines() if line.startswith("skyvarn")]


def test_each_bad_file_gets_its_line_and_stdout_keeps_its_bytes(start):
    program = start(prepare=prepare_all)
    stdout, stderr = expected("")
    assert program.stdout() == stdout  # written at once, while the program runs
    assert program.escape() == 0
    assert program.stdout() == stdout
    assert skyvarn_lines(program.stderr()) == stderr
    assert not program.sanitizer_reports(), program.stderr()


def test_messages_name_the_path_tried_in_the_scene_folder(start, tmp_path):
    scene = tmp_path / "scene"
    scene.mkdir()
    prepare_all(str(scene))
    program = start(args=["--scene", str(scene)], assets=False)
    stdout, stderr = expected(str(scene) + "/")
    assert program.escape() == 0
    assert program.stdout() == stdout
    assert skyvarn_lines(program.stderr()) == stderr

