// SPDX-License-Identifier: MIT
// The other car's back-and-forth path, the saucer's rectangle and its glow.
#include "frame/animation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Steps animateScene() by hand and compares the global animation state, and the two models it
// drives, with positions, headings and emission worked out in advance. The fixture puts those
// globals back to a known start before each test, because the tests count their frames from there.
// Two tests follow the car and the saucer long enough to see turns and a repeated lap; the others
// cover the saucer's glow, the viewer switch that stops it, and headings that match no direction
// of travel.
class Animation : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer = ViewerState{};
        animation = AnimationState{};
        // Zeroed positions differ from where the scene puts the car and the saucer, so the later
        // model checks pass because a frame wrote the values, not because an earlier test left
        // them there.
        for (Model* m : {&concarModel, &saucerModel}) {
            m->position = Vec3{};
            m->rotation = Vec3{};
        }
        // The fourth component is 0.75 so that a glow update that touched it would show; the glow
        // test still expects 0.75 after a frame.
        const float designEmission[4] = {0.5f, 0, 0.5f, 0.75f};
        std::copy(designEmission, designEmission + 4, saucerModel.emission);
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            animateScene();
    }
};

TEST_F(Animation, OtherCarTurnsOnAFrameOfItsOwnAtEachEnd)
{
    const float step = 1.0f / 6.0f;
    int turns = 0;
    for (int frame = 1; frame <= 1500; ++frame) {
        // Read before the frame runs, so on a turning frame x is the place where the car had
        // already overshot its limit.
        const float x = animation.concarPosition.x;
        const float heading = animation.concarHeading;
        animateScene();
        SCOPED_TRACE("frame " + std::to_string(frame));
        const float moved = animation.concarPosition.x - x;
        if (animation.concarHeading != heading) {
            ++turns;
            ASSERT_EQ(moved, 0) << "a turning frame moved the car";
            if (heading == 90) {
                // The car has passed 80, but by no more than one step; the extra 1e-3 absorbs the
                // rounding of hundreds of additions of 1/6.
                ASSERT_GT(x, 80);
                ASSERT_LE(x, 80 + step + 1e-3f);
                ASSERT_EQ(animation.concarHeading, -90);
            } else {
                ASSERT_LT(x, -40);
                ASSERT_GE(x, -40 - step - 1e-3f);
                ASSERT_EQ(animation.concarHeading, 90);
            }
        } else {
            // 1/6 in single precision, not 0 from an integer division; the sum drifts a little.
            ASSERT_NEAR(moved, heading > 0 ? step : -step, 1e-4f);
        }
        // Exact equality holds despite the drift, because the model must carry the very float held
        // in the animation state.
        ASSERT_EQ(concarModel.position.x, animation.concarPosition.x);
        ASSERT_EQ(concarModel.position.y, 2);
        ASSERT_EQ(concarModel.position.z, 28);
        ASSERT_EQ(concarModel.rotation.y, animation.concarHeading);
    }
    // 60 / (1/6) frames out, a turn, 120 / (1/6) back, a turn, 120 / (1/6) out again.
    EXPECT_EQ(turns, 2);
    // With the second turn near frame 1086, 414 steps of 1/6 remain, or 69 units: -40 + 69 = 29.
    // The tolerance of 1 allows for six frames of doubt about the turns.
    EXPECT_NEAR(animation.concarPosition.x, -40 + (1500 - 1086) * step, 1.0f);
}

