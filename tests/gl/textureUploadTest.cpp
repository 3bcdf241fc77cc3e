// SPDX-License-Identifier: MIT
// Texture upload against a real Mesa context: what GL holds after a model has been drawn.
#include "mesh/model.h"
#include "support/glContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Draws a model and then asks GL what it holds: the bound texture, its levels, its filters and its
// environment. Each test starts with a new texture name and a known byte pattern in the model's
// chain. The query helpers read whatever is bound to GL_TEXTURE_2D, so they describe the model's
// texture only after a draw has bound it, which the tests check before relying on it.
class TextureUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGlContext();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // as start-up sets it
        glPixelStorei(GL_PACK_ALIGNMENT, 1);   // for reading the small levels back
        glGenTextures(1, &model.textureName);
        // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte
        // 256 is (1792 + 1) & 0xFF = 1. Data sent from a wrong offset is then more likely to show.
        for (std::size_t i = 0; i < model.texture.bytes.size(); ++i)
            model.texture.bytes[i] = static_cast<unsigned char>((i * 7 + i / 256) & 0xFF);
        model.texturingOn = true;
    }

    // The test framework builds a new fixture for every test, so switches set on the model don't
    // carry over, while GL state in the shared context does.
    Model model;
};

// Gives 0 when no texture object is bound. The result is signed, hence the casts of textureName
// where the two are compared.
GLint boundTexture()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

void expectLevelsEqualChain(const TextureMipChain& chain)
{
    for (int level = 0; level < TextureMipChain::levelCount; ++level) {
        SCOPED_TRACE(level);
        const int side = TextureMipChain::levelSize(level);
        GLint width = 0;
        GLint height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        // Four bytes per texel, to match the GL_RGBA and GL_UNSIGNED_BYTE read below.
        std::vector<unsigned char> texels(std::size_t(side) * std::size_t(side) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        const unsigned char* expected = chain.level(level);
        // The length comes from texels alone, so chain.level() must point to at least side * side
        // * 4 readable bytes.
        EXPECT_TRUE(std::equal(texels.begin(), texels.end(), expected));
    }
}

} // namespace

TEST_F(TextureUpload, EveryDrawSendsTheSixLevelsOfTheModelsOwnTexture)
{
    model.drawModel();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(boundTexture(), GLint(model.textureName));
    expectLevelsEqualChain(model.texture);

    // Nothing is kept between draws: changed texels reach GL at the next draw.
    model.texture.bytes.fill(0x5A);
    // One byte that stands out from the uniform fill, so that the second comparison doesn't rest
    // on a single repeated value.
    model.texture.texel(5, 0, 0)[0] = 0x11;
    model.drawModel();
    expectLevelsEqualChain(model.texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureUpload, SwitchesChooseEnvironmentAndFilters)
{
    struct Case {
        bool textureReplace, minifySmooth, magnifySmooth;
        GLint mode, minFilter, magFilter;
    };
    // Both values of magnifySmooth occur with the other two switches off and with them on, which
    // shows that the magnification filter follows its own switch.
    const Case cases[] = {
        {false, false, false, GL_MODULATE, GL_NEAREST, GL_NEAREST},
        {true, true, false, GL_REPLACE, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {false, false, true, GL_MODULATE, GL_NEAREST, GL_LINEAR},
        {true, true, true, GL_REPLACE, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "replace " << c.textureReplace << ", minify "
                                          << c.minifySmooth << ", magnify " << c.magnifySmooth);
        model.textureReplace = c.textureReplace;
        model.minifySmooth = c.minifySmooth;
        model.magnifySmooth = c.magnifySmooth;
        // State that a draw must overwrite, not merely find in place.
        glBindTexture(GL_TEXTURE_2D, model.textureName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // No row expects this filter, so a draw that leaves it alone fails in every case.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Magnification accepts just two filters, so the one to start from is the opposite of the
        // expected one: with magnifySmooth off, GL_LINEAR is set here and GL_NEAREST must come
        // out.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        c.magnifySmooth ? GL_NEAREST : GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        // Must follow the glTexParameteri calls, which act on the bound object. With nothing
        // bound, the check after the draw proves that the draw itself binds the texture.
        glBindTexture(GL_TEXTURE_2D, 0);
        model.drawModel();
        EXPECT_EQ(boundTexture(), GLint(model.textureName));
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    }
}

TEST_F(TextureUpload, UntexturedModelLeavesTexturingDisabled)
{
    // Leaves texturing on and a texture bound, so that the second draw has something to switch
    // off. If this didn't hold, the later checks would prove nothing, hence the ASSERT.
    model.drawModel();
    ASSERT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    Model untextured;
    // Differs from the fixture's pattern, so an upload into the bound object would make the last
    // comparison fail.
    untextured.texture.bytes.fill(0x33);
    untextured.drawModel();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Its texture was not sent either: the bound object still holds the textured model's texels.
    EXPECT_EQ(boundTexture(), GLint(model.textureName));
    expectLevelsEqualChain(model.texture);
}
