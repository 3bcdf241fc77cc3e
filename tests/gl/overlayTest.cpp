// SPDX-License-Identifier: MIT
// The overlay in a real Mesa context, over a scene that leaves lighting, a glowing material and a
// bound texture behind: the texts keep their own colours at every window size, and the overlay
// leaves the state the next frame starts from.
#include "race/overlay.h"
#include "frame/clock.h"
#include "frame/overlayTexts.h"
#include "frame/viewerState.h"
#include "race/race.h"
#include "support/glContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned char clearRgb[3] = {51, 102, 153};

// The state the frame sets up before its overlay: 2D projection, identity model-view, lighting
// and depth test on, colour tracking on; and what the last model drawn leaves: its glow in the
// material and its texture enabled and bound.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        race = RaceState{};
        showInstructions = false;
        useSide(800);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, 800, 0, 800);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat towardsViewer[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        const GLfloat glow[4] = {0.5f, 0, 0.5f, 1};
        const GLfloat leafGreen[4] = {0.1f, 0.8f, 0.1f, 1};
        glMaterialfv(GL_FRONT, GL_EMISSION, glow);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, leafGreen);
        glColorMaterial(GL_FRONT, GL_EMISSION);
        glEnable(GL_COLOR_MATERIAL);
        const unsigned char green[4 * 4] = {0, 200, 0, 255, 0, 150, 0, 255,
                                            0, 150, 0, 255, 0, 200, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        glEnable(GL_TEXTURE_2D);
        glTexCoord2f(0.25f, 0.25f);
        glColor3f(0, 0.6f, 0);
        glClearColor(clearRgb[0] / 255.0f, clearRgb[1] / 255.0f, clearRgb[2] / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        glDisable(GL_TEXTURE_2D);
        glDeleteTextures(1, &texture);
    }

    void useSide(int viewportSide)
    {
        side = viewportSide;
        glViewport(0, 0, side, side);
    }

    // The overlay as the frame works out its texts and draws them during a race.
    void drawAsTheFrame()
    {
        viewer = ViewerState{};
        viewer.navTarget = racing.navTarget;
        viewer.firstPerson = racing.firstPerson;
        viewer.showInstructions = showInstructions;
        drawOverlay(overlayTexts(elapsedMilliseconds()));
    }

    // The overlay as the frame draws it, read back.
    void drawAndRead()
    {
        drawAsTheFrame();
        glPopMatrix();
        glFinish();
        pixels.assign(std::size_t(side) * side * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    bool is(int x, int y, unsigned char grey) const
    {
        const unsigned char* p = &pixels[(std::size_t(y) * side + x) * 3];
        return p[0] == grey && p[1] == grey && p[2] == grey;
    }

    bool isClear(int x, int y) const
    {
        const unsigned char* p = &pixels[(std::size_t(y) * side + x) * 3];
        return p[0] == clearRgb[0] && p[1] == clearRgb[1] && p[2] == clearRgb[2];
    }

    // Inside the outlined box of a text: glyph pixels in one colour, every one of them ringed by
    // the other, nothing else but the background. Returns the number of glyph pixels.
    int checkOutlined(const PlacedText& t, unsigned char glyph, unsigned char ring) const
    {
        const PixelBox box = outlinedTextBox(t.at, t.text.size());
        int glyphs = 0;
        for (int y = std::max(box.bottom, 0); y < std::min(box.top, side); ++y)
            for (int x = std::max(box.left, 0); x < std::min(box.right, side); ++x) {
                if (!is(x, y, glyph)) {
                    EXPECT_TRUE(is(x, y, ring) || isClear(x, y))
                        << t.text << " at " << x << "," << y;
                    continue;
                }
                ++glyphs;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= side || ny >= side)
                            continue;
                        EXPECT_TRUE(is(nx, ny, glyph) || is(nx, ny, ring))
                            << t.text << " unringed at " << nx << "," << ny;
                    }
            }
        return glyphs;
    }

    const StatusSettings racing = {navPlayer, 1, 0, false};
    bool showInstructions = false;
    GLuint texture = 0;
    int side = 800;
    std::vector<unsigned char> pixels;
};

