// SPDX-License-Identifier: MIT
// The light placement and the loaded view against a real Mesa context.
#include "frame/navigation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "support/glContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Direction {
    float x, y, z;
};

class Lights : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        viewer = ViewerState{};
        hcarModel.position = Vec3{};
        hcarModel.rotation = Vec3{};
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static void expectLight(GLenum light, Direction expected)
    {
        GLfloat position[4] = {};
        glGetLightfv(light, GL_POSITION, position);
        EXPECT_NEAR(position[0], expected.x, 1e-3f);
        EXPECT_NEAR(position[1], expected.y, 1e-3f);
        EXPECT_NEAR(position[2], expected.z, 1e-3f);
        EXPECT_EQ(position[3], 0) << "the lights stay directional";
    }
};

TEST_F(Lights, DirectionsTurnAboutTheWorldVerticalUnderTheView)
{
    enum View { identity, shifted, overviewCamera };
    struct Case {
        const char* name;
        float lightAngle;
        View view;
        Direction light0;
        Direction light1;
    };
    // Turning 90 degrees about y takes (x, y, z) to (z, y, -x). The overview camera at
    // (0, 80, 150) looking at the origin has eye axes s = (1, 0, 0), u = (0, 15, -8) / 17 and
    // back = (0, 8, 15) / 17, so a world direction d reads (s.d, u.d, back.d) in eye space.
    const Case cases[] = {
        {"angle 0, no view", 0, identity, {50, 50, 100}, {-50, 50, -100}},
        {"angle 90, no view", 90, identity, {100, 50, -50}, {-100, 50, 50}},
        {"angle 90, translated view", 90, shifted, {100, 50, -50}, {-100, 50, 50}},
        {"angle 90, overview camera",
         90,
         overviewCamera,
         {100, (750 + 400) / 17.0f, (400 - 750) / 17.0f},
         {-100, (750 - 400) / 17.0f, (400 + 750) / 17.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glLoadIdentity();
        if (c.view == shifted)
            glTranslatef(3, -4, 5);
        if (c.view == overviewCamera)
            placeCamera();
        GLfloat before[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);

        viewer.lightAngle = c.lightAngle;
        placeLights();
        expectLight(GL_LIGHT0, c.light0);
        expectLight(GL_LIGHT1, c.light1);

        GLfloat after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(after[i], before[i]) << "model-view entry " << i;
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depth);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Lights, FirstPersonViewPutsTheCarAheadAndTheEyeAtTheOrigin)
{
    viewer.firstPerson = 1;
    viewer.playerPosition = {10, 3, -20};
    viewer.playerHeading = 90;
    copyPlayerPose();
    placeCamera();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const auto eyeSpace = [&m](float x, float y, float z) {
        return Direction{m[0] * x + m[4] * y + m[8] * z + m[12],
                         m[1] * x + m[5] * y + m[9] * z + m[13],
                         m[2] * x + m[6] * y + m[10] * z + m[14]};
    };
    // Eye 8 behind along +x and 2 above: (2, 5, -20); the car lies straight ahead, on -z.
    const Direction eye = eyeSpace(2, 5, -20);
    EXPECT_NEAR(eye.x, 0, 1e-4f);
    EXPECT_NEAR(eye.y, 0, 1e-4f);
    EXPECT_NEAR(eye.z, 0, 1e-4f);
    const Direction car = eyeSpace(10, 3, -20);
    EXPECT_NEAR(car.x, 0, 1e-4f);
    EXPECT_NEAR(car.y, 0, 1e-4f);
    EXPECT_NEAR(car.z, -std::sqrt(68.0f), 1e-4f);
    // Facing +x, the car's right is world +z: it must show on the right of the picture, where
    // strafing with W takes the car.
    const Direction right = eyeSpace(10, 3, -19);
    EXPECT_GT(right.x, car.x + 0.9f);
}

} // namespace
