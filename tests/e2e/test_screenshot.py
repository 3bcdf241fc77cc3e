# SPDX-License-Identifier: MIT
"""Screenshots: F12 saves exactly the window's pixels, without its own notice, into the pictures
folder; --screenshot saves the first frame and exits; a shot that cannot be written says so.

The scene is the shipped one without its two moving models, so that every frame draws the same
picture and a saved frame can be compared with the window's pixels of any other."""

import os
import re
import shutil
import struct

import pytest

import legibility
import xsession

NAME = re.compile(r"skyvarn-\d{8}-\d{6}\.png$")
SECOND_NAME = re.compile(r"skyvarn-\d{8}-\d{6}(-2)?\.png$")  # -2 when taken in the same second
NOTICE_AT = (0, 800 - 65)  # the notice's raster position in the 800 pixel window, y up
BLACK = (0, 0, 0)


@pytest.fixture
def still_scene(skyvarn, tmp_path):
    folder = tmp_path / "scene"
    folder.mkdir()
    for name in xsession.SCENE_FILES:
        if name not in ("concar.obj", "saucer.obj"):
            shutil.copy(os.path.join(skyvarn.assets, name), folder)
    return str(folder)


def png_header(path):
    """(width, height, bit depth, colour type) from the file's signature and IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(33)
    assert head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", head[:16]
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


def messages(program, still_scene):
    """The program's lines on standard error, but for those naming the scene's two missing files;
    a sanitizer report of ours fails the test."""
    assert not program.sanitizer_reports(), program.stderr()
    return [line for line in program.stderr().splitlines() if line.startswith("skyvarn: ") and
            not line.startswith("skyvarn: %s/" % still_scene)]


def read_notice(picture, font):
    return legibility.read_text(legibility.View(picture), font, NOTICE_AT, BLACK, 60)


def test_f12_saves_the_window_into_the_pictures_folder_without_its_notice(start, still_scene,
                                                                          tmp_path, font):
    home = tmp_path / "home"
    pictures = home / "Shots"
    pictures.mkdir(parents=True)
    config = tmp_path / "config"
    config.mkdir()
    (config / "user-dirs.dirs").write_text('XDG_PICTURES_DIR="$HOME/Shots"\n')
    program = start(["--scene", still_scene], assets=False,
                    env={"HOME": str(home), "XDG_CONFIG_HOME": str(config)})
    before = program.screenshot()
    program.pointer_into_window()
    program.key("F12")
    names = xsession.wait_until(lambda: os.listdir(pictures), what="the screenshot file")
    program.wait_frames(1)  # the file is written before the frame that is saved is swapped
    assert len(names) == 1 and NAME.match(names[0]), names
    assert os.listdir(program.cwd) == []
    path = str(pictures / names[0])
    assert png_header(path) == (800, 800, 8, 2)
    saved = legibility.load_picture(path)
    shown = program.screenshot()

    assert read_notice(shown, font) == "Saved " + names[0]
    assert read_notice(saved, font) == ""
    assert saved.data == before.data
    # A second shot while the first one's notice shows holds no notice either.
    program.key("F12")
    both = xsession.wait_until(lambda: sorted(os.listdir(pictures)) if len(os.listdir(pictures))
                               == 2 else None, what="the second screenshot file")
    program.wait_frames(1)
    second = [n for n in both if n != names[0]][0]
    assert SECOND_NAME.match(second) and second != names[0], both
    assert legibility.load_picture(str(pictures / second)).data == before.data
    assert read_notice(program.screenshot(), font) == "Saved " + second
    # Once the notice has gone, the window shows exactly the saved pixels.
    xsession.wait_until(lambda: program.screenshot().data == saved.data,
                        what="the window to show the saved picture")
    assert messages(program, still_scene) == []
    assert program.escape() == 0


def test_f12_saves_the_whole_window_of_any_shape(start, still_scene):
    program = start(["--scene", still_scene], assets=False)
    program.resize(700, 500)  # a 500 pixel square with a black band 100 pixels wide either side

    def drawn_for_the_new_size():
        # The window has its new size before the program has drawn for it. The status lines'
        # white ring reaches one pixel into the band.
        picture = program.screenshot()
        return picture if picture.lit_count((0, 0, 90, 500)) == 0 else None

    before = xsession.wait_until(drawn_for_the_new_size, what="a frame drawn for the new size")
    program.key("F12")
    names = xsession.wait_until(lambda: os.listdir(program.cwd), what="the screenshot file")
    program.wait_frames(1)
    assert len(names) == 1 and NAME.match(names[0]), names
    path = os.path.join(program.cwd, names[0])
    assert png_header(path) == (700, 500, 8, 2)
    assert legibility.load_picture(path).data == before.data
    assert messages(program, still_scene) == []
    assert program.escape() == 0


def test_f12_shot_that_cannot_be_written_says_so(start, still_scene, font):
    program = start(["--scene", still_scene], assets=False)
    # No pictures folder, and the working directory gone: nowhere to save, even for root.
    os.rmdir(program.cwd)
    program.pointer_into_window()
    program.key("F12")
    reason = "No such file or directory"
    lines = xsession.wait_until(lambda: messages(program, still_scene), what="the message")
    assert len(lines) == 1 and re.fullmatch(
        r"skyvarn: skyvarn-\d{8}-\d{6}\.png: screenshot not saved: %s" % reason, lines[0]), lines
    program.wait_frames(2)
    assert read_notice(program.screenshot(), font) == "Screenshot not saved: " + reason
    assert program.escape() == 0


def test_screenshot_option_saves_the_first_frame_and_exits_0(start, still_scene, tmp_path):
    out = tmp_path / "shots" / "first.png"
    out.parent.mkdir()
    first = start(["--scene", still_scene, "--screenshot", str(out)], assets=False, window=False)
    assert first.wait_exit() == 0, first.stderr()
    assert messages(first, still_scene) == []
    assert os.listdir(out.parent) == ["first.png"]
    assert png_header(str(out)) == (800, 800, 8, 2)
    # The first frame is the picture the window then shows.
    window = start(["--scene", still_scene], assets=False).screenshot()
    assert legibility.load_picture(str(out)).data == window.data
    # Written again, the file is replaced.
    again = start(["--scene", still_scene, "--screenshot=" + str(out)], assets=False,
                  window=False)
    assert again.wait_exit() == 0, again.stderr()
    assert legibility.load_picture(str(out)).data == window.data


@pytest.mark.parametrize("where, reason", [
    ("missing/out.png", "No such file or directory"),
    ("file/out.png", "Not a directory"),
    ("folder", "Is a directory"),
])
def test_screenshot_option_that_cannot_write_says_so_and_exits_1(start, still_scene, tmp_path,
                                                                 where, reason):
    (tmp_path / "file").write_text("")
    (tmp_path / "folder").mkdir()
    before = sorted(os.listdir(tmp_path))
    out = str(tmp_path / where)
    program = start(["--scene", still_scene, "--screenshot", out], assets=False, window=False)
    assert program.wait_exit() == 1
    assert messages(program, still_scene) == [
        "skyvarn: %s: screenshot not saved: %s" % (out, reason)]
    assert sorted(os.listdir(tmp_path)) == before
    assert os.listdir(tmp_path / "folder") == []