TEST_F(Animation, SaucerFliesItsRectangleAndRepeatsIt)
{
    struct Corner {
        int frame;
        float x;
        float z;
        float heading;
    };
    // Each side runs until the saucer is one step past its turning point; the turn is a frame.
    const Corner corners[] = {
        {1, 48.75f, -48, 0},
        {397, -50.25f, -48, 0},
        {398, -50.25f, -48, 90},
        {771, -50.25f, 45.25f, 90},
        {772, -50.25f, 45.25f, 180},
        {1170, 49.25f, 45.25f, 180},
        {1171, 49.25f, 45.25f, 270},
        {1545, 49.25f, -48.25f, 270},
        {1546, 49.25f, -48.25f, 0},
        {1546 + 1548, 49.25f, -48.25f, 0},
        {1546 + 1548 + 399, -50.25f, -48.25f, 90},
    };
    int done = 0;
    for (const Corner& c : corners) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        // The table counts frames from the start, so each row runs just the difference: 397 to 398
        // is one frame, the turn. The first lap takes 1546 frames and the next 1548, because the
        // start (49, -48) lies one step inside the corner (49.25, -48.25) on both axes.
        frames(c.frame - done);
        done = c.frame;
        // Steps of 0.25 from 49 and -48 are exact in single precision.
        EXPECT_EQ(animation.saucerPosition.x, c.x);
        EXPECT_EQ(animation.saucerPosition.y, 50);
        EXPECT_EQ(animation.saucerPosition.z, c.z);
        EXPECT_EQ(animation.saucerHeading, c.heading);
        EXPECT_EQ(saucerModel.position.x, c.x);
        EXPECT_EQ(saucerModel.position.z, c.z);
        EXPECT_EQ(saucerModel.rotation.y, c.heading);
    }
}

TEST_F(Animation, SaucerGlowsWithItsPositionUnderDesignMaterials)
{
    frames(1);
    // (|sin(0.25 * 48.75)|, |cos(0.25 * -48)|, |sin(6.25 * -48)|) * 0.5, arguments in radians.
    EXPECT_NEAR(saucerModel.emission[0], 0.184936f, 1e-5f);
    EXPECT_NEAR(saucerModel.emission[1], 0.421927f, 1e-5f);
    EXPECT_NEAR(saucerModel.emission[2], 0.499878f, 1e-5f);
    EXPECT_EQ(saucerModel.emission[3], 0.75f);

    // 397 frames in total: 49 - 397 * 0.25 = -50.25, and a quarter of that is the -12.5625 below.
    frames(396); // at (-50.25, 50, -48)
    EXPECT_NEAR(saucerModel.emission[0], 0.5f * std::fabs(std::sin(-12.5625)), 1e-5f);
}

TEST_F(Animation, WithoutDesignMaterialsTheEmissionStaysUntilDesignReturns)
{
    viewer.designMaterials = false;
    const float black[4] = {0, 0, 0, 0.75f};
    // Green would be about 0.42 at z = -48, so a glow written during these frames could not pass
    // for black.
    std::copy(black, black + 4, saucerModel.emission);
    frames(10);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(saucerModel.emission[k], black[k]) << "component " << k;
    EXPECT_EQ(saucerModel.position.x, 46.5f); // it still flies

    viewer.designMaterials = true;
    // The saucer is still on its first side, which runs along x, so green keeps the value from the
    // glow test.
    frames(1); // now at x = 46.25, z = -48
    EXPECT_NEAR(saucerModel.emission[0], 0.5f * std::fabs(std::sin(11.5625)), 1e-5f);
    EXPECT_NEAR(saucerModel.emission[1], 0.421927f, 1e-5f);
}

TEST_F(Animation, HeadingsOffTheirValuesStopTheMotion)
{
    // 45 is no heading on either path, so neither object may move or turn.
    animation.concarHeading = 45;
    animation.saucerHeading = 45;
    frames(3);
    EXPECT_EQ(animation.concarPosition.x, 20);
    EXPECT_EQ(animation.saucerPosition.x, 49);
    EXPECT_EQ(animation.saucerPosition.z, -48);

    // Within the 0.0001-degree tolerance a heading still counts.
    animation = AnimationState{};
    animation.concarHeading = 90.00009f;
    animation.saucerHeading = 89.99991f;
    frames(1);
    EXPECT_NEAR(animation.concarPosition.x, 20 + 1.0f / 6.0f, 1e-5f);
    // 89.99991 counts as 90, the side on which z grows: -48 + 0.25.
    EXPECT_EQ(animation.saucerPosition.z, -47.75f);
}

} // namespace
