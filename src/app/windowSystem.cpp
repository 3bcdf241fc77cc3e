// SPDX-License-Identifier: MIT
// A first look at the display before GLUT opens it, and what the right-button menu needs of X so
// that every press and release picks the entry under the pointer, or none off every menu.
#include "app/windowSystem.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace {

// Big enough to cover the main window at any size; a child window is clipped to its parent.
constexpr unsigned int shieldSidePx = 16384;
// How often the shield's connection is read while a menu is open.
constexpr unsigned int shieldPollMs = 10;

// An input-only child of the main window, mapped while a menu is open, on a connection of its
// own: the presses and releases off every menu come to it instead of to GLUT.
struct MenuShield {
    Window mainWindow = 0;
    Display* display = nullptr; // the shield's own connection
    Window window = 0;
    bool menuInUse = false;
    bool polling = false; // a poll is pending on GLUT's timer
};
MenuShield shield;

bool openShield()
{
    Display* const glutDisplay = glXGetCurrentDisplay();
    shield.mainWindow = glXGetCurrentDrawable(); // GLUT calls back with the main window current
    if (glutDisplay == nullptr || shield.mainWindow == 0)
        return false;
    shield.display = XOpenDisplay(DisplayString(glutDisplay));
    if (shield.display == nullptr)
        return false;
    XSetWindowAttributes attributes = {};
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
    shield.window =
        XCreateWindow(shield.display, shield.mainWindow, 0, 0, shieldSidePx, shieldSidePx, 0, 0,
                      InputOnly, CopyFromParent, CWEventMask, &attributes);
    return true;
}

// A release off every menu is dropped. A press there closes the menu, as GLUT does for a press
// off its menus: the press is handed on to the main window with its screen coordinates, in
// which GLUT measures its menus, so it lands off every menu there too.
void pollShield(int)
{
    shield.polling = false;
    while (XPending(shield.display) > 0) {
        XEvent event;
        XNextEvent(shield.display, &event);
        if (event.type != ButtonPress)
            continue;
        XUngrabPointer(shield.display, event.xbutton.time); // the press's own grab
        XButtonEvent& press = event.xbutton;
        press.window = shield.mainWindow;
        press.subwindow = 0;
        press.x = press.x_root;
        press.y = press.y_root;
        XSendEvent(shield.display, shield.mainWindow, False, ButtonPressMask, &event);
        XFlush(shield.display);
    }
    if (shield.menuInUse) {
        shield.polling = true;
        glutTimerFunc(shieldPollMs, pollShield, 0);
    }
}

} // namespace

std::string displayProblem(const std::string& displayName)
{
    const char* const name = displayName.empty() ? nullptr : displayName.c_str();
    Display* const display = XOpenDisplay(name);
    if (display != nullptr) {
        XCloseDisplay(display);
        return {};
    }
    const std::string used = XDisplayName(name);
    if (used.empty())
        return "no X display for the window: DISPLAY is not set (or give -display NAME)";
    return "cannot open the X display \"" + used + "\" for the window";
}

void onMenuStatus(int status, int, int)
{
    // GLUT measures a button event on the main window from the window's corner but its menus from
    // the screen's, so such an event would pick the entry it lands on once moved by the window's
    // place on the screen. The release at the end of a drag goes there through X's implicit grab
    // of the press: ended, the release goes to the window under the pointer, the menu's own or,
    // off every menu, the shield's.
    const bool inUse = status == GLUT_MENU_IN_USE;
    if (inUse) {
        Display* const display = glXGetCurrentDisplay();
        if (display == nullptr)
            return;
        XUngrabPointer(display, CurrentTime);
        XFlush(display);
    }
    if (shield.display == nullptr && !openShield())
        return;
    shield.menuInUse = inUse;
    if (inUse) {
        XMapRaised(shield.display, shield.window);
        if (!shield.polling) {
            shield.polling = true;
            glutTimerFunc(shieldPollMs, pollShield, 0);
        }
    } else {
        XUnmapWindow(shield.display, shield.window);
    }
    XFlush(shield.display);
}
