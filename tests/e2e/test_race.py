"""The time trial in the real program, driven with real key presses and read from the screen.

The drive runs without scene files, so the race markers are the only 3D drawing on the black
background and the test can see them. The instructions page is checked with the full scene.
"""

import time

from skyvarnDriver import Session, run_checks, sanitizer_report

# Window pixels (rows from the top) around the race time, whose text starts at (400, 16) of the
# overlay's 800 by 800 space.
TIME_BOX = (396, 764, 520, 792)
# Seen from the overview camera at (0, 80, 150), the start arrow at z 20..28 lies around row 445,
# below everything else drawn: the boxes and the finish arrow at z -45..-50 lie near row 327.
START_ARROW_BOX = (0, 390, 800, 700)

LIT = bytes(0 if value <= 40 else 1 for value in range(256))


def region(picture, box):
    x0, y0, x1, y1 = box
    rows = []
    for y in range(y0, y1):
        start = (y * picture.width + x0) * 3
        rows.append(picture.data[start:start + (x1 - x0) * 3])
    return b"".join(rows)


def lit_count(picture, box):
    return region(picture, box).translate(LIT).count(1)


def press(session, key, seconds):
    """Holds a key for a short time: one xdotool run, so the hold is not stretched by start-up."""
    session.x.run("xdotool", "keydown", key, "sleep", "%.3f" % seconds, "keyup", key)


def time_is_frozen(session):
    first = session.screenshot_rgb()
    time.sleep(0.1)
    second = session.screenshot_rgb()
    shown = lit_count(first, TIME_BOX) > 0
    return shown and region(first, TIME_BOX) == region(second, TIME_BOX)


def drive_through_first_checkpoint(session, pulse):
    """Up in short pulses, watched from the overview, until the start arrow goes: the first
    checkpoint is passed. Returns the number of pulses."""
    session.menu("View", "Overview")
    session.menu("Navigation", "Player")
    assert lit_count(session.screenshot_rgb(), START_ARROW_BOX) > 20, "no start arrow"
    for pulses in range(1, 500):
        press(session, "Up", pulse)
        if lit_count(session.screenshot_rgb(), START_ARROW_BOX) == 0:
            return pulses
    raise AssertionError("the first checkpoint was never passed")


def full_race_stops_the_time_at_the_finish(args):
    with Session(args.binary, None) as s:
        time.sleep(0.5)
        assert lit_count(s.screenshot_rgb(), TIME_BOX) == 0, "a time before any race"
        # The checkpoint is 75 units ahead and 5 deep; a pulse must stay well under that depth,
        # so the pulse shrinks until the drive takes at least 20 of them.
        pulse = 0.04
        for attempt in range(4):
            s.menu("Start Race")
            first = s.screenshot_rgb()
            time.sleep(0.3)
            assert region(first, TIME_BOX) != region(s.screenshot_rgb(), TIME_BOX), \
                "the race time does not count"
            pulses = drive_through_first_checkpoint(s, pulse)
            if pulses >= 20:
                break
            pulse *= pulses / 30.0
        else:
            raise AssertionError("could not drive in short enough steps")
        print("first checkpoint after %d pulses of %.3f s" % (pulses, pulse), flush=True)

        # Now within the checkpoint's z range, which is the finish's too, and still facing -z:
        # W strafes towards +x, into the finish box.
        for chunk in range(300):
            press(s, "w", 2 * pulse)
            if time_is_frozen(s):
                break
        else:
            raise AssertionError("the time never stopped")
        frozen = region(s.screenshot_rgb(), TIME_BOX)
        time.sleep(0.2)
        later = s.screenshot_rgb()
        assert lit_count(later, TIME_BOX) == 0 or region(later, TIME_BOX) == frozen, \
            "the time moved after the finish"

        # The finish display lasts 1000 frames; then the time is gone.
        deadline = time.monotonic() + 60
        while lit_count(s.screenshot_rgb(), TIME_BOX) > 0:
            assert time.monotonic() < deadline, "the time stays after the finish display"
            time.sleep(0.2)
        assert s.escape() == 0
        assert not sanitizer_report(s.stderr()), s.stderr()


def instructions_page_is_white_text_on_black(args):
    with Session(args.binary, args.assets) as s:
        # The page takes the last drawn model's texture and glow; without both it is plain.
        s.menu("Materials", "Diffuse")
        s.menu("Texturing", "Off")
        s.menu("Show/Hide Instructions")
        time.sleep(0.3)
        page = s.screenshot_rgb()
        # The first line, 39 characters of 8 pixels from x = 15, baseline 25 rows from the top.
        first_line = region(page, (15, 12, 15 + 39 * 8, 28))
        white = sum(1 for i in range(0, len(first_line), 3) if min(first_line[i:i + 3]) > 200)
        assert white > 200, "only %d white pixels in the first line" % white
        blank = (200, 480, 780, 780)  # below the last line, inside the backdrop
        assert lit_count(page, blank) == 0, "the backdrop is not black"

        s.menu("Show/Hide Instructions")
        time.sleep(0.3)
        assert lit_count(s.screenshot_rgb(), blank) > 1000, "the scene did not come back"
        assert s.escape() == 0
        assert not sanitizer_report(s.stderr()), s.stderr()


if __name__ == "__main__":
    run_checks([full_race_stops_the_time_at_the_finish,
                instructions_page_is_white_text_on_black])
