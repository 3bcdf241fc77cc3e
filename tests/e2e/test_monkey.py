"""Monkey test: a seeded random stream of real key presses, releases, menu choices and window
resizes, then ESC; the program must exit 0 with no sanitizer report.

The seed is printed; replay a failure with SKYVARN_MONKEY_SEED=<seed>.
"""

import os
import random
import time

from skyvarnDriver import MAIN_MENU, SUB_MENUS, Session, parse_args, sanitizer_report

KEYS = ["Left", "Right", "Up", "Down", "a", "s", "q", "w", "A", "S", "Q", "W", "F1"]
KEY_EVENTS = 400
MENU_CHOICES = 45
RESIZES = 5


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


def main():
    args = parse_args()
    seed = int(os.environ.get("SKYVARN_MONKEY_SEED", random.SystemRandom().randrange(1 << 30)))
    print("monkey seed", seed, flush=True)
    rng = random.Random(seed)
    actions = plan(rng)
    held = set()
    with Session(args.binary, args.assets) as s:
        s.move_pointer_into_window()
        for action in actions:
            if not s.alive():
                break
            if action[0] == "key":
                key = rng.choice(KEYS)
                if key in held:
                    s.keyup(key)
                    held.discard(key)
                else:
                    s.keydown(key)
                    held.add(key)
                time.sleep(rng.choice([0, 0.005, 0.02, 0.1]))
            elif action[0] == "menu":
                for key in sorted(held):  # keys pressed over an open menu are lost anyway
                    s.keyup(key)
                held.clear()
                s.menu(*action[1])
            else:
                s.resize(rng.randrange(200, 1200), rng.randrange(200, 1000))
                time.sleep(0.1)
        for key in sorted(held):
            s.keyup(key)
        s.resize(800, 800)
        alive = s.alive()
        status = s.escape(60) if alive else s.process.returncode
        reports = sanitizer_report(s.stderr())
    ok = alive and status == 0 and not reports
    if not ok:
        print("FAIL seed %d: alive=%s status=%r" % (seed, alive, status))
        for report in reports:
            print(report)
    print("%d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    raise SystemExit(0 if ok else 1)


if __name__ == "__main__":
    main()
