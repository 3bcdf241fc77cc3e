// SPDX-License-Identifier: MIT
// Mouse buttons, drags and the wheel on the main window: what reaches these callbacks is what no
// menu took, so a click that closes a menu never starts a drag.
#include "app/mouse.h"

#include "app/windowSystem.h"
#include "frame/viewerState.h"

#include <GL/freeglut.h>

void onMouseButton(int button, int state, int x, int y)
{
    if (button == GLUT_RIGHT_BUTTON && state == GLUT_DOWN)
        onRightPressWithoutMenu();
    if (button != GLUT_LEFT_BUTTON)
        return;
    viewer.dragging = state == GLUT_DOWN;
    viewer.pointerX = x;
    viewer.pointerY = y;
}

// GLUT calls it while any button is held; only a left drag that began on the window counts.
void onMouseMotion(int x, int y)
{
    if (!viewer.dragging)
        return;
    viewer.dragRight += x - viewer.pointerX;
    viewer.dragDown += y - viewer.pointerY;
    viewer.pointerX = x;
    viewer.pointerY = y;
}

void onMouseWheel(int, int direction, int, int)
{
    viewer.wheelIn += direction; // +1 for a notch away from the user
}

void endDrag()
{
    viewer.dragging = false;
}
