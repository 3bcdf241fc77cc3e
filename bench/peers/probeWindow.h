// SPDX-License-Identifier: MIT
// The window of the drawing probes: the program's own window and start-up state, shown once, with
// the model-view matrix at the identity and the whole window as the viewport.
#pragma once

#include "app/startup.h"

#include <GL/freeglut.h>

namespace probeWindow {

constexpr int side = 800;
inline bool shown = false;

inline void onDisplay()
{
    shown = true;
}

} // namespace probeWindow

// Opens the window, runs initScene and returns once the window has been shown.
inline void openProbeWindow(int& argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(probeWindow::side, probeWindow::side);
    glutCreateWindow("Skyvarn");
    glutDisplayFunc(probeWindow::onDisplay);
    initScene();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, probeWindow::side, probeWindow::side);
    while (!probeWindow::shown)
        glutMainLoopEvent();
}
