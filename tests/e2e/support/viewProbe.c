// SPDX-License-Identifier: MIT
/* Preloaded into the program by the mouse tests: logs, for every frame, where the frame placed
 * the camera and the lights, as the GL calls placed them.
 * - SKYVARN_VIEW_LOG names the file; each buffer swap of a frame appends one line
 *   "eye X Y Z light ANGLE": the eye of the frame's gluLookAt and the angle of the turn about
 *   the vertical axis that places the lights right after it.
 * - Swaps without a gluLookAt (the menus' own windows) write nothing.
 * Floats are written with nine significant digits, so that they read back exactly. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static int looked;      /* a gluLookAt came in this frame */
static int lightsNext;  /* the next turn about y places the lights */
static double eye[3];
static float lightAngle;

static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ)
{
    static void (*real)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                        GLdouble, GLdouble);
    if (!real)
        real = (void (*)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
                         GLdouble, GLdouble))next("gluLookAt");
    looked = lightsNext = 1;
    eye[0] = eyeX;
    eye[1] = eyeY;
    eye[2] = eyeZ;
    real(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    static void (*real)(GLfloat, GLfloat, GLfloat, GLfloat);
    if (!real)
        real = (void (*)(GLfloat, GLfloat, GLfloat, GLfloat))next("glRotatef");
    if (lightsNext && x == 0 && y == 1 && z == 0) {
        lightsNext = 0;
        lightAngle = angle;
    }
    real(angle, x, y, z);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable);
    static FILE* log;
    if (!real)
        real = (void (*)(Display*, GLXDrawable))next("glXSwapBuffers");
    if (!log && getenv("SKYVARN_VIEW_LOG"))
        log = fopen(getenv("SKYVARN_VIEW_LOG"), "w");
    if (log && looked) {
        fprintf(log, "eye %.9g %.9g %.9g light %.9g\n", (float)eye[0], (float)eye[1],
                (float)eye[2], lightAngle);
        fflush(log);
    }
    looked = lightsNext = 0;
    real(display, drawable);
}
