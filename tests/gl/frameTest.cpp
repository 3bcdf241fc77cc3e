// SPDX-License-Identifier: MIT
// The frame in a real Mesa context: it leaves both matrix stacks as it found them and the
// perspective projection in place; the special keys record their pairs.
#include "frame/frame.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "frame/viewerState.h"
#include "support/glContext.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// The setup runs once for the whole suite, so its tests share one context and each starts from the
// GL state the one before left.
class Frame : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureGlContext();
        initScene();
        onReshape(1000, 600);
    }
};

TEST_F(Frame, LeavesBothStacksAtTheirDepthAndThePerspectiveBack)
{
    // GL computes the expected matrix itself on a pushed copy, and the pop puts the real
    // projection back, so the later comparison reads what displayFrame left there.
    GLfloat expected[16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(65, 1, 0.1, 1000);
    glGetFloatv(GL_PROJECTION_MATRIX, expected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    // Several frames let an unbalanced push add up: one matrix leaked per frame would give a depth
    // of 6, not 1.
    for (int frame = 0; frame < 5; ++frame)
        displayFrame();

    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glInteger(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection[i], expected[i]) << i;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Frame, ReshapeKeepsTheViewportSquareAndCentred)
{
    onReshape(1000, 600);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The side is the smaller dimension, 600, and the spare width is split evenly: (1000 - 600) /
    // 2 = 200.
    EXPECT_EQ(viewport[0], 200);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 600);
    EXPECT_EQ(viewport[3], 600);
}

TEST(SpecialKeys, ArrowPairsRecordTheLastPressAndEitherReleaseClears)
{
    ensureGlContext(); // the callbacks ask GLUT for a redisplay
    struct Step {
        int key;
        bool down;
        int turnKey;
        int upDownKey;
    };
    // Each row builds on the state the rows before it left. Releasing Left gives 0 although Right,
    // pressed later, is still down; F1 belongs to neither pair, so the -1 from Down stays.
    const Step steps[] = {
        {GLUT_KEY_LEFT, true, +1, 0}, {GLUT_KEY_RIGHT, true, -1, 0}, {GLUT_KEY_LEFT, false, 0, 0},
        {GLUT_KEY_UP, true, 0, +1},   {GLUT_KEY_DOWN, true, 0, -1},  {GLUT_KEY_F1, true, 0, -1},
        {GLUT_KEY_UP, false, 0, 0},   {GLUT_KEY_RIGHT, true, -1, 0}, {GLUT_KEY_RIGHT, false, 0, 0},
    };
    // Reset once, outside the loop, because the steps form one sequence.
    viewer = ViewerState{};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + (s.down ? " down" : " up"));
        if (s.down)
            onSpecialDown(s.key, 0, 0);
        else
            onSpecialUp(s.key, 0, 0);
        EXPECT_EQ(viewer.turnKey, s.turnKey);
        EXPECT_EQ(viewer.upDownKey, s.upDownKey);
    }
}

} // namespace
