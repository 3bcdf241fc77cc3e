// SPDX-License-Identifier: MIT
// A first look at the display before GLUT opens it, and the pointer grab of the press that opens
// the right-button menu, ended as the menu opens.
#include "app/windowSystem.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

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
    if (status != GLUT_MENU_IN_USE)
        return;
    // The press starts X's implicit grab, which would deliver the release to the main window,
    // and GLUT measures a release there from the window's corner but its menus from the
    // screen's: a drag would pick the wrong entry, or none, wherever the window is not at the
    // screen's corner. Without the grab the release reaches the menu window under the pointer.
    Display* const display = glXGetCurrentDisplay();
    if (display == nullptr)
        return;
    XUngrabPointer(display, CurrentTime);
    XFlush(display);
}
