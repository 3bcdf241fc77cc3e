// SPDX-License-Identifier: MIT
// The pointer grab of the press that opens the right-button menu, ended as the menu opens.
#include "app/menuPointer.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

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
