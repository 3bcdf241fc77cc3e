# SPDX-License-Identifier: MIT
"""The time trial in the real program, driven with real key presses and read from the screen.

The drive runs without scene files, so the race markers are the only 3D drawing on the black
background and the test can see them. The instructions page is checked with the full scene.
"""

from xsession import wait_until

# Window pixels (rows from the top) around the race time, whose text starts at (400, 16) of the
# overlay's 800 by 800 space.
TIME_BOX = (396, 764, 520, 792)
# Seen from the overview camera at (0, 80, 150), the start arrow at z 20..28 lies around row 445,
# below everything else drawn: the boxes and the finish arrow at z -45..-50 lie near row 327.
START_ARROW_BOX = (0, 390, 800, 700)
# The player moves 0.2 units a frame and both boxes are 5 units deep or wide: a press of this
# many frames (give or take the frame in flight at each end) cannot jump over one.
PULSE_FRAMES = 8


def time_is_frozen(p):
    first = p.screenshot()
    p.wait_frames(5)
    second = p.screenshot()
    return first.lit_count(TIME_BOX) > 0 and first.region(TIME_BOX) == second.region(TIME_BOX)


def test_full_race_stops_the_time_at_the_finish(start):
    p = start(assets=False)
    p.wait_frames(5)
    assert p.screenshot().lit_count(TIME_BOX) == 0, "a time before any race"
    p.menu("Start Race")
    first = p.screenshot().region(TIME_BOX)
    wait_until(lambda: p.screenshot().region(TIME_BOX) != first, what="the race time to count")

    # Up, watched from the overview, until the start arrow goes: the first checkpoint is passed.
    p.menu("View", "Overview")
    p.menu("Navigation", "Player")
    assert p.screenshot().lit_count(START_ARROW_BOX) > 20, "no start arrow"
    for _ in range(200):
        p.hold("Up", PULSE_FRAMES)
        p.wait_frames(2)
        if p.screenshot().lit_count(START_ARROW_BOX) == 0:
            break
    else:
        raise AssertionError("the first checkpoint was never passed")

    # Now within the checkpoint's z range, which is the finish's too, and still facing -z:
    # W strafes towards +x, into the finish box.
    for _ in range(300):
        p.hold("w", PULSE_FRAMES)
        if time_is_frozen(p):
            break
    else:
        raise AssertionError("the time never stopped")
    frozen = p.screenshot()
    p.wait_frames(20)
    later = p.screenshot()
    assert later.lit_count(TIME_BOX) == 0 or later.region(TIME_BOX) == frozen.region(TIME_BOX), \
        "the time moved after the finish"

    # The finish display lasts 1000 frames; then the time is gone.
    p.wait_frames(1000)
    p.wait_frames(2)
    assert p.screenshot().lit_count(TIME_BOX) == 0, "the time stays after the finish display"
    assert p.escape() == 0
    assert not p.sanitizer_reports(), p.stderr()


def test_instructions_page_is_white_text_on_black(program):
    # The page takes the last drawn model's texture and glow; without both it is plain.
    program.menu("Materials", "Diffuse")
    program.menu("Texturing", "Off")
    program.menu("Show/Hide Instructions")
    page = program.screenshot()
    # The first line, 39 characters of 8 pixels from x = 15, baseline 25 rows from the top.
    first_line = page.region((15, 12, 15 + 39 * 8, 28))
    white = sum(1 for i in range(0, len(first_line), 3) if min(first_line[i:i + 3]) > 200)
    assert white > 200, "only %d white pixels in the first line" % white
    blank = (200, 480, 780, 780)  # below the last line, inside the backdrop
    assert page.lit_count(blank) == 0, "the backdrop is not black"

    program.menu("Show/Hide Instructions")
    assert program.screenshot().lit_count(blank) > 1000, "the scene did not come back"
    assert program.escape() == 0
    assert not program.sanitizer_reports(), program.stderr()
