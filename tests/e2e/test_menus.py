# SPDX-License-Identifier: MIT
"""Menu choices with real mouse events change what the program shows."""

import subprocess

import pytest
from Xlib import X, display
from Xlib.protocol import event

import legibility
import records
import xsession
from xsession import MAIN_MENU, SUB_MENUS, overlay_text_mask

SKY_BAND = (220, 60, 800, 150)  # right of the status lines, above the horizon at start-up
BAND_PIXELS = (SKY_BAND[2] - SKY_BAND[0]) * (SKY_BAND[3] - SKY_BAND[1])


def identical_neighbours(picture, box):
    """Fraction of horizontally adjacent pixel pairs of exactly the same colour."""
    x0, y0, x1, y1 = box
    same = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1 - 1):
            total += 1
            same += picture.pixel(x, y) == picture.pixel(x + 1, y)
    return same / total


def test_crease_angle_shows_in_the_status_line_and_smooths_the_shading(program, text_mask):
    shown = overlay_text_mask(program.screenshot(), 180, 761, 4)
    assert shown == text_mask("0.0"), "\n".join(shown)

    program.menu("Crease Angle", "25 degrees")
    shown = overlay_text_mask(program.screenshot(), 180, 761, 4)
    assert shown == text_mask("25.0"), "\n".join(shown)

    # With the Diffuse preset the sky dome is lit, so its facets show at crease angle 0 and
    # blend into a smooth gradient at 25 degrees, where its 10-degree facets join.
    program.menu("Materials", "Diffuse")
    program.menu("Crease Angle", "Off")
    faceted = program.screenshot()
    program.menu("Crease Angle", "25 degrees")
    smooth = program.screenshot()
    changed = smooth.differs_from(faceted, threshold=2, box=SKY_BAND)
    assert changed > BAND_PIXELS // 4, "only %d of %d sky pixels changed" % (changed, BAND_PIXELS)
    assert identical_neighbours(smooth, SKY_BAND) < identical_neighbours(faceted, SKY_BAND)
    assert program.escape() == 0


def test_shading_flat_turns_every_model_flat(program):
    program.menu("Materials", "Diffuse")
    program.menu("Crease Angle", "25 degrees")
    smooth = program.screenshot()
    program.menu("Shading", "Flat")
    flat = program.screenshot()
    assert identical_neighbours(flat, SKY_BAND) > identical_neighbours(smooth, SKY_BAND)
    assert program.escape() == 0


def test_quit_ends_the_program_with_status_zero(program):
    program.menu("Quit")
    assert program.wait_exit() == 0


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PAGE_TITLE = "Instuctions on operation and controls:"
AT_START = ("Nav: Camera", "0.0")


def settings_shown(program, font):
    """"page" while the instructions page is up, else the navigation and crease angle texts."""
    view = legibility.View(program.screenshot())
    if legibility.read_text(view, font, (15, 775), WHITE, len(PAGE_TITLE)) == PAGE_TITLE:
        return "page"
    return (legibility.read_text(view, font, (0, 787), BLACK, 11),
            legibility.read_text(view, font, (180, 761), BLACK, 4))


def move_window(program, x, y):
    """Moves the window as a window manager would, from another client."""
    subprocess.run(["xdotool", "windowmove", str(program.window.id), str(x), str(y)],
                   env=program.x.env, check=True)
    xsession.wait_until(lambda: program.geometry()[:2] == (x, y), what="the window to move")
    program.wait_frames(2)


def open_menu_path(program, labels):
    """With the right button held down, opens the main menu and the sub-menu of labels[0] if it
    has one, and puts the pointer on the entry of the last label. Returns the main menu window."""
    gx, gy, _, _ = program.geometry()
    program.x.move(gx + 40, gy + 60)
    program.x.button(3, True)
    main = xsession.wait_until(lambda: program._visible_menus()[:1]
                               if len(program._visible_menus()) == 1 else None,
                               what="the main menu")[0]
    cx, cy = program._entry_centre(main, MAIN_MENU.index(labels[0]))
    program.x.move(cx, cy)
    if len(labels) == 2:
        both = xsession.wait_until(lambda: program._visible_menus()
                                   if len(program._visible_menus()) == 2 else None,
                                   what="the sub-menu")
        sub = [m for m in both if m.id != main.id][0]
        sx, sy = program._entry_centre(sub, SUB_MENUS[labels[0]].index(labels[1]))
        # Along the parent entry into the sub-menu first, so the pointer crosses no other entry.
        program.x.move(sx - 20 if sx - 20 > cx else sx, cy)
        program.x.move(sx, sy)
    return main


def menus_closed(program):
    xsession.wait_until(lambda: not program._visible_menus() or not program.alive(),
                        what="the menus to close")


def drag(program, labels):
    open_menu_path(program, labels)
    program.x.button(3, False)
    menus_closed(program)


