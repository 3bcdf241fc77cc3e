# SPDX-License-Identifier: MIT
"""Start-up and exit of the real program: window, first frames, ESC, missing scene files."""

import legibility
from xsession import SCENE_FILES

NOTICE_Y = 735  # the notice's raster position in the 800 pixel window, from the bottom


def test_window_is_800_square_at_100_and_escape_exits_0(program):
    assert program.geometry() == (100, 100, 800, 800)
    program.wait_frames(30)
    assert program.alive(), "exited while drawing"
    assert program.escape() == 0
    assert not program.sanitizer_reports(), program.stderr()


def test_missing_scene_files_print_one_message_each_and_run_on(start):
    p = start(assets=False)
    p.wait_frames(10)
    assert p.alive()
    assert p.escape() == 0
    assert p.stdout() == "".join('Error opening file "%s"\n' % n for n in SCENE_FILES)


def test_escape_key_down_quits_at_once(program):
    program.pointer_into_window()
    program.key_down("Escape")
    assert program.wait_exit() == 0


def test_a_scene_folder_without_scene_files_is_named_in_the_window_and_nothing_else_changes(
        start, skyvarn, tmp_path):
    empty = tmp_path / "empty"
    empty.mkdir()
    one_empty_file = tmp_path / "one empty file"
    one_empty_file.mkdir()
    (one_empty_file / "saucer.obj").write_text("")
    # The folder is named as given.
    with_notice = start(args=["--scene", "empty"], cwd=str(tmp_path))
    without = start(args=["--scene", "one empty file"], cwd=str(tmp_path))
    with_notice.wait_frames(2)
    without.wait_frames(2)
    notice = "No scene files in empty (see skyvarn --help)"
    shown = with_notice.screenshot()
    font = legibility.Font.from_text_mask(skyvarn.text_mask, with_notice.x.env)
    assert legibility.read_text(legibility.View(shown), font, (0, NOTICE_Y), (0, 0, 0),
                                len(notice)) == notice
    # Both windows show empty models; the notice and its one-pixel ring are the only difference.
    plain = without.screenshot()
    left, top = -1, 800 - NOTICE_Y - 12
    right, bottom = 8 * len(notice) + 1, 800 - NOTICE_Y + 3
    changed = [(x, y) for y in range(800) for x in range(800)
               if shown.pixel(x, y) != plain.pixel(x, y)]
    assert changed
    assert all(left <= x < right and top <= y < bottom for x, y in changed), changed[:5]
    assert with_notice.escape() == 0
    assert without.escape() == 0
