// SPDX-License-Identifier: MIT
// A real Mesa context for in-process GL tests: one visible 800 by 800 freeglut window on the X
// display.
#pragma once

#include <GL/gl.h>

// Creates the window (800x800, double-buffered RGB with depth) once per test program and makes
// its context current. Requires DISPLAY.
void ensureGlContext();

// One integer of GL state, e.g. glInteger(GL_MATRIX_MODE).
GLint glInteger(GLenum name);
