# SPDX-License-Identifier: MIT
"""Every overlay text readable in every view and at every window size, measured on the real
program's window with the legibility check, reached through real menu choices and resizes."""

import os
import re
import subprocess

import pytest

import legibility
import records
import xsession

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
# Rows of the instructions page in the 800 pixel layout, top to bottom.
PAGE_ROWS = [775, 760, 745, 730, 715, 700, 685, 670, 655, 640, 625, 610, 595, 580, 565,
             535, 520, 505, 490, 460, 445, 430, 415, 400, 370]
LONGEST_LINE = 100           # characters, more than any text of the overlay
RACE_TIME_TOP = 28           # the race time's cells and ring end below this row
RACE_ROW = 15                # the record's best time is drawn this far above the race time
ORANGE = (255, 153, 38)      # a gap behind the best run
# A record of the shipped scene, so that its best time shows above the race time, and above it
# the gap to its run. Its run of three frames at the start is over, ghost and all, before a
# picture is taken; as the car waits at the start too, the gap is the race time, behind.
RECORD = records.Record(0, [records.Run(41230, 18004, 1798746420,
                                        [(-40.0, 2.0, 30.0, 180.0)] * 3, [20, 40, 41230])])
BEST_TEXT = "Best: 41.23"
GAP = re.compile(r"\+\d+\.\d\d\d$")


def status_lines(side, racing):
    top = [("Nav: Object" if racing else "Nav: Camera", 0, 13),
           ("Cam: First Person" if racing else "Cam: Overview", 0, 26),
           ("Current Crease Angle: ", 0, 39), ("0.0", 180, 39),
           ("Weighted creasing: OFF", 0, 52)]
    return [(text, (x, side - below)) for text, x, below in top]


def page_lines(view, font, racing, recorded):
    """The page's lines that fit, read off the picture in white."""
    lines = []
    race_top = RACE_TIME_TOP + (2 * RACE_ROW if recorded else 0)
    for row in PAGE_ROWS:
        at = (15, view.side - (800 - row))
        bottom = at[1] + legibility.CELL_BOTTOM
        if bottom < 0 or (racing and bottom < race_top):
            continue
        lines.append((legibility.read_text(view, font, at, WHITE, LONGEST_LINE), at))
    return lines


def is_building(rgb):
    r, g, b = rgb
    return r > g > b and r - b > 60


def is_road(rgb):
    r, g, b = rgb
    return 60 < b < g < r < 200 and r - b < 60


