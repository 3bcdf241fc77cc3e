# SPDX-License-Identifier: MIT
"""Hostile scene files: the real program must start, draw with every model setting and quit.

Each kind of bad file replaces all seven scene files at once in one run, and each file in turn in
a Latin square of runs (run i gives file j the kind (i + j) mod K), so every file meets every kind
without 7 x K runs. In every run the menus switch on all that touches the models (crease angles,
weighting, normal and edge display, texturing), then ESC must end the program with status 0 and
no sanitizer report.
"""

import os

import pytest

from badScene import (bad_attribute_indices, bad_indices, degenerate_mixture, device, directory,
                      empty, fifo, garbage, huge_line, make, odd_numbers, unreadable)
from xsession import SCENE_FILES

KINDS = [empty, garbage, huge_line, bad_indices, bad_attribute_indices, odd_numbers, directory,
         fifo, degenerate_mixture, device]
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
            make(workdir, name, kind)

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
