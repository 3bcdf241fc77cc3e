// The overlay as it was before its texts got colours of their own: lit, textured with whatever
// the last model left bound, and placed in the 800 by 800 space whatever the window. Linked into
// a probe in place of the overlay, so the probe draws exactly what the program drew then.
#include "race/overlayText.h"

#include <GL/freeglut.h>

namespace {

void drawText(float x, float y, float z, const std::string& text)
{
    glRasterPos3f(x, y, z);
    for (const char c : text)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
}

void drawRaceTime(int nowMs)
{
    if (!raceTimeShown(race))
        return;
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(1, 1, 1);
    drawText(raceTimeX, raceTimeY, 0, formatFloat(raceSeconds(race, nowMs)));
    countDownFinish(race);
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

void drawStatusLines(const RaceView& view)
{
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0, 0, 0);
    for (const OverlayText& line : statusLines(view))
        drawText(line.x, line.y, 0, line.text);
}

} // namespace

void drawOverlay(const RaceView& view, int nowMs)
{
    drawRaceTime(nowMs);
    if (view.showInstructions)
        drawInstructions();
    drawStatusLines(view);
}
