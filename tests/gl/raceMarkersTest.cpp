// SPDX-License-Identifier: MIT
// The race markers in a real Mesa context: drawn in world coordinates under the loaded view, in
// the pulsing green, and the spinning marker leaves the matrix stack as it found it.
#include "frame/clock.h"
#include "race/race.h"
#include "support/glContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int side = 800;

class RaceMarkersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        race = RaceState{};
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(65, 1, 0.1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Unlit, so that the pixels show the marker colour itself.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_COLOR_MATERIAL);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Pixels of exactly the given green with no red or blue.
    static int greenPixels(int minGreen, int maxGreen)
    {
        glFinish();
        std::vector<unsigned char> pixels(side * side * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 3)
            if (pixels[i] == 0 && pixels[i + 2] == 0 && pixels[i + 1] >= minGreen &&
                pixels[i + 1] <= maxGreen)
                ++count;
        return count;
    }
};

TEST_F(RaceMarkersTest, FinishBoxIsDrawnWhereTheViewLooksInHalfGreen)
{
    // Looking at the finish box from 30 units in front of it, far from the first checkpoint.
    gluLookAt(47.5, 2.5, -15, 47.5, 2.5, -47.5, 0, 1, 0);
    startRace(race, elapsedMilliseconds());
    const Vec3 player = {47.5f, 2, 0};
    drawRaceMarkers(passCheckpoints(race, player, elapsedMilliseconds()), race,
                    elapsedMilliseconds());
    EXPECT_EQ(glInteger(GL_LINE_WIDTH), 3);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    // Right after the start t is close to 0, so the green is close to half.
    EXPECT_GT(greenPixels(125, 135), 1000);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(47.5, 2.5, 15, 47.5, 2.5, 40, 0, 1, 0); // facing away
    drawRaceMarkers(passCheckpoints(race, player, elapsedMilliseconds()), race,
                    elapsedMilliseconds());
    EXPECT_EQ(greenPixels(1, 255), 0);
}

TEST_F(RaceMarkersTest, SpinningMarkerLeavesTheStackAsFound)
{
    gluLookAt(49, 2, -40, 49, 1, -47, 0, 1, 0);
    race.finishCountdown = 500;
    glColor3f(0, 1, 0);
    const GLint depth = glInteger(GL_MODELVIEW_STACK_DEPTH);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);

    drawRaceMarkers(passCheckpoints(race, {0, 3, 2}, elapsedMilliseconds()), race,
                    elapsedMilliseconds());

    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), depth);
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(after[i], before[i]) << i;
    EXPECT_GT(greenPixels(250, 255), 100) << "the marker takes the current colour";
    EXPECT_EQ(race.finishCountdown, 500) << "only the frame counts down, after the overlay";
}

} // namespace
