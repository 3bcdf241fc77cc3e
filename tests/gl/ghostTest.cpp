// SPDX-License-Identifier: MIT
// The ghost in a real Mesa context: drawn at the pose given, turned by its heading, half
// transparent over what lies behind, once where it covers itself, in every texture mode, and with
// the GL state and the car as they were; and its fade near the eye.
#include "frame/ghost.h"
#include "support/glContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int side = 800;

// A flat bar 1 unit wide along x and 6 long along z, lit only by its white emission, so that its
// pixels show the ghost's alpha directly.
void makeBar(Model& bar)
{
    bar.vertices = {{-0.5f, 0, -3}, {0.5f, 0, -3}, {0.5f, 0, 3}, {-0.5f, 0, 3}};
    bar.faces = {IndexTriple{{0, 2, 1}}, IndexTriple{{0, 3, 2}}};
    bar.faceNormals = {{0, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i)
        bar.emission[i] = 1;
    bar.diffuse[3] = 1;
    bar.position = {7, 8, 9};
    bar.rotation = {0, 33, 0};
    bar.textureReplace = true;
}

struct Lit {
    int count = 0;
    int left = side, right = -1, bottom = side, top = -1; // bounds of the lit pixels
    int red = 0;                                          // of the last lit pixel
};

Lit litPixels()
{
    glFinish();
    std::vector<unsigned char> pixels(side * side * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    Lit lit;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const unsigned char* p = &pixels[std::size_t(y * side + x) * 3];
            if (p[0] == 0)
                continue;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.bottom = std::min(lit.bottom, y);
            lit.top = std::max(lit.top, y);
            lit.red = p[0];
        }
    return lit;
}

class GhostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        glViewport(0, 0, side, side);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(65, 1, 0.1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Looking straight down at the origin from 20 units up, +x to the right, -z up the screen.
        gluLookAt(0, 20, 0, 0, 0, 0, 0, 0, -1);
        glEnable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND); // as the program leaves it, with the default blend function
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        makeBar(bar);
    }
    Model bar;
};

TEST_F(GhostTest, StandsAtThePoseTurnedByItsHeadingAndHalfTransparent)
{
    drawGhost(bar, {{0, 0, 0}, 0}, ghostAlpha);
    const Lit along = litPixels();
    ASSERT_GT(along.count, 1000);
    EXPECT_GT(along.top - along.bottom, 3 * (along.right - along.left)) << "bar along z";
    EXPECT_NEAR(along.left + along.right, side, 4) << "centred at x = 0";
    // White at half alpha over black.
    EXPECT_NEAR(along.red, 128, 1);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawGhost(bar, {{5, 0, 0}, 90}, ghostAlpha);
    const Lit across = litPixels();
    EXPECT_GT(across.right - across.left, 3 * (across.top - across.bottom)) << "bar along x";
    EXPECT_GT((across.left + across.right) / 2, side / 2 + 100) << "moved towards +x";
    EXPECT_NEAR(across.count, along.count, along.count / 20);
}

TEST_F(GhostTest, LeavesTheGlStateAndTheCarAsFound)
{
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    glLineWidth(3);
    const GLenum floats[] = {GL_CURRENT_COLOR,      GL_MODELVIEW_MATRIX,
                             GL_LINE_WIDTH,         GL_COLOR_WRITEMASK,
                             GL_DEPTH_WRITEMASK,    GL_DEPTH_FUNC,
                             GL_BLEND_SRC,          GL_BLEND_DST,
                             GL_TEXTURE_BINDING_2D, GL_COLOR_MATERIAL_PARAMETER};
    auto state = [&] {
        std::vector<float> values;
        for (GLenum name : floats) {
            GLfloat v[16] = {};
            glGetFloatv(name, v);
            values.insert(values.end(), v, v + 16);
        }
        for (GLenum name : {GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_BLEND, GL_LIGHTING})
            values.push_back(glIsEnabled(name));
        GLfloat material[4];
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
        values.insert(values.end(), material, material + 4);
        GLfloat mode = 0;
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        values.push_back(mode);
        return values;
    };
    const std::vector<float> before = state();
    bar.texturingOn = true;
    drawGhost(bar, {{1, 2, 3}, 45}, ghostAlpha);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(bar.position.x, 7);
    EXPECT_EQ(bar.position.z, 9);
    EXPECT_EQ(bar.rotation.y, 33);
    EXPECT_EQ(bar.diffuse[3], 1);
    EXPECT_TRUE(bar.textureReplace);
}

TEST_F(GhostTest, ACarThatCoversItselfBlendsOnceAndAReplaceTextureStaysHalfTransparent)
{
    // A second layer of the bar one unit below the first: seen from above it lies behind it.
    bar.vertices.insert(bar.vertices.end(),
                        {{-0.5f, -1, -3}, {0.5f, -1, -3}, {0.5f, -1, 3}, {-0.5f, -1, 3}});
    bar.faces.push_back(IndexTriple{{4, 6, 5}});
    bar.faces.push_back(IndexTriple{{4, 7, 6}});
    bar.faceNormals.insert(bar.faceNormals.end(), {{0, 1, 0}, {0, 1, 0}});
    drawGhost(bar, {{0, 0, 0}, 0}, ghostAlpha);
    const Lit layered = litPixels();
    ASSERT_GT(layered.count, 1000);
    EXPECT_NEAR(layered.red, 128, 1) << "the far layer shows through the near one";

    // A white opaque texture in Replace mode would make the car opaque: the ghost modulates.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    bar.texture.bytes.fill(255);
    bar.texturingOn = true;
    glGenTextures(1, &bar.textureName);
    drawGhost(bar, {{0, 0, 0}, 0}, ghostAlpha);
    const Lit textured = litPixels();
    ASSERT_GT(textured.count, 1000);
    EXPECT_NEAR(textured.red, 128, 1);
    glDisable(GL_TEXTURE_2D);
}

TEST(GhostFade, FullFromThreeUnitsOfTheEyeAndNothingFromOne)
{
    const std::pair<float, float> alphas[] = {
        {0.5f, 0}, {1, 0}, {2, 0.25f}, {3, ghostAlpha}, {4, ghostAlpha}};
    for (const auto& [distance, alpha] : alphas) {
        SCOPED_TRACE(distance);
        EXPECT_FLOAT_EQ(ghostAlphaAt(distance), alpha);
    }
    EXPECT_GT(ghostAlphaAt(2.5f), ghostAlphaAt(1.5f));
}

} // namespace
