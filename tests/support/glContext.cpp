// SPDX-License-Identifier: MIT
// One freeglut window per GL test program, created on first use.
#include "support/glContext.h"

#include <GL/freeglut.h>

void ensureGlContext()
{
    static bool created = false;
    if (created)
        return;
    int argc = 1;
    char name[] = "skyvarnGlTest";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 800);
    glutCreateWindow("Skyvarn GL test");
    created = true;
}

GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}
