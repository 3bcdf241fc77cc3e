// SPDX-License-Identifier: MIT
// How pointer and key events are routed while a right-button menu is open, decided one event at
// a time in the order the X server sends them, before GLUT reads them. No X or GLUT call here.
#pragma once

enum class InputKind { press, release, motion, keyPress, keyRelease };

struct InputEvent {
    InputKind kind = InputKind::motion;
    bool onMainWindow = false; // reported to the main window rather than to a menu's own window
    unsigned button = 0;       // X button number (1 left, 3 right, 4 to 7 the wheels)
    int rootX = 0;             // pointer position on the screen, pixels
    int rootY = 0;
    bool escape = false;      // a key event of ESC
    unsigned long timeMs = 0; // X server time of the event
};

enum class InputAction {
    pass,         // to GLUT as it is
    drop,         // GLUT never sees it
    readOnScreen, // to GLUT at its screen position, as a button no callback knows: over a menu it
                  // picks that menu's entry, off every menu a press closes the menus and no
                  // callback or new menu sees it
    closeMenus,   // to GLUT as a press far off every menu of that button: the menus close
};

// The router's own view of the menu, kept in the server's order of events; GLUT's callbacks put
// it right where GLUT decides otherwise.
struct MenuInput {
    bool menuOpen = false; // a right press on the main window opened it; until GLUT closes it
    int openedX = 0;       // screen position of the press that opened it
    int openedY = 0;
    bool nearOpening = false;          // the pointer has not yet moved away from that press
    bool swallowingEscape = false;     // the ESC that closed a menu is still held
    unsigned long escapeReleaseMs = 0; // time of its last release, to tell a repeat from a press
};

// Pixels the pointer moves along either axis before a release or press at the spot where a menu
// opened counts: the menu opens with its corner under the pointer, on its first entry.
constexpr int menuPressSlopPx = 4;

// What to do with one event; updates the router's view.
InputAction routeMenuInput(MenuInput& state, const InputEvent& event);
// GLUT opened a menu; GLUT closed its menus, or a right press opened none.
void menuOpened(MenuInput& state);
void menuClosed(MenuInput& state);
