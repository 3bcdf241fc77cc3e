// SPDX-License-Identifier: MIT
// Whole frames in a real Mesa context, checked for what a user would see: the car, the chase
// camera and the race's position checks move together, and the race time sits at the middle of
// the bottom edge.
#include "app/menus.h"
#include "app/startup.h"
#include "frame/frame.h"
#include "frame/navigation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/race.h"
#include "support/glContext.h"
#include "support/vec3Expect.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class FrameSteps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureGlContext();
        initScene();
        onReshape(800, 800);
    }

    void SetUp() override
    {
        viewer = ViewerState{};
        race = RaceState{};
    }
};

TEST_F(FrameSteps, OneFrameMovesTheCarTheChaseCameraAndTheRaceChecksTogether)
{
    onMainMenu(startRaceValue); // First Person, player navigation, facing -z
    // The first checkpoint's near face is z = -45; one step of 0.2 forward crosses it.
    viewer.playerPosition = {-40, 2, -44.9f};
    viewer.upDownKey = +1;
    displayFrame();
    viewer.upDownKey = 0;

    EXPECT_LT(viewer.playerPosition.z, -45) << "the step was taken";
    EXPECT_FALSE(race.checkpointActive[firstCheckpointFlag]) << "the race saw the new position";
    // Drawn in the same frame from the same position, not from the one before.
    EXPECT_TRUE(sameBits(hcarModel.position, viewer.playerPosition)) << "the car";
    EXPECT_EQ(hcarModel.rotation.y, viewer.playerHeading);
    EXPECT_TRUE(sameBits(cameraView().centre, viewer.playerPosition))
        << "the chase camera's centre";
}

// Where each glBitmap of a frame starts, in window pixels from the bottom left, read in feedback
// mode: the text's placement whatever its colour or outline.
struct Glyph {
    float x, y;
};

std::vector<Glyph> glyphsOfOneFrame()
{
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    displayFrame();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    std::vector<Glyph> glyphs;
    for (GLint i = 0; i < used;) {
        const GLint token = GLint(buffer[std::size_t(i++)]);
        switch (token) {
        case GL_BITMAP_TOKEN:
            glyphs.push_back({buffer[std::size_t(i)], buffer[std::size_t(i + 1)]});
            i += 2;
            break;
        case GL_POINT_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            i += 2;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            i += 4;
            break;
        case GL_POLYGON_TOKEN:
            i += 1 + 2 * GLint(buffer[std::size_t(i)]);
            break;
        case GL_PASS_THROUGH_TOKEN:
            i += 1;
            break;
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return glyphs;
        }
    }
    return glyphs;
}

TEST_F(FrameSteps, RaceTimeStartsAtTheMiddleOfTheBottomEdge)
{
    const std::vector<Glyph> before = glyphsOfOneFrame();
    onMainMenu(startRaceValue);
    const std::vector<Glyph> during = glyphsOfOneFrame();
    ASSERT_GT(during.size(), before.size()) << "no race time drawn";

    // The status lines sit at the top; the race time is the only text in the bottom half.
    std::vector<Glyph> bottom;
    for (const Glyph& g : during)
        if (g.y < 400)
            bottom.push_back(g);
    ASSERT_FALSE(bottom.empty());
    bool atOrigin = false;
    for (const Glyph& g : bottom) {
        atOrigin = atOrigin || (g.x == 400 && g.y == 16);
        // An outline may draw the glyphs again a pixel or two aside; nothing lies further out.
        EXPECT_GE(g.x, 398) << "glyph at " << g.x << ", " << g.y;
        EXPECT_GE(g.y, 14) << "glyph at " << g.x << ", " << g.y;
        EXPECT_LE(g.y, 18) << "glyph at " << g.x << ", " << g.y;
    }
    EXPECT_TRUE(atOrigin) << "no glyph starts at (400, 16)";
}

// The race time and the page agree on whether the time is on screen, in every frame that shows
// it: the finish display's last frame too, which ends it.
TEST_F(FrameSteps, LastFrameOfTheFinishDisplayKeepsThePageOffTheRaceTimeRow)
{
    // At 300 pixels the page's line "Light  - Right Arrow ..." would start at y = 20, its glyph
    // cells reaching down into the race time's row.
    glViewport(0, 0, 300, 300);
    viewer.showInstructions = true;
    race.finishCountdown = 1;
    const std::vector<Glyph> glyphs = glyphsOfOneFrame();
    glViewport(0, 0, 800, 800);

    EXPECT_EQ(race.finishCountdown, 0);
    bool raceTime = false;
    for (const Glyph& g : glyphs) {
        raceTime = raceTime || (g.x == 150 && g.y == 16);
        EXPECT_FALSE(g.y >= 19 && g.y <= 21) << "page line drawn at " << g.x << ", " << g.y;
    }
    EXPECT_TRUE(raceTime) << "the final time is not drawn";
}

} // namespace
