"""Driving, orbiting, zooming and turning the lights in the real program with real held keys.

The scene's own motion (the other car and the saucer) changes a few pixels between any two
pictures, so every check compares the change a held key makes with the change the same wait
makes without it.
"""

import glob
import os
import time

from skyvarnDriver import Session, run_checks, sanitizer_report

SETTLE_SECONDS = 1.0
HOLD_SECONDS = 0.6
# Turning is 2 degrees a frame: a short hold keeps a fast machine from going full circle.
TURN_SECONDS = 0.3


def scene_present(args):
    return bool(glob.glob(os.path.join(args.assets, "*.obj")))


def skip(name):
    print("SKIP picture check of", name, "- no scene files in assets/ (the picture is black "
          "but for the overlay); only the run and ESC are checked", flush=True)


def change_by_key(session, key, seconds=HOLD_SECONDS):
    """Pixels changed by a wait without keys, and by an equally long hold of key after it."""
    before = session.screenshot_rgb()
    time.sleep(seconds)
    idle = session.screenshot_rgb()
    session.hold(key, seconds)
    time.sleep(0.2)
    held = session.screenshot_rgb()
    return idle.differs_from(before), held.differs_from(idle), held.width * held.height


def assert_key_moves_view(session, key, what, seconds=HOLD_SECONDS):
    idle, held, total = change_by_key(session, key, seconds)
    # Moving the view changes a large part of the picture; the scene's own motion does not.
    assert held > total // 50, "%s changed only %d of %d pixels" % (what, held, total)
    assert held > 3 * idle, "%s changed %d pixels, waiting alone %d" % (what, held, idle)


def finish(session):
    assert session.alive(), "exited while navigating"
    status = session.escape()
    assert status == 0, "exit status %r" % status
    assert not sanitizer_report(session.stderr()), session.stderr()


def driving_up_in_first_person_changes_the_view(args):
    with Session(args.binary, args.assets) as s:
        s.menu("View", "First Person")
        s.menu("Navigation", "Player")
        s.move_pointer_into_window()
        time.sleep(SETTLE_SECONDS)
        if scene_present(args):
            assert_key_moves_view(s, "Up", "driving forward in First Person")
        else:
            s.hold("Up", HOLD_SECONDS)
            skip("driving_up_in_first_person_changes_the_view")
        finish(s)


def orbiting_and_zooming_change_the_overview(args):
    with Session(args.binary, args.assets) as s:
        s.move_pointer_into_window()
        time.sleep(SETTLE_SECONDS)
        if scene_present(args):
            assert_key_moves_view(s, "Left", "orbiting the camera", TURN_SECONDS)
            assert_key_moves_view(s, "a", "zooming in")
            assert_key_moves_view(s, "Down", "lowering the camera")
        else:
            for key in ("Left", "a", "Down"):
                s.hold(key, HOLD_SECONDS)
            skip("orbiting_and_zooming_change_the_overview")
        finish(s)


def turning_the_lights_changes_the_shading(args):
    with Session(args.binary, args.assets) as s:
        s.menu("Navigation", "Light")
        s.move_pointer_into_window()
        time.sleep(SETTLE_SECONDS)
        if scene_present(args):
            assert_key_moves_view(s, "Right", "turning the lights", TURN_SECONDS)
        else:
            s.hold("Right", HOLD_SECONDS)
            skip("turning_the_lights_changes_the_shading")
        finish(s)


if __name__ == "__main__":
    run_checks([driving_up_in_first_person_changes_the_view,
                orbiting_and_zooming_change_the_overview,
                turning_the_lights_changes_the_shading])
