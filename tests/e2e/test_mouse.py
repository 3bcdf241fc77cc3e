# SPDX-License-Identifier: MIT
"""A left drag and the wheel move the camera and the lights exactly as the matching keys do, read
through the frame's own calls: the eye of its gluLookAt and the turn that places its lights
(support/viewProbe.c). Each mouse run is set against a run that holds the key from the same first
view, so the expected views are the program's own."""

import pytest

import xsession

PIXELS_PER_STEP = 4   # a drag of 4 pixels is one step of the keys
STEPS_PER_NOTCH = 5   # a wheel notch is five zoom steps


def start_logged(start, tmp_path, name, choices=()):
    log = tmp_path / name
    program = start(env={"SKYVARN_VIEW_LOG": str(log),
                         "LD_PRELOAD": xsession.support_library("viewProbe")})
    for choice in choices:
        program.menu(*choice)
    program.pointer_into_window()
    program.wait_frames(2)
    return program, log


def views(log):
    """Per frame: ((eye x, y, z), light angle), as the frame placed them."""
    found = []
    with open(log) as lines:
        for line in lines:
            if not line.endswith("\n"):
                break  # a line still being written
            words = line.split()
            found.append((tuple(float(w) for w in words[1:4]), float(words[5])))
    return found


def distinct(seq):
    """The values of seq where they change, first one included."""
    return [v for i, v in enumerate(seq) if i == 0 or v != seq[i - 1]]


def key_steps(start, tmp_path, key, steps, choices):
    """The views after 0, 1, ... steps frames with key held, from the first view."""
    program, log = start_logged(start, tmp_path, "keys", choices)
    program.key_down(key)
    xsession.wait_until(lambda: len(distinct(views(log))) > steps, what="the key's steps")
    program.key_up(key)
    assert program.escape() == 0
    return distinct(views(log))[:steps + 1]


def drag(program, dx, dy):
    """A left drag from the middle of the window, in moves of a few pixels."""
    gx, gy, gw, gh = program.geometry()
    x, y = gx + gw // 2, gy + gh // 2
    program.x.move(x, y)
    program.x.button(1, True)
    for i in range(1, 5):
        program.x.move(x + dx * i // 4, y + dy * i // 4)
        program.wait_frames(1)
    program.x.button(1, False)


def wheel(program, button):
    program.pointer_into_window()
    program.x.click(button)


LIGHT = [("Navigation", "Light")]
CASES = [
    # (menu choices, the mouse's input, key, steps of that key it equals)
    ([], ("drag", 40, 0), "Left", 10),
    ([], ("drag", -24, 0), "Right", 6),
    ([], ("drag", 0, 40), "Up", 10),
    ([], ("drag", 3, -42), "Down", 10),  # 3 pixels sideways make no step
    ([], ("wheel", 4), "a", STEPS_PER_NOTCH),
    ([], ("wheel", 5), "s", STEPS_PER_NOTCH),
    (LIGHT, ("drag", 40, 40), "Left", 10),  # with the lights a drag only turns
]


@pytest.mark.parametrize("choices, mouse, key, steps", CASES,
                         ids=["%s-%s" % ("light" if c[0] else "camera",
                                         "-".join(str(v) for v in c[1])) for c in CASES])
def test_the_mouse_moves_the_view_as_the_matching_keys_do(start, tmp_path, choices, mouse, key,
                                                          steps):
    expected = key_steps(start, tmp_path, key, steps, choices)[-1]
    program, log = start_logged(start, tmp_path, "mouse", choices)
    first = views(log)[-1]
    if mouse[0] == "drag":
        drag(program, *mouse[1:])
    else:
        wheel(program, mouse[1])
    program.wait_frames(3)
    assert views(log)[-1] == expected, "from %s" % (first,)
    assert program.escape() == 0
    assert not program.sanitizer_reports(), program.stderr()


@pytest.mark.parametrize("choices", [[("Navigation", "Player")], [("View", "First Person")]],
                         ids=["player-navigation", "first-person"])
def test_the_mouse_moves_nothing_in_player_navigation(start, tmp_path, choices):
    program, log = start_logged(start, tmp_path, "mouse", choices)
    before = views(log)[-1]
    drag(program, 60, 60)
    wheel(program, 4)
    program.wait_frames(3)
    assert views(log)[-1] == before
    assert program.escape() == 0


def test_a_click_that_closes_the_menu_starts_no_drag(start, tmp_path):
    program, log = start_logged(start, tmp_path, "mouse")
    before = views(log)[-1]
    gx, gy, _, _ = program.geometry()
    program.x.move(gx + 40, gy + 60)
    program.x.click(3)
    xsession.wait_until(lambda: len(program._visible_menus()) == 1, what="the main menu")
    x, y = gx + 600, gy + 600  # off the menu, in the window
    program.x.move(x, y)
    program.x.button(1, True)
    xsession.wait_until(lambda: not program._visible_menus(), what="the menu to close")
    for i in range(1, 5):
        program.x.move(x + 20 * i, y + 20 * i)
        program.wait_frames(1)
    program.x.button(1, False)
    program.wait_frames(3)
    assert views(log)[-1] == before
    assert program.escape() == 0