def behind(view, font, texts, kind):
    """Pixels of a kind inside the texts' cells but neither glyph nor ring: what they are drawn over."""
    count = 0
    for text, at in texts:
        drawn = set()
        for glyphs in legibility.glyph_pixels(font, text, at):
            drawn |= {(x + dx, y + dy) for x, y in glyphs for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
        left, bottom, right, top = legibility.text_box(text, at)
        count += sum(1 for x in range(left, right) for y in range(bottom, top)
                     if (x, y) not in drawn and view.inside(x, y) and kind(view.rgb(x, y)))
    return count


VIEWS = {
    # name: (menu choices, window width and height; the viewport is the centred square)
    "start-up": ([], (800, 800)),
    "Diffuse": ([("Materials", "Diffuse")], (800, 800)),
    "Specular": ([("Materials", "Specular")], (800, 800)),
    "Design": ([("Materials", "Diffuse"), ("Materials", "Design")], (800, 800)),
    "Texturing Off": ([("Texturing", "Off")], (800, 800)),
    "Edges on": ([("Edges", "ON")], (800, 800)),
    "page Diffuse": ([("Materials", "Diffuse"), ("Show/Hide Instructions",)], (800, 800)),
    "page Specular": ([("Materials", "Specular"), ("Show/Hide Instructions",)], (800, 800)),
    "page Design": ([("Show/Hide Instructions",)], (800, 800)),
    "race page Diffuse": ([("Materials", "Diffuse"), ("Start Race",),
                           ("Show/Hide Instructions",)], (800, 800)),
    "race page Specular": ([("Materials", "Specular"), ("Start Race",),
                            ("Show/Hide Instructions",)], (800, 800)),
    "race page Design": ([("Start Race",), ("Show/Hide Instructions",)], (800, 800)),
    "race First Person": ([("Start Race",)], (800, 800)),  # buildings behind the status lines
    "race 500": ([("Start Race",)], (500, 500)),
    "race 300": ([("Start Race",)], (300, 300)),
    "start-up 500": ([], (500, 500)),
    "race page 300": ([("Start Race",), ("Show/Hide Instructions",)], (300, 300)),
    "race 700 by 500": ([("Start Race",)], (700, 500)),
    # Started in a folder without scene files: the notice under the status lines.
    "no scene files": ([], (800, 800)),
    "no scene files race 500": ([("Start Race",)], (500, 500)),
    # With a record of the scene, its best time above the race time.
    "record race": ([("Start Race",)], (800, 800)),
    "record race 200": ([("Start Race",)], (200, 200)),
    "record race page 300": ([("Start Race",), ("Show/Hide Instructions",)], (300, 300)),
    "record race 1200": ([("Start Race",)], (1200, 1200)),
}
NO_SCENE_NOTICE = (0, 65)  # the notice's raster position, from the top left


def notice_line(side, folder):
    """The notice as far as whole characters fit in the viewport, and where it is drawn."""
    notice = "No scene files in %s (see skyvarn --help)" % folder
    return notice[:side // legibility.GLYPH_ADVANCE].rstrip(), (NO_SCENE_NOTICE[0],
                                                                side - NO_SCENE_NOTICE[1])


def record_state(skyvarn, folder):
    """A state folder holding RECORD as the shipped scene's record."""
    if not skyvarn.record_name:
        pytest.fail("no recordName tool: give --record-name or SKYVARN_RECORD_NAME")
    name = subprocess.run([skyvarn.record_name, skyvarn.assets], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=True).stdout.split()[-1]
    os.makedirs(os.path.join(folder, "skyvarn"))
    record = records.Record(int(name.split(".")[0], 16), RECORD.runs)
    with open(os.path.join(folder, "skyvarn", name), "wb") as f:
        f.write(records.encode(record))
    return folder


@pytest.mark.parametrize("name", list(VIEWS))
def test_every_text_is_readable_and_no_two_lines_overlap(name, start, skyvarn, tmp_path, font):
    choices, (width, height) = VIEWS[name]
    side = min(width, height)
    recorded = name.startswith("record")
    env = {"XDG_STATE_HOME": record_state(skyvarn, str(tmp_path))} if recorded else None
    # The window stands at (100, 100), wholly on the screen.
    screen = "%dx%dx24" % (max(1280, width + 100), max(1024, height + 100))
    program = start(assets=not name.startswith("no scene files"), env=env, screen=screen)
    if (width, height) != (800, 800):
        program.resize(width, height)
        # The window has its new size before the program has drawn for it.
        first = status_lines(side, False)[0]
        xsession.wait_until(lambda: legibility.read_text(legibility.View(program.screenshot()),
                                                         font, first[1], BLACK, 20) == first[0],
                            what="the status lines of a %d pixel window" % side)
    for choice in choices:
        program.menu(*choice)
    racing = ("Start Race",) in choices
    paged = ("Show/Hide Instructions",) in choices
    view = legibility.View(program.screenshot())
    assert view.side == side

    texts = []
    if paged:
        # The status lines it covers are hidden under the page's backdrop.
        for text, at in page_lines(view, font, racing, recorded):
            assert text, "a page line at %s does not read in white" % (at,)
            texts.append((text, at))
    else:
        for text, at in status_lines(side, racing):
            # Below 205 pixels the window's edge cuts the crease angle's number.
            shown = text[:(side - at[0]) // legibility.GLYPH_ADVANCE]
            assert legibility.read_text(view, font, at, BLACK, len(text)) == shown.rstrip(), \
                "%r does not read in black at %s" % (text, at)
            texts.append((shown, at))
        if name.startswith("no scene files"):
            text, at = notice_line(side, program.cwd)
            assert legibility.read_text(view, font, at, BLACK, len(text)) == text, \
                "the notice does not read %r at %s" % (text, at)
            texts.append((text, at))
    if racing:
        at = (side // 2, 16)
        time = legibility.read_text(view, font, at, WHITE, 12)
        float(time)  # the bare number of seconds
        texts.append((time, at))
    if recorded:
        at = (min(side // 2, side - 1 - legibility.GLYPH_ADVANCE * len(BEST_TEXT)), 16 + RACE_ROW)
        assert legibility.read_text(view, font, at, WHITE, 20) == BEST_TEXT
        texts.append((BEST_TEXT, at))
        at = (side // 2, 16 + 2 * RACE_ROW)
        gap = legibility.read_text(view, font, at, ORANGE, 12)
        assert GAP.match(gap), gap
        texts.append((gap, at))

    if name == "race First Person":
        # What this view is for: the status lines over the brown buildings, the time over the road.
        assert behind(view, font, texts[:5], is_building) > 100
        assert behind(view, font, texts[5:], is_road) > 50

    measures = [legibility.measure(view, font, text, at) for text, at in texts]
    for m in measures:
        print(name, m)
    worst = min(measures, key=lambda m: m.ratio)
    assert worst.ratio >= legibility.SMALL_TEXT_MINIMUM, worst
    for i, (a, at_a) in enumerate(texts):
        for b, at_b in texts[i + 1:]:
            assert not legibility.boxes_overlap(legibility.text_box(a, at_a),
                                                legibility.text_box(b, at_b)), (a, b)
    assert program.escape() == 0