HOME = (100, 100)   # where the program places its window
MOVED = (430, 170)
PICKS = [
    # (entry, what the overlay shows afterwards)
    (("Show/Hide Instructions",), "page"),
    (("Crease Angle", "25 degrees"), ("Nav: Camera", "25.0")),
    (("Crease Angle", "35 degrees"), ("Nav: Camera", "35.0")),  # the longest sub-menu's last
    (("Navigation", "Light"), ("Nav: Light", "0.0")),
]


@pytest.mark.parametrize("where", [HOME, MOVED], ids=["window-at-100-100", "window-moved"])
@pytest.mark.parametrize("labels, shown", PICKS, ids=[" > ".join(p[0]) for p in PICKS])
def test_press_drag_release_picks_the_entry_under_the_pointer(program, font, where, labels,
                                                               shown):
    if where != HOME:
        move_window(program, *where)
    drag(program, labels)
    assert program.alive(), "the release picked Quit"
    program.pointer_into_window()
    program.wait_frames(2)
    assert settings_shown(program, font) == shown
    assert program.escape() == 0


@pytest.mark.parametrize("labels, shown", PICKS, ids=[" > ".join(p[0]) for p in PICKS])
def test_click_then_click_picks_the_entry_in_a_moved_window(program, font, labels, shown):
    move_window(program, *MOVED)
    program.menu(*labels)
    assert settings_shown(program, font) == shown
    assert program.escape() == 0


def far_corner(program, main):
    gx, gy, gw, gh = program.geometry()
    return gx + gw - 30, gy + gh - 30


def off_quit_by_the_window_place(program, main):
    """Off every menu, at Quit's right end moved by the window's place on the screen: where GLUT
    would read a button event on the main window as one on Quit, measuring the event from the
    window's corner and its menus from the screen's."""
    gx, gy, _, _ = program.geometry()
    mx, _, mw, _ = program.x.geometry(main)
    _, qy = program._entry_centre(main, MAIN_MENU.index("Quit"))
    return mx + mw - 10 + gx, qy + gy


def open_by_click_over_quit(program):
    gx, gy, _, _ = program.geometry()
    program.x.move(gx + 40, gy + 60)
    program.x.click(3)
    main = xsession.wait_until(lambda: program._visible_menus()[:1]
                               if len(program._visible_menus()) == 1 else None,
                               what="the main menu")[0]
    program.x.move(*program._entry_centre(main, MAIN_MENU.index("Quit")))
    return main


@pytest.mark.parametrize("where, spot", [
    (HOME, far_corner), (MOVED, far_corner),
    (HOME, off_quit_by_the_window_place), (MOVED, off_quit_by_the_window_place),
], ids=["window-at-100-100", "window-moved", "misreadable-at-100-100", "misreadable-moved"])
@pytest.mark.parametrize("how", ["drag-release", "click-click"])
def test_a_release_or_click_off_every_menu_picks_nothing(program, font, where, spot, how):
    if where != HOME:
        move_window(program, *where)
    # Over Quit last: picking the entry last under the pointer would end the program.
    if how == "drag-release":
        main = open_menu_path(program, ("Quit",))
    else:
        main = open_by_click_over_quit(program)
    program.x.move(*spot(program, main))
    if how == "drag-release":
        program.x.button(3, False)
        program.wait_frames(2)
        assert program.alive()
        assert program._visible_menus(), "the menu stays open after a release off it"
        program._close_menus()
    else:
        program.x.click(1)
        menus_closed(program)
    assert program.alive()
    assert settings_shown(program, font) == AT_START
    assert program.escape() == 0


WHERE = pytest.mark.parametrize("where", [HOME, MOVED], ids=["window-at-100-100", "window-moved"])


def place(program, where):
    if where != HOME:
        move_window(program, *where)


def opening_spot(program):
    gx, gy, _, _ = program.geometry()
    return gx + 300, gy + 300


# Pointer positions after a right press, relative to it: the menu opens with its corner, and so
# with Quit, under the press.
SHAKES = {
    "release-2px-off": [("release", 2, 2)],
    "release-3px-off": [("release", 3, 3)],
    "jittery-double-click": [("release", 1, 1), ("press", 2, 3), ("release", 3, 2)],
}


@WHERE
@pytest.mark.parametrize("shake", list(SHAKES), ids=list(SHAKES))
def test_a_shaky_right_click_picks_nothing_and_leaves_the_menu_open(program, font, where, shake):
    place(program, where)
    x, y = opening_spot(program)
    program.x.move(x, y)
    program.x.button(3, True)
    xsession.wait_until(lambda: len(program._visible_menus()) == 1, what="the main menu")
    for what, dx, dy in SHAKES[shake]:
        program.x.move(x + dx, y + dy)
        program.x.button(3, what == "press")
    program.wait_frames(3)
    assert program.alive(), "the shaky click picked Quit"
    assert len(program._visible_menus()) == 1, "the menu closed"
    program._close_menus()
    assert settings_shown(program, font) == AT_START
    assert program.escape() == 0


