// SPDX-License-Identifier: MIT
// The overlay drawn as bitmap text over the scene, in colours of its own: the texts are drawn
// unlit and untextured, the status lines black with a white ring, the race time and the records'
// texts above it in their colours with a black ring, the instructions page white on its black
// backdrop.
#include "race/overlay.h"

#include "mesh/rgb.h"

#include <GL/freeglut.h>
#include <algorithm>

namespace {

// A gap ahead of the ghost and behind it, told apart by players who cannot tell red from green
// (blue against orange), and the run just driven; each at least 8:1 against black.
constexpr Rgb aheadBlue = {0.35f, 0.65f, 1};
constexpr Rgb behindOrange = {1, 0.6f, 0.15f};
constexpr Rgb newBestGold = {1, 0.85f, 0};

// The eight raster offsets, in pixels, that together draw the one-pixel ring around a text.
constexpr PixelPoint ringOffsets[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                      {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
static_assert(outlineWidthPx == 1, "the ring offsets draw a ring one pixel wide");

void setColour(Rgb c)
{
    glColor3f(c.red, c.green, c.blue);
}

// The viewport the overlay space covers, as a square of its shorter side.
Viewport currentViewport()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[0], viewport[1], std::max(1, std::min(viewport[2], viewport[3]))};
}

// The material the overlay leaves tracked is what the next frame's race markers take their
// colour through, so it is set although the texts do not take their colour from it: the race
// time and the page track ambient and diffuse in white, the status lines leave black emission
// tracked.
void trackMaterial(GLenum term, Rgb c)
{
    glColorMaterial(GL_FRONT, term);
    setColour(c);
}

// Lighting and texturing are off while the texts are drawn, so each shows its own colour whatever
// the scene left lit or bound; colour tracking is off too, so the texts' colours stay out of the
// material. The colour, raster position and everything switched here come back as they were.
template <typename Draw> void drawUnlitUntextured(Draw draw)
{
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_COLOR_MATERIAL);
    draw();
    glPopAttrib();
}

// The raster position goes through the overlay space, as glRasterPos needs, to the text's own
// pixel, and is then moved by whole pixels with an empty glBitmap onto the pixel wanted: exactly
// the text's (a position in units can land a hair off it at most window sides), or one aside for
// a pass of the ring, which may lie just outside the window where a raster position would not be
// valid. In the 800 pixel window the first step alone is exact. Each glyph then moves the raster
// position on by its width; all keep the depth of the overlay plane.
void drawGlyphs(const Viewport& v, PixelPoint text, PixelPoint target, const std::string& glyphs)
{
    const float unitsPerPixel = overlayLayoutSide / float(v.side);
    glRasterPos3f(float(text.x) * unitsPerPixel, float(text.y) * unitsPerPixel, 0);
    GLfloat raster[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glBitmap(0, 0, 0, 0, float(v.x + target.x) - raster[0], float(v.y + target.y) - raster[1],
             nullptr);
    for (const char c : glyphs)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(c));
}

// The text first, then its ring from the eight neighbouring raster positions, all at the overlay's
// depth: the depth test (less-than) keeps the ring off every glyph pixel already drawn, this
// text's and any other's.
void drawOutlined(const Viewport& v, const PlacedText& t, Rgb textColour, Rgb ringColour)
{
    setColour(textColour);
    drawGlyphs(v, t.at, t.at, t.text);
    setColour(ringColour);
    for (const PixelPoint& d : ringOffsets)
        drawGlyphs(v, t.at, {t.at.x + d.x, t.at.y + d.y}, t.text);
}

Rgb rowColour(RowColour colour)
{
    switch (colour) {
    case RowColour::ahead:
        return aheadBlue;
    case RowColour::behind:
        return behindOrange;
    case RowColour::gold:
        return newBestGold;
    case RowColour::white:
        break;
    }
    return white;
}

// The race time, then the rows above it in their colours, in the time's style.
void drawRaceTexts(const Viewport& v, const OverlayTexts& texts,
                   const std::vector<PlacedText>& placed)
{
    trackMaterial(GL_AMBIENT_AND_DIFFUSE, white);
    drawUnlitUntextured([&] {
        drawOutlined(v, placed[0], white, black);
        for (std::size_t i = 1; i < placed.size(); ++i)
            drawOutlined(v, placed[i], rowColour(texts.raceRows[i - 1].colour), black);
    });
}

// The backdrop comes after the text at the same depth: the depth test keeps it off the glyphs
// (and off the race time), while it hides the scene and the status lines drawn later behind it.
void drawBackdrop(const PixelBox& box, int side)
{
    const float unitsPerPixel = overlayLayoutSide / float(side);
    const float left = float(box.left) * unitsPerPixel;
    const float right = float(box.right) * unitsPerPixel;
    const float bottom = float(box.bottom) * unitsPerPixel;
    const float top = float(box.top) * unitsPerPixel;
    setColour(black);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(left, top, 0);
    glVertex3f(right, top, 0);
    glVertex3f(left, bottom, 0);
    glVertex3f(right, bottom, 0);
    glEnd();
}

void drawInstructions(const Viewport& v, const PageLayout& page)
{
    trackMaterial(GL_AMBIENT_AND_DIFFUSE, white);
    drawUnlitUntextured([&] {
        setColour(white);
        for (const PlacedText& line : page.lines)
            drawGlyphs(v, line.at, line.at, line.text);
        drawBackdrop(page.backdrop, v.side);
    });
}

// The push is popped by the frame once the overlay is done.
void drawStatusLines(const Viewport& v, const std::vector<PlacedText>& lines)
{
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glPushMatrix();
    glLoadIdentity();
    setColour(black);
    drawUnlitUntextured([&] {
        for (const PlacedText& line : lines)
            drawOutlined(v, line, black, white);
    });
}

// In the status lines' colours, with the model-view matrix they leave loaded.
void drawNotice(const Viewport& v, const PlacedText& notice)
{
    drawUnlitUntextured([&] { drawOutlined(v, notice, black, white); });
}

} // namespace

void drawOverlay(const OverlayTexts& texts)
{
    const Viewport v = currentViewport();
    const OverlayLayout layout = layOutOverlay(texts, v.side);
    if (!layout.raceTexts.empty())
        drawRaceTexts(v, texts, layout.raceTexts);
    if (texts.instructions)
        drawInstructions(v, layout.page);
    drawStatusLines(v, layout.statusLines);
    for (const PlacedText& notice : layout.notice)
        drawNotice(v, notice);
}
