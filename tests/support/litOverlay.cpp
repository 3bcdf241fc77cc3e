// SPDX-License-Identifier: MIT
// The lit overlay drawn in the 800-unit space: the texts take the lit colour of their raster
// position, textured with whatever the last model left bound, at the places of the 800 by 800
// layout whatever the window. Linked into a probe in place of the overlay, it shows what the
// scene and the race markers keep when the overlay draws its texts in their own colours.
#include "race/overlay.h"

#include <GL/freeglut.h>

namespace {

void drawText(float x, float y, float z, const std::string& text)
{
    glRasterPos3f(x, y, z);
    for (const char c : text)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
}

void drawRaceTime(const std::string& time)
{
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(1, 1, 1);
    drawText(raceTimeX, raceTimeY, 0, time);
}

void drawInstructions()
{
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(1, 1, 1);
    for (const OverlayText& line : instructionLines())
        drawText(line.x, line.y, 0, line.text);
    glColor3f(0, 0, 0);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(10, 790, 0);
    glVertex3f(790, 790, 0);
    glVertex3f(10, 10, 0);
    glVertex3f(790, 10, 0);
    glEnd();
}

void drawStatusLines(const StatusLines& lines)
{
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0, 0, 0);
    for (const OverlayText& line : lines)
        drawText(line.x, line.y, 0, line.text);
}

} // namespace

// The lit overlay has no record rows and no notice line.
void drawOverlay(const OverlayTexts& texts)
{
    if (!texts.raceTime.empty())
        drawRaceTime(texts.raceTime);
    if (texts.instructions)
        drawInstructions();
    drawStatusLines(texts.status);
}