TEST_F(Overlay, LeavesTheStateTheNextFrameStartsFrom)
{
    startRace(race, elapsedMilliseconds());
    race.finishCountdown = 5;
    showInstructions = true;
    const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    glTranslatef(3, 4, 0); // the push must keep this below an identity top

    drawAsTheFrame();

    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth + 1);
    GLfloat top[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, top);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(top[i], i % 5 == 0 ? 1 : 0) << i;
    // The next frame's race markers take their colour through the tracked emission.
    EXPECT_EQ(glInteger(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(glInteger(GL_COLOR_MATERIAL_PARAMETER), GL_EMISSION);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2], 0);
    GLfloat emission[4];
    GLfloat diffuse[4];
    GLfloat ambient[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(emission[i], 0) << i;
        EXPECT_FLOAT_EQ(diffuse[i], 1) << i;
        EXPECT_FLOAT_EQ(ambient[i], 1) << i;
    }
    // Everything switched off for the texts is back on; the texture stays bound.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GLuint(glInteger(GL_TEXTURE_BINDING_2D)), texture);
    GLfloat texCoord[4];
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);
    EXPECT_FLOAT_EQ(texCoord[0], 0.25f);
    EXPECT_EQ(race.finishCountdown, 5) << "the frame counts down after the overlay";
    glPopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Overlay, StatusLinesBlackAndRaceTimeWhiteEachInTheOtherColoursRingAtEverySide)
{
    for (int s : {800, 500, 300, 200}) {
        SCOPED_TRACE("side " + std::to_string(s));
        SetUp();
        useSide(s);
        startRace(race, elapsedMilliseconds());
        race.raceState = stopwatchStopped;
        race.raceElapsed = 123456;
        drawAndRead();
        for (const PlacedText& line : placeStatusLines(statusLines(racing), side))
            EXPECT_GT(checkOutlined(line, 0, 255), 20) << line.text;
        EXPECT_GT(checkOutlined(placeRaceTime("123.456", side), 255, 0), 40);
        // Nothing of the overlay elsewhere: the middle of the window is untouched.
        EXPECT_TRUE(isClear(side / 2, side / 2));
        TearDown();
    }
}

TEST_F(Overlay, InstructionsWhiteOnTheirBackdropCoverTheStatusLinesAtEverySide)
{
    for (int s : {800, 500, 300}) {
        SCOPED_TRACE("side " + std::to_string(s));
        SetUp();
        useSide(s);
        showInstructions = true;
        startRace(race, elapsedMilliseconds());
        drawAndRead();
        const PageLayout page = placeInstructions(side, 1);
        const PixelBox& b = page.backdrop;
        int white = 0;
        for (int y = b.bottom; y < b.top; ++y)
            for (int x = b.left; x < b.right; ++x) {
                ASSERT_TRUE(is(x, y, 0) || is(x, y, 255)) << x << "," << y;
                white += is(x, y, 255);
            }
        EXPECT_GT(white, 2000);
        EXPECT_TRUE(isClear(b.left - 1, side / 2)) << "the backdrop ends where the layout says";
        // The first line, "Instuctions on operation and controls: ", has its glyphs in white.
        const PlacedText& first = page.lines.front();
        int firstWhite = 0;
        for (int y = first.at.y - 2; y < first.at.y + 11; ++y)
            for (int x = first.at.x; x < first.at.x + 39 * 8 && x < side; ++x)
                firstWhite += is(x, y, 255);
        EXPECT_GT(firstWhite, 150);
        // Between the backdrop's edge and the page's text the status lines are hidden: no ring.
        for (int y = side - 55; y < b.top; ++y)
            for (int x = b.left; x < page.lines.front().at.x; ++x)
                EXPECT_TRUE(is(x, y, 0)) << x << "," << y;
        TearDown();
    }
}

} // namespace
