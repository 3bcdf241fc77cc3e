"""Hostile scene files: the real program must start, draw with every model setting and quit.

Each kind of bad file replaces all seven scene files at once in one run, and each file in turn in
a Latin square of runs (run i gives file j the kind (i + j) mod K), so every file meets every kind
without 7 x K runs. In every run the menus switch on all that touches the models (crease angles,
weighting, normal and edge display, texturing), then ESC must end the program with status 0 and
no sanitizer report.
"""

import os
import random

import pytest

from xsession import SCENE_FILES

TRIANGLE = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0.5\n"


def write(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def empty(path):
    write(path, "")


def garbage(path):
    rng = random.Random(path.rsplit("/", 1)[-1])
    write(path, bytes(rng.randrange(256) for _ in range(65536)))


def huge_line(path):
    # A face line of several megabytes, then a vertex line with a huge number.
    write(path, TRIANGLE + "f " + " ".join(str(i % 5) for i in range(2_000_000)) + "\n" +
          "v " + "9" * 1_000_000 + " 1 2\nf 1 2 3\n")


def bad_indices(path):
    write(path, TRIANGLE + "\n".join([
        "f 0 1 2", "f -1 -2 -3", "f -100 1 2", "f 1 2 5", "f 1 2 999999999",
        "f 2147483647 1 2", "f 2147483648 1 2", "f -2147483648 1 2", "f -2147483649 1 2",
        "f 0x7fffffff 1 2", "f 0777 1 2", "f 1 2", "f 1", "f", "f / // ///", "f 1/2/3/4/5 2 3",
        "f 1 2 3 4 5 6 7 8 9 10 11", "f a b c", "f 1 1 1", "f 3 2 1",
    ]) + "\nv 5 5 5\nf 5 1 2\n")


def bad_attribute_indices(path):
    write(path, TRIANGLE + "vt 0 0\nvn 0 0 1\n" + "\n".join([
        "f 1/99999/99999 2/99999/99999 3/99999/99999",
        "f 1/-5/-5 2/-6/-7 3/-100/-100",
        "f 1/2147483647/2147483647 2/1/1 3/1/1",
        "f 1/0x7fffffff/1 2/1/0x7fffffff 3/1/1 4/2/2",
        "f 1//9 2//9 3//9", "f 1/9 2/9 3/9",
    ]) + "\n")


def odd_numbers(path):
    write(path, "\n".join([
        "v 1e40 -1e40 0", "v nan 1 2", "v -inf inf 0", "v 0x1p3 -0x1.8p1 1e-50",
        "v -0 +5 .5", "v 1e 2e+ 3e-", "vt inf nan", "vt 1e40 -1e40", "vn nan 0 0",
        "vn 1e40 1e40 1e40", "vp 1 2", "v", "vt", "vn",
        "f 1 2 3", "f 4 5 6", "f 1/1/1 2/2/2 3/3/3", "f 7 8 9 10", "f 1 2 3 4 5 6 7 8 9 10",
    ]) + "\n")


def directory(path):
    os.mkdir(path)


def unreadable(path):
    write(path, TRIANGLE + "f 1 2 3\n")
    os.chmod(path, 0)


def fifo(path):
    os.mkfifo(path)


def degenerate_mixture(path):
    write(path, "v 0 0 0\r\nv\t1\t0\t0\r\nv 2 0 0\r\nv 0 0 0\r\n" +
          "f 1 1 1\r\nf 1 2 3\r\nf\t1\t4\t2\r\nf 1.2.3\r\n" * 50)


KINDS = [empty, garbage, huge_line, bad_indices, bad_attribute_indices, odd_numbers, directory,
         fifo, degenerate_mixture]
if os.geteuid() != 0:
    KINDS.append(unreadable)  # root reads any file, so the case says nothing there

MODEL_SETTINGS = [
    ("Crease Angle", "15 degrees"), ("Normals", "Per-Vertex Weighted Normals"),
    ("Crease Angle", "25 degrees"), ("Normal Vizualization", "ON"), ("Edges", "ON"),
    ("Normals", "Per-Vertex Normals"), ("Crease Angle", "35 degrees"), ("Texturing", "On"),
    ("Texture", "Replace"), ("Minification", "Smooth"), ("Magnification", "Smooth"),
]

CASES = [{name: kind for name in SCENE_FILES} for kind in KINDS]
CASES += [{name: KINDS[(i + j) % len(KINDS)] for j, name in enumerate(SCENE_FILES)}
          for i in range(len(KINDS))]
CASE_IDS = ["all-" + kind.__name__ for kind in KINDS] + \
    ["mixed-%d" % i for i in range(len(KINDS))]


@pytest.mark.parametrize("kinds_by_file", CASES, ids=CASE_IDS)
def test_hostile_scene_files(start, kinds_by_file):
    def prepare(workdir):
        for name, kind in kinds_by_file.items():
            target = os.path.join(workdir, name)
            if os.path.lexists(target):
                os.remove(target)
            kind(target)

    p = start(prepare=prepare)
    for entry in MODEL_SETTINGS:
        p.menu(*entry)
    p.wait_frames(10)
    assert p.alive(), "died, stderr: %s" % p.stderr()[-2000:]
    assert p.escape() == 0
    assert not p.sanitizer_reports(), "\n".join(p.sanitizer_reports())[:3000]
    for name, kind in kinds_by_file.items():
        if kind in (directory, unreadable):
            continue  # whether opening a directory fails is the library's business
        assert 'Error opening file "%s"' % name not in p.stdout()
