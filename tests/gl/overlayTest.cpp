// The overlay in a real Mesa context: the push it leaves, the tracked material term, and the
// instructions page as white text on its black backdrop.
#include "race/overlay.h"
#include "frame/clock.h"
#include "frame/viewerState.h"
#include "race/race.h"
#include "support/glContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int side = 800; // the test window, which is the overlay space pixel for pixel

// The state the frame sets up before its overlay: 2D projection, identity model-view, lighting
// and depth test on, colour tracking on, no texture.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        race = RaceState{};
        viewer = ViewerState{};
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, side, 0, side);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat towardsViewer[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_COLOR_MATERIAL);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(Overlay, LeavesOneIdentityPushWithBlackEmissionTracked)
{
    startRace(viewer, elapsedMilliseconds());
    race.finishCountdown = 5;
    viewer.showInstructions = true;
    const GLint depth = integer(GL_MODELVIEW_STACK_DEPTH);
    glTranslatef(3, 4, 0); // the push must keep this below an identity top

    drawOverlay(viewer, elapsedMilliseconds());

    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), depth + 1);
    GLfloat top[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, top);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(top[i], i % 5 == 0 ? 1 : 0) << i;
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_EMISSION);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0] + colour[1] + colour[2], 0);
    EXPECT_EQ(race.finishCountdown, 4);
    glPopMatrix();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Overlay, InstructionsStayWhiteOnTheBackdropDrawnAfterThem)
{
    viewer.showInstructions = true;
    drawOverlay(viewer, elapsedMilliseconds());
    glPopMatrix();
    glFinish();
    std::vector<unsigned char> pixels(side * side * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const auto at = [&](int x, int y) { return &pixels[(y * side + x) * 3]; };

    const unsigned char* outside = at(5, 400);
    EXPECT_EQ(outside[2], 153) << "the backdrop ends 10 units from the edge";
    const unsigned char* blank = at(700, 100);
    EXPECT_EQ(blank[0] + blank[1] + blank[2], 0) << "the backdrop is black";

    // The first line, "Instuctions on operation and controls: ", from its baseline at 775.
    int white = 0;
    int other = 0;
    for (int y = 770; y < 790; ++y)
        for (int x = 15; x < 15 + 39 * 8; ++x) {
            const unsigned char* p = at(x, y);
            if (p[0] > 240 && p[1] > 240 && p[2] > 240)
                ++white;
            else if (p[0] + p[1] + p[2] != 0)
                ++other;
        }
    EXPECT_GT(white, 200);
    EXPECT_EQ(other, 0);
}

} // namespace
