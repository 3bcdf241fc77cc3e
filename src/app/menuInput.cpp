// SPDX-License-Identifier: MIT
// The menu's routing of pointer and key events: a shaky click never picks, a press off every menu
// closes the menus and reaches nothing else, ESC closes a menu before it quits.
#include "app/menuInput.h"

#include <cstdlib>

namespace {

constexpr unsigned rightButton = 3;
constexpr unsigned firstWheelButton = 4;
constexpr unsigned lastWheelButton = 7;

bool movedAway(const MenuInput& state, const InputEvent& event)
{
    return std::abs(event.rootX - state.openedX) >= menuPressSlopPx ||
           std::abs(event.rootY - state.openedY) >= menuPressSlopPx;
}

bool isWheel(unsigned button)
{
    return button >= firstWheelButton && button <= lastWheelButton;
}

// A press or release while a menu is open.
InputAction routeButton(MenuInput& state, const InputEvent& event)
{
    if (state.nearOpening && !movedAway(state, event))
        return InputAction::drop; // the opening click's own release, or a jittery second click
    state.nearOpening = false;
    if (isWheel(event.button))
        return InputAction::drop; // a wheel turned over a menu picks nothing
    return event.onMainWindow ? InputAction::readOnScreen : InputAction::pass;
}

InputAction routeKey(MenuInput& state, const InputEvent& event)
{
    if (!event.escape)
        return InputAction::pass;
    if (event.kind == InputKind::keyRelease) {
        if (!state.swallowingEscape)
            return InputAction::pass;
        state.escapeReleaseMs = event.timeMs;
        return InputAction::drop;
    }
    // The server repeats a held key as a release and a press of the same time.
    if (state.swallowingEscape && event.timeMs == state.escapeReleaseMs)
        return InputAction::drop;
    state.swallowingEscape = false;
    if (!state.menuOpen)
        return InputAction::pass;
    state.swallowingEscape = true;
    return InputAction::closeMenus;
}

} // namespace

InputAction routeMenuInput(MenuInput& state, const InputEvent& event)
{
    switch (event.kind) {
    case InputKind::keyPress:
    case InputKind::keyRelease:
        return routeKey(state, event);
    case InputKind::motion:
        if (state.nearOpening && movedAway(state, event))
            state.nearOpening = false;
        return InputAction::pass;
    case InputKind::press:
    case InputKind::release:
        break;
    }
    if (state.menuOpen)
        return routeButton(state, event);
    if (event.kind == InputKind::press && event.onMainWindow && event.button == rightButton) {
        state.menuOpen = true;
        state.openedX = event.rootX;
        state.openedY = event.rootY;
        state.nearOpening = true;
    }
    return InputAction::pass;
}

void menuOpened(MenuInput& state)
{
    state.menuOpen = true;
}

void menuClosed(MenuInput& state)
{
    state.menuOpen = false;
    state.nearOpening = false;
}
