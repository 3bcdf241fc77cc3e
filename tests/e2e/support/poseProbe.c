// SPDX-License-Identifier: MIT
/* Preloaded into the program by the record tests: logs, for every frame, where the player's car
 * and the ghost were drawn, as the GL calls placed them, and the texts the overlay drew.
 * - SKYVARN_POSE_LOG names the file; each buffer swap appends one line
 *   "car X Y Z HEADING ghost X Y Z HEADING", with "ghost -" in a frame without a ghost, then a
 *   tab and each text of the frame once, in the order drawn, tab-separated. A text is the glyphs
 *   drawn from one raster position; its ring, drawn again from the positions around it, is not
 *   counted again.
 * - The car is the first model of the scene, so its glTranslatef is the frame's first one; the
 *   ghost is drawn inside the frame's only glPushAttrib(GL_ALL_ATTRIB_BITS). Each pose is the
 *   translation and then the angle of the first turn about the vertical axis after it.
 * Floats are written with nine significant digits, so that they read back exactly. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Pose {
    int translated; /* the translation is known */
    int turned;     /* and the heading after it */
    float x, y, z, heading;
};

static struct Pose car, ghost;
static int inGhost;

/* The frame's texts, each once, tab-separated; and the one being drawn. */
static char texts[16384];
static char text[512];
static size_t textLength;

static void endText(void)
{
    if (textLength == 0)
        return;
    text[textLength] = 0;
    textLength = 0;
    /* A ring pass repeats a text drawn just before. */
    const size_t known = strlen(texts);
    const char* last = strrchr(texts, '\t');
    if (last && strcmp(last + 1, text) == 0)
        return;
    if (known + strlen(text) + 2 < sizeof texts) {
        texts[known] = '\t';
        strcpy(texts + known + 1, text);
    }
}

void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    static void (*real)(GLfloat, GLfloat, GLfloat);
    if (!real)
        real = (void (*)(GLfloat, GLfloat, GLfloat))dlsym(RTLD_NEXT, "glRasterPos3f");
    endText();
    real(x, y, z);
}

void glutBitmapCharacter(void* font, int character)
{
    static void (*real)(void*, int);
    if (!real)
        real = (void (*)(void*, int))dlsym(RTLD_NEXT, "glutBitmapCharacter");
    if (textLength + 1 < sizeof text)
        text[textLength++] = (char)character;
    real(font, character);
}

static void* next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

static struct Pose* current(void)
{
    return inGhost ? &ghost : &car;
}

void glPushAttrib(GLbitfield mask)
{
    static void (*real)(GLbitfield);
    if (!real)
        real = (void (*)(GLbitfield))next("glPushAttrib");
    if (mask == GL_ALL_ATTRIB_BITS)
        inGhost = 1;
    real(mask);
}

void glPopAttrib(void)
{
    static void (*real)(void);
    if (!real)
        real = (void (*)(void))next("glPopAttrib");
    inGhost = 0;
    real();
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    static void (*real)(GLfloat, GLfloat, GLfloat);
    if (!real)
        real = (void (*)(GLfloat, GLfloat, GLfloat))next("glTranslatef");
    struct Pose* p = current();
    if (!p->translated) {
        p->translated = 1;
        p->x = x;
        p->y = y;
        p->z = z;
    }
    real(x, y, z);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    static void (*real)(GLfloat, GLfloat, GLfloat, GLfloat);
    if (!real)
        real = (void (*)(GLfloat, GLfloat, GLfloat, GLfloat))next("glRotatef");
    struct Pose* p = current();
    if (p->translated && !p->turned && x == 0 && y == 1 && z == 0) {
        p->turned = 1;
        p->heading = angle;
    }
    real(angle, x, y, z);
}

static void writePose(FILE* log, const char* name, const struct Pose* p)
{
    if (p->turned)
        fprintf(log, "%s %.9g %.9g %.9g %.9g", name, p->x, p->y, p->z, p->heading);
    else
        fprintf(log, "%s -", name);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static void (*real)(Display*, GLXDrawable);
    static FILE* log;
    if (!real)
        real = (void (*)(Display*, GLXDrawable))next("glXSwapBuffers");
    if (!log && getenv("SKYVARN_POSE_LOG"))
        log = fopen(getenv("SKYVARN_POSE_LOG"), "w");
    endText();
    if (log) {
        writePose(log, "car", &car);
        writePose(log, " ghost", &ghost);
        fputs(texts, log);
        fputc('\n', log);
        fflush(log);
    }
    texts[0] = 0;
    car.translated = car.turned = ghost.translated = ghost.turned = 0;
    real(display, drawable);
}
