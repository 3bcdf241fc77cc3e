# SPDX-License-Identifier: MIT
"""Driving, orbiting, zooming and turning the lights in the real program with real held keys.

The scene's own motion (the other car and the saucer) changes a few pixels between any two
pictures, so every check compares the change a held key makes with the change the same number of
frames makes without it.
"""

import glob
import os

import pytest

HOLD_FRAMES = 30
# Turning is 2 degrees a frame: a short hold does not go full circle.
TURN_FRAMES = 15


@pytest.fixture
def scene_program(skyvarn, start):
    if not skyvarn.assets or not glob.glob(os.path.join(skyvarn.assets, "*.obj")):
        pytest.skip("no scene files in %s: without them the picture is black but for the "
                    "overlay, so moving the view changes nothing to see" % skyvarn.assets)
    p = start()
    yield p
    assert p.alive(), "exited while navigating"
    assert p.escape() == 0
    assert not p.sanitizer_reports(), p.stderr()


def change_by_key(p, key, frames):
    """Pixels changed by frames without keys, and by a hold of key for as many frames after it."""
    before = p.screenshot()
    p.wait_frames(frames)
    idle = p.screenshot()
    p.hold(key, frames)
    p.wait_frames(2)
    held = p.screenshot()
    return idle.differs_from(before), held.differs_from(idle), held.width * held.height


CASES = [
    # (menu choices first, key, frames held, what the key does)
    ([("View", "First Person"), ("Navigation", "Player")], "Up", HOLD_FRAMES,
     "driving forward in First Person"),
    ([], "Left", TURN_FRAMES, "orbiting the camera"),
    ([], "a", HOLD_FRAMES, "zooming in"),
    ([], "Down", HOLD_FRAMES, "lowering the camera"),
    ([("Navigation", "Light")], "Right", TURN_FRAMES, "turning the lights"),
]


@pytest.mark.parametrize("choices, key, frames, what", CASES, ids=[c[3] for c in CASES])
def test_a_held_key_moves_the_view(scene_program, choices, key, frames, what):
    for choice in choices:
        scene_program.menu(*choice)
    scene_program.pointer_into_window()
    scene_program.wait_frames(10)
    idle, held, total = change_by_key(scene_program, key, frames)
    # Moving the view changes a large part of the picture; the scene's own motion does not.
    assert held > total // 50, "%s changed only %d of %d pixels" % (what, held, total)
    assert held > 3 * idle, "%s changed %d pixels, waiting alone %d" % (what, held, idle)