class Bystander:
    """Another X client: a window of its own at the screen's bottom left, and the desktop under
    every window; it counts the button presses and releases that reach either."""

    def __init__(self, program):
        self.d = display.Display(program.x.display_name)
        screen = self.d.screen()
        self.window = screen.root.create_window(
            10, 980, 300, 40, 0, screen.root_depth, X.InputOutput,
            X.CopyFromParent, background_pixel=screen.white_pixel,
            event_mask=X.ButtonPressMask | X.ButtonReleaseMask)
        screen.root.change_attributes(event_mask=X.ButtonPressMask | X.ButtonReleaseMask)
        self.window.map()
        self.d.sync()
        xsession.wait_until(lambda: program.x.viewable(self.window), what="the other window")
        # Off the menu, in the window wherever it stands, and inside the window's size as screen
        # coordinates: GLUT read such a press as one on the window and opened the menu there.
        self.spots = {"window": (700, 800), "another-program": (150, 1000), "desktop": (1260, 20)}

    def buttons(self):
        self.d.sync()
        count = 0
        while self.d.pending_events():
            count += self.d.next_event().type in (X.ButtonPress, X.ButtonRelease)
        return count

    def close(self):
        self.d.close()


@pytest.fixture
def bystander(program):
    b = Bystander(program)
    yield b
    b.close()


@WHERE
@pytest.mark.parametrize("target, button", [
    ("window", 1), ("window", 3), ("another-program", 1), ("another-program", 3),
    ("desktop", 1), ("desktop", 3),
], ids=["window-left", "window-right", "another-program-left", "another-program-right",
        "desktop-left", "desktop-right"])
def test_a_press_off_every_menu_closes_it_and_reaches_nothing_else(program, font, bystander,
                                                                    where, target, button):
    place(program, where)
    open_by_click_over_quit(program)
    program.x.move(*bystander.spots[target])
    program.x.button(button, True)
    program.wait_frames(3)  # the press has closed the menu before the button is let go
    program.x.button(button, False)
    program.wait_frames(3)
    assert program.alive()
    assert not program._visible_menus(), "the menu stayed open or opened again"
    assert bystander.buttons() == 0, "the click reached the other client"
    assert settings_shown(program, font) == AT_START
    assert program.escape() == 0


@WHERE
def test_a_press_the_window_gets_inside_an_open_menu_picks_that_entry(program, font, where):
    """As when a compositor has not shown a new menu yet and hands the press to the window."""
    place(program, where)
    main = open_by_click_over_quit(program)
    gx, gy, _, _ = program.geometry()
    cx, cy = program._entry_centre(main, MAIN_MENU.index("Show/Hide Instructions"))
    d = program.x.d
    press = event.ButtonPress(
        time=X.CurrentTime, root=program.x.root, window=program.window,
        child=X.NONE, root_x=cx, root_y=cy, event_x=cx - gx, event_y=cy - gy, state=0,
        detail=1, same_screen=1)
    program.window.send_event(press, event_mask=X.ButtonPressMask)
    d.sync()
    menus_closed(program)
    program.pointer_into_window()
    program.wait_frames(2)
    assert settings_shown(program, font) == "page"
    assert program.escape() == 0


@WHERE
@pytest.mark.parametrize("over", ["menu", "window", "desktop"])
def test_escape_closes_an_open_menu_and_quits_once_none_is_open(program, font, where, over):
    place(program, where)
    main = open_by_click_over_quit(program)
    gx, gy, gw, gh = program.geometry()
    # Over an entry of its own: one with a sub-menu would open it, and GLUT may map a sub-menu
    # that opens in the same round of events as the menus close, and leave it on the screen.
    on_menu = program._entry_centre(main, MAIN_MENU.index("Start Race"))
    program.x.move(*{"menu": on_menu, "window": (gx + gw - 30, gy + gh - 30),
                     "desktop": (1260, 20)}[over])
    program.key("Escape")
    menus_closed(program)
    program.wait_frames(3)
    assert program.alive(), "ESC quit with the menu open"
    assert settings_shown(program, font) == AT_START
    assert program.escape() == 0


@WHERE
def test_a_key_released_over_an_open_menu_is_released_when_the_menu_closes(start, tmp_path,
                                                                            where):
    log = str(tmp_path / "poses")
    program = start(env={"SKYVARN_POSE_LOG": log, "LD_PRELOAD": xsession.support_library("poseProbe")})
    place(program, where)
    program.menu("Start Race")
    program.key_down("Up")
    program.wait_frames(5)
    main = open_by_click_over_quit(program)
    # Keys go to the window under the pointer; an entry with no sub-menu, as above.
    program.x.move(*program._entry_centre(main, MAIN_MENU.index("Start Race")))
    program.key_up("Up")
    program._close_menus()
    program.wait_frames(3)
    stopped = records.read_pose_log(log)[-1][0]
    program.wait_frames(5)
    assert records.read_pose_log(log)[-1][0] == stopped, "the car drives on"
    assert program.escape() == 0
