# SPDX-License-Identifier: MIT
"""Monkey test: a seeded random stream of real key presses, releases, menu choices and window
resizes, then ESC; the program must exit 0 with no sanitizer report.

The test command runs the fixed SEEDS. By hand, SKYVARN_MONKEY_SEED=<n> runs seed n instead and
SKYVARN_MONKEY_SEED=random a new random one; the seed is printed (pytest -s shows it) and names
the test case (pytest -v).
"""

import os
import random

import pytest

from xsession import MAIN_MENU, SUB_MENUS

KEYS = ["Left", "Right", "Up", "Down", "a", "s", "q", "w", "A", "S", "Q", "W", "F1"]
KEY_EVENTS = 400
MENU_CHOICES = 45
RESIZES = 5
SEEDS = [20261221, 7, 1234567]


def seeds():
    chosen = os.environ.get("SKYVARN_MONKEY_SEED")
    if not chosen:
        return SEEDS
    if chosen == "random":
        return [random.SystemRandom().randrange(1 << 30)]
    return [int(chosen)]


def every_menu_choice():
    choices = [(label,) for label in MAIN_MENU if label not in SUB_MENUS and label != "Quit"]
    for label, entries in SUB_MENUS.items():
        choices += [(label, entry) for entry in entries]
    return choices


def plan(rng):
    """The whole sequence of actions, decided before the program starts."""
    menus = every_menu_choice()
    rng.shuffle(menus)  # every entry at least once
    while len(menus) < MENU_CHOICES:
        menus.append(rng.choice(every_menu_choice()))
    actions = [("key",)] * KEY_EVENTS + [("menu", m) for m in menus] + [("resize",)] * RESIZES
    rng.shuffle(actions)
    return actions


@pytest.mark.parametrize("seed", seeds(), ids=lambda seed: "seed%d" % seed)
def test_monkey(start, seed):
    print("monkey seed", seed, flush=True)
    rng = random.Random(seed)
    actions = plan(rng)
    held = set()
    p = start()
    p.pointer_into_window()
    for action in actions:
        assert p.alive(), "seed %d: died, stderr: %s" % (seed, p.stderr()[-3000:])
        if action[0] == "key":
            key = rng.choice(KEYS)
            if key in held:
                p.key_up(key)
                held.discard(key)
            else:
                p.key_down(key)
                held.add(key)
            frames = rng.choice([0, 0, 1, 3])
            if frames:
                p.wait_frames(frames)
        elif action[0] == "menu":
            for key in sorted(held):  # keys pressed over an open menu are lost anyway
                p.key_up(key)
            held.clear()
            p.menu(*action[1])
        else:
            p.resize(rng.randrange(200, 1200), rng.randrange(200, 1000))
    for key in sorted(held):
        p.key_up(key)
    p.resize(800, 800)
    assert p.escape() == 0, "seed %d: exit status" % seed
    assert not p.sanitizer_reports(), "seed %d:\n%s" % (seed, "\n".join(p.sanitizer_reports()))
