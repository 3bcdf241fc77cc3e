# SPDX-License-Identifier: MIT
"""The model view, `skyvarn FILE.obj`: its window, the model framed on the scene's ground or on
the clear colour, Home, and a file that gives no model."""

import os

import legibility

NOTICE_Y = 735  # the notice's raster position in the 800 pixel window, from the bottom
CENTRE = (400, 400)
SKY = (400, 30)  # above the model, where the scene's sky shows

# A box twice as tall as it is wide and deep, far off the origin and in units of a thousandth.
BOX = "".join("v %.9g %.9g %.9g\n" % (5000 + 0.001 * (c & 1), -7000 + 0.002 * (c >> 1 & 1),
                                   3000 + 0.001 * (c >> 2 & 1)) for c in range(8)) + \
    "f 1 2 4 3\nf 5 7 8 6\nf 1 5 6 2\nf 3 4 8 7\nf 1 3 7 5\nf 2 6 8 4\n"


def skyvarn_lines(text):
    """The program's own lines on standard error, without a sanitized build's leak reports."""
    return [line for line in text.splitlines() if line.startswith("skyvarn")]


def write(folder, name, text):
    path = folder / name
    path.write_text(text)
    return str(path)


def test_the_model_is_framed_on_the_ground_and_home_frames_it_again(start, tmp_path):
    model = write(tmp_path, "box.obj", BOX)
    program = start(args=[model], title="Skyvarn - box.obj")
    program.wait_frames(3)
    first = program.screenshot()
    # The lit box stands in the middle of the view, under the scene's blue sky.
    assert first.pixel(*CENTRE) != first.pixel(*SKY)
    red, green, blue = first.pixel(*SKY)
    assert blue > red and blue > 200, first.pixel(*SKY)
    program.pointer_into_window()
    program.hold("Left", 20)
    program.hold("a", 10)
    program.wait_frames(2)
    assert program.screenshot().differs_from(first) > 1000
    program.key("Home")
    program.wait_frames(3)
    assert program.screenshot().differs_from(first, threshold=0) == 0
    assert program.escape() == 0
    assert program.stdout() == "" and skyvarn_lines(program.stderr()) == []
    assert not program.sanitizer_reports(), program.stderr()


def test_without_a_scene_the_model_stands_on_the_clear_colour(start, tmp_path):
    empty = tmp_path / "empty"
    empty.mkdir()
    model = write(tmp_path, "box.obj", BOX)
    program = start(args=[model], cwd=str(empty), assets=False, title="Skyvarn - box.obj")
    program.wait_frames(3)
    shown = program.screenshot()
    assert shown.pixel(*SKY) == (0, 0, 0)
    assert shown.pixel(*CENTRE) != (0, 0, 0)
    assert program.escape() == 0
    assert program.stdout() == ""
    assert not program.sanitizer_reports(), program.stderr()


def test_a_file_without_triangles_says_so_on_stderr_and_in_the_window(start, tmp_path, skyvarn):
    cases = [("empty.obj", "", "0 lines read but no triangles"),
             ("points.obj", "v 0 0 0\nv 1 1 1\n", "2 lines read but no triangles")]
    for name, text, problem in cases:
        model = write(tmp_path, name, text)
        program = start(args=[model], title="Skyvarn - " + name)
        program.wait_frames(3)
        notice = "%s: %s" % (name, problem)
        font = legibility.Font.from_text_mask(skyvarn.text_mask, program.x.env)
        assert legibility.read_text(legibility.View(program.screenshot()), font, (0, NOTICE_Y),
                                    (0, 0, 0), len(notice)) == notice
        assert program.escape() == 0
        assert skyvarn_lines(program.stderr()) == ["skyvarn: %s: %s" % (model, problem)]
        assert not program.sanitizer_reports(), program.stderr()
        assert program.stdout() == ""


def test_start_race_only_says_there_is_no_course(start, tmp_path, skyvarn):
    model = write(tmp_path, "box.obj", BOX)
    program = start(args=[model], title="Skyvarn - box.obj")
    program.wait_frames(3)
    before = program.screenshot()
    program.menu("Start Race")
    program.wait_frames(3)
    notice = "No race course in the model view"
    shown = program.screenshot()
    font = legibility.Font.from_text_mask(skyvarn.text_mask, program.x.env)
    assert legibility.read_text(legibility.View(shown), font, (0, NOTICE_Y), (0, 0, 0),
                                len(notice)) == notice
    # Still the overview of the model: only the notice's lines changed.
    top = 800 - NOTICE_Y - 12
    assert shown.differs_from(before, threshold=0, box=(0, 0, 800, top)) == 0
    assert shown.differs_from(before, threshold=0, box=(0, top + 15, 800, 800)) == 0
    assert program.escape() == 0
    # No records were read or written.
    state = os.path.join(program.scratch, "state")
    assert not os.path.exists(state) or not os.listdir(state)
    assert not program.sanitizer_reports(), program.stderr()
