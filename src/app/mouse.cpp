// SPDX-License-Identifier: MIT
// Mouse buttons on the main window: what reaches the callback is what no menu took.
#include "app/mouse.h"

#include "app/windowSystem.h"

#include <GL/freeglut.h>

void onMouseButton(int button, int state, int, int)
{
    if (button == GLUT_RIGHT_BUTTON && state == GLUT_DOWN)
        onRightPressWithoutMenu();
}
