// SPDX-License-Identifier: MIT
// The menu's routing of X events: a shaky click never picks, a press off every menu closes the
// menus and reaches nothing else, ESC closes an open menu and quits only with none open.
#include "app/menuInput.h"

#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Feeds hand-made events to routeMenuInput one at a time and checks the action each gets. A
// MenuInput carries the routing state from one event to the next, so the rows of a table form a
// sequence and cannot be reordered. A right press on the main window starts a menu session, while
// menuOpened and menuClosed tell the state what the toolkit then did. Each test starts from a
// fresh MenuInput.
constexpr bool mainWindow = true;
constexpr bool menuWindow = false;
constexpr unsigned left = 1;
constexpr unsigned right = 3;
// X reports a wheel notch as a press of button 4, so the wheel rows are built with press().
constexpr unsigned wheelUp = 4;

InputEvent press(bool onMain, unsigned button, int x, int y)
{
    return {InputKind::press, onMain, button, x, y, false, 0};
}

InputEvent release(bool onMain, unsigned button, int x, int y)
{
    return {InputKind::release, onMain, button, x, y, false, 0};
}

InputEvent motion(bool onMain, int x, int y)
{
    return {InputKind::motion, onMain, 0, x, y, false, 0};
}

// The only builder that sets the ESC flag and a time; pointer events carry false and 0. ESC is
// always marked as the main window's, even in the row where the pointer is over the menu.
InputEvent escape(InputKind kind, unsigned long timeMs)
{
    return {kind, mainWindow, 0, 0, 0, true, timeMs};
}

struct Step {
    const char* what;
    InputEvent event;
    InputAction action;
};

// Takes the state by reference, so a second table continues where the first one ended. The array
// reference lets n be deduced from the table.
template <std::size_t n> void expectRoutes(MenuInput& state, const Step (&steps)[n])
{
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A mismatch does not stop the loop, and later rows run on the state it left, so read the
        // first failure first.
        EXPECT_EQ(routeMenuInput(state, step.event), step.action);
    }
}

TEST(MenuRouting, AClickThatShakesLessThanTheSlopPicksNothingAndLeavesTheMenuOpen)
{
    MenuInput state;
    // The slop is measured per axis: (397, 397) is 3 px off on each axis, about 4.2 px in a
    // straight line, and is still dropped, while (404, 400) is 4 px off on one axis and ends it.
    // After that, (402, 402) picks although it is back within 2 px.
    const Step steps[] = {
        {"right press opens the menu", press(mainWindow, right, 400, 400), InputAction::pass},
        {"2 px drift over the first entry", motion(menuWindow, 402, 402), InputAction::pass},
        {"its release", release(menuWindow, right, 402, 402), InputAction::drop},
        {"a jittery second press", press(menuWindow, right, 403, 401), InputAction::drop},
        {"and its release", release(menuWindow, right, 401, 403), InputAction::drop},
        {"3 px back the other way", release(menuWindow, right, 397, 397), InputAction::drop},
        {"4 px away", motion(menuWindow, 404, 400), InputAction::pass},
        {"then back at the corner a click picks", press(menuWindow, left, 402, 402),
         InputAction::pass},
        {"and its release goes to the menu", release(menuWindow, left, 402, 402),
         InputAction::pass},
    };
    expectRoutes(state, steps);
}

TEST(MenuRouting, AReleaseAfterADragGoesToTheMenuUnderThePointer)
{
    MenuInput state;
    const Step steps[] = {
        {"right press opens the menu", press(mainWindow, right, 100, 100), InputAction::pass},
        // Before GLUT has mapped the menu the release still reaches the main window: read on
        // the screen it picks the entry there.
        {"fast drag, released before the menu shows", release(mainWindow, right, 100, 130),
         InputAction::readOnScreen},
    };
    expectRoutes(state, steps);
    // Called only now, so the first release above is routed before the menu is reported open.
    menuOpened(state);
    const Step again[] = {
        {"a release off every menu", release(mainWindow, right, 900, 900),
         InputAction::readOnScreen},
        {"a release on a menu", release(menuWindow, right, 120, 140), InputAction::pass},
    };
    expectRoutes(state, again);
}

TEST(MenuRouting, WhileAMenuIsOpenPressesOffItAreReadOnTheScreenAndTheWheelIsIgnored)
{
    MenuInput state;
    routeMenuInput(state, press(mainWindow, right, 300, 300));
    menuOpened(state);
    // The wheel at (320, 330) is 20 and 30 px from the opening press, well past the slop, so its
    // button alone gets it dropped.
    const Step steps[] = {
        {"left press on the window, off the menu", press(mainWindow, left, 50, 60),
         InputAction::readOnScreen},
        {"right press on another program (held for the main window)",
         press(mainWindow, right, 1200, 20), InputAction::readOnScreen},
        {"a press over the menu", press(menuWindow, left, 320, 330), InputAction::pass},
        {"the wheel over the menu", press(menuWindow, wheelUp, 320, 330), InputAction::drop},
        {"the wheel off the menu", press(mainWindow, wheelUp, 30, 30), InputAction::drop},
        {"keys other than ESC",
         {InputKind::keyPress, mainWindow, 0, 0, 0, false, 5},
         InputAction::pass},
    };
    expectRoutes(state, steps);
}

TEST(MenuRouting, WithNoMenuOpenEveryEventPassesAndOnlyARightPressOnTheWindowOpensOne)
{
    MenuInput state;
    const Step steps[] = {
        {"left press", press(mainWindow, left, 10, 10), InputAction::pass},
        {"drag", motion(mainWindow, 12, 12), InputAction::pass},
        {"left release", release(mainWindow, left, 12, 12), InputAction::pass},
        {"wheel", press(mainWindow, wheelUp, 12, 12), InputAction::pass},
        {"a right press on a menu window opens nothing", press(menuWindow, right, 12, 12),
         InputAction::pass},
        {"so its release passes", release(menuWindow, right, 12, 12), InputAction::pass},
    };
    expectRoutes(state, steps);
    EXPECT_FALSE(state.menuOpen);

    routeMenuInput(state, press(mainWindow, right, 0, 5)); // GLUT opens none on the edge
    // Without this call the release 1 px away would still count as a shaky click and be dropped;
    // passing shows that the session has ended.
    menuClosed(state);
    EXPECT_EQ(routeMenuInput(state, release(mainWindow, right, 1, 5)), InputAction::pass);
}

TEST(MenuRouting, EscapeClosesAnOpenMenuAndIsSwallowedUntilReleasedThenQuitsAgain)
{
    MenuInput state;
    EXPECT_EQ(routeMenuInput(state, escape(InputKind::keyPress, 10)), InputAction::pass);
    EXPECT_EQ(routeMenuInput(state, escape(InputKind::keyRelease, 20)), InputAction::pass);

    routeMenuInput(state, press(mainWindow, right, 300, 300));
    menuOpened(state);
    // A held key repeats as a release and a press with equal times, here 760, so that press must
    // not count as a new one. The press at 900 comes 100 ms after the release at 800 and does.
    const Step steps[] = {
        {"ESC over the menu closes it", escape(InputKind::keyPress, 100), InputAction::closeMenus},
        {"the server's repeat: a release", escape(InputKind::keyRelease, 760), InputAction::drop},
        {"and a press of the same time", escape(InputKind::keyPress, 760), InputAction::drop},
        {"the real release", escape(InputKind::keyRelease, 800), InputAction::drop},
    };
    expectRoutes(state, steps);
    menuClosed(state);
    EXPECT_EQ(routeMenuInput(state, escape(InputKind::keyPress, 900)), InputAction::pass);
}

} // namespace
