// SPDX-License-Identifier: MIT
// The GL state that start-up leaves, read back from a real Mesa context: what every frame's
// lighting, blending and depth rely on and no frame sets again.
#include "app/startup.h"
#include "support/glContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Runs initScene() once for the whole suite, in a context that ensureGlContext() must provide
// first, and then reads the resulting GL state back through queries. The tests share that one
// state and never run start-up again, so a test that changes it would spoil the ones after it.
// This is why the matrix test builds its expected matrices between a push and a pop.
class StartUp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureGlContext();
        initScene();
    }
};

using Colour = std::array<GLfloat, 4>;

Colour floats(GLenum name)
{
    // Room for four values: glGetFloatv doesn't know the array's size, so a name with more values,
    // such as a matrix with its sixteen, would write past the end.
    Colour value{};
    glGetFloatv(name, value.data());
    return value;
}

TEST_F(StartUp, SwitchesOnWhatTheSceneNeedsAndLeavesColourTrackingToTheFrame)
{
    struct Case {
        const char* name;
        GLenum capability;
        bool enabled;
    };
    const Case cases[] = {
        {"GL_BLEND", GL_BLEND, true},
        {"GL_DEPTH_TEST", GL_DEPTH_TEST, true},
        // Scaled models keep unit normals, so the lighting is as bright as it is meant to be.
        {"GL_NORMALIZE", GL_NORMALIZE, true},
        {"GL_TEXTURE_2D", GL_TEXTURE_2D, true},
        {"GL_LIGHTING", GL_LIGHTING, true},
        {"GL_LIGHT0", GL_LIGHT0, true},
        {"GL_LIGHT1", GL_LIGHT1, true},
        {"GL_LIGHT2", GL_LIGHT2, false},
        {"GL_COLOR_MATERIAL", GL_COLOR_MATERIAL, false},
        {"GL_CULL_FACE", GL_CULL_FACE, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glIsEnabled(c.capability) == GL_TRUE, c.enabled) << c.name;

    // GL keeps the face and the parameter even while GL_COLOR_MATERIAL is disabled, so they can be
    // read here although the table above expects it off.
    EXPECT_EQ(glInteger(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(glInteger(GL_COLOR_MATERIAL_PARAMETER), GL_SPECULAR);
    EXPECT_EQ(glInteger(GL_SHADE_MODEL), GL_SMOOTH);
    // With one and zero the source replaces the destination, so enabled blending changes no pixel
    // until another function is set.
    EXPECT_EQ(glInteger(GL_BLEND_SRC), GL_ONE); // the default blend function
    EXPECT_EQ(glInteger(GL_BLEND_DST), GL_ZERO);
    EXPECT_EQ(glInteger(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(floats(GL_COLOR_CLEAR_VALUE), (Colour{0, 0, 0, 1}));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(StartUp, BothLightsHaveTheirOwnColours)
{
    struct Case {
        const char* name;
        GLenum light;
        GLenum term;
        Colour colour;
    };
    const Case cases[] = {
        {"light 0 ambient", GL_LIGHT0, GL_AMBIENT, {0.3f, 0.3f, 0.3f, 1}},
        {"light 0 diffuse", GL_LIGHT0, GL_DIFFUSE, {1, 1, 1, 1}},
        {"light 0 specular", GL_LIGHT0, GL_SPECULAR, {1, 1, 1, 1}},
        {"light 1 ambient", GL_LIGHT1, GL_AMBIENT, {0.3f, 0.3f, 0.3f, 1}},
        {"light 1 diffuse", GL_LIGHT1, GL_DIFFUSE, {0.2f, 0.2f, 0.3f, 1}},
        {"light 1 specular", GL_LIGHT1, GL_SPECULAR, {0.1f, 0.1f, 0.1f, 1}},
    };
    for (const Case& c : cases) {
        Colour colour{};
        glGetLightfv(c.light, c.term, colour.data());
        EXPECT_EQ(colour, c.colour) << c.name;
    }
}

TEST_F(StartUp, LoadsThePerspectiveAndTheOverviewCamera)
{
    std::array<GLfloat, 16> expected{};
    std::array<GLfloat, 16> loaded{};
    // Read before the stack is touched. GL then computes the expected matrix in the same way,
    // which lets the floats be compared exactly.
    glGetFloatv(GL_PROJECTION_MATRIX, loaded.data());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(65, 1, 0.1, 1000);
    glGetFloatv(GL_PROJECTION_MATRIX, expected.data());
    glPopMatrix();
    EXPECT_EQ(loaded, expected);

    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, loaded.data());
    glPushMatrix();
    glLoadIdentity();
    // The eye is 170 units from the origin (80² + 150² = 170²), well inside the 0.1 to 1000 depth
    // range above.
    gluLookAt(0, 80, 150, 0, 0, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, expected.data());
    glPopMatrix();
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
}

} // namespace
