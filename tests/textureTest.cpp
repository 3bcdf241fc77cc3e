// SPDX-License-Identifier: MIT
// Improved noise and the three procedural textures: values, level structure and byte digests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "texture/noise.h"
#include "texture/textures.h"

namespace {

TEST(ImprovedNoise, MatchesReferenceValue)
{
    EXPECT_DOUBLE_EQ(improvedNoise(3.14, 42, 7), 0.13691995878400012);
}

TEST(ImprovedNoise, ZeroAtWholeNumberPoints)
{
    const double points[][3] = {{0, 0, 0}, {3, 7, 11}, {-1, -200, 5}, {255, 256, 1000}};
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                     std::to_string(p[2]));
        EXPECT_EQ(improvedNoise(p[0], p[1], p[2]), 0.0);
    }
}

// Dyadic coordinates keep x + 256 exact, so the two values must agree to the last bit.
TEST(ImprovedNoise, RepeatsEvery256AlongEachAxis)
{
    const double x = 3.25, y = 42.5, z = 7.125;
    const double value = improvedNoise(x, y, z);
    EXPECT_NE(value, 0.0);
    EXPECT_EQ(improvedNoise(x + 256, y, z), value);
    EXPECT_EQ(improvedNoise(x, y - 256, z), value);
    EXPECT_EQ(improvedNoise(x, y, z + 512), value);
}

TEST(ImprovedNoise, NegativeCoordinateUsesCell255AndIsContinuousAcrossZero)
{
    const double y = 0.375, z = 0.8125;
    // Cell 255 at position 0.75 is exactly where 255.75 lies.
    EXPECT_EQ(improvedNoise(-0.25, y, z), improvedNoise(255.75, y, z));
    // The gradient is a few units at most, so a step of 1e-9 moves the value by far less than
    // 1e-7; a wrong cell on either side of 0 would jump by about the noise amplitude.
    const double atZero = improvedNoise(0, y, z);
    EXPECT_NE(atZero, 0.0);
    EXPECT_NEAR(improvedNoise(-1e-9, y, z), atZero, 1e-7);
    EXPECT_NEAR(improvedNoise(1e-9, y, z), atZero, 1e-7);
}

class GeneratedTextures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        generateBrownGrainTexture();
        generateGreenTexture();
        generateCreamTexture();
    }
};

struct Rgb {
    int red, green, blue;
};

Rgb texelRgb(const TextureMipChain& chain, int level, int row, int column)
{
    const unsigned char* t = chain.texel(level, row, column);
    return {t[0], t[1], t[2]};
}

void expectRgb(Rgb actual, Rgb expected)
{
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
}

void expectSameTexel(const TextureMipChain& chain, int levelA, int levelB, int row, int column)
{
    SCOPED_TRACE("levels " + std::to_string(levelA) + " and " + std::to_string(levelB) +
                 ", texel " + std::to_string(row) + ", " + std::to_string(column));
    expectRgb(texelRgb(chain, levelA, row, column), texelRgb(chain, levelB, row, column));
}

TEST_F(GeneratedTextures, AlphaIsOpaqueInEveryTexel)
{
    const TextureMipChain* chains[] = {&brownGrainTexture, &greenTexture, &creamTexture};
    for (const TextureMipChain* chain : chains)
        for (std::size_t i = 3; i < TextureMipChain::byteCount; i += 4)
            ASSERT_EQ(chain->bytes[i], 255) << "byte " << i;
}

TEST(BrownGrainColour, BlendsAndFoldsDepthsAboveOne)
{
    struct Case {
        float d;
        Rgb colour;
    };
    const Case cases[] = {
        {0, {143, 83, 0}},     {1, {184, 115, 51}}, {2, {163, 99, 25}},
        {0.5f, {163, 99, 25}}, {4, {153, 91, 12}},  {0.25f, {153, 91, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("d = " + std::to_string(c.d));
        expectRgb({brownGrainColourChannel(c.d, 0), brownGrainColourChannel(c.d, 1),
                   brownGrainColourChannel(c.d, 2)},
                  c.colour);
    }
}

TEST_F(GeneratedTextures, BrownSingleTexelIsTheCentreColour)
{
    const Rgb centre = {brownGrainChannel(0.5f, 0.5f, 0), brownGrainChannel(0.5f, 0.5f, 1),
                        brownGrainChannel(0.5f, 0.5f, 2)};
    expectRgb(texelRgb(brownGrainTexture, 5, 0, 0), centre);
    expectRgb(texelRgb(brownGrainTexture, 4, 1, 1), centre);
}

TEST(GreenColour, SaturatesOutsideByteRange)
{
    struct Case {
        double v;
        Rgb colour;
    };
    const Case cases[] = {
        {0, {127, 255, 0}},  {1, {33, 154, 89}}, {1.5, {0, 103, 133}}, // red would be -14
        {2.75, {0, 0, 244}},                                           // green would be -22.75
        {3, {0, 0, 255}},                                              // blue would be 267
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("v = " + std::to_string(c.v));
        expectRgb(
            {greenColourChannel(c.v, 0), greenColourChannel(c.v, 1), greenColourChannel(c.v, 2)},
            c.colour);
    }
}

TEST_F(GeneratedTextures, GreenReducedLevelsKeepTexelZeroAndEndBlack)
{
    for (int level = 1; level < 5; ++level)
        expectSameTexel(greenTexture, level, level - 1, 0, 0);
    expectRgb(texelRgb(greenTexture, 5, 0, 0), {0, 0, 0});
}

TEST_F(GeneratedTextures, CreamSmallerLevelsAreTopLeftCornersOfTheLargerOnes)
{
    for (int level = 2; level < 5; ++level) {
        const int size = TextureMipChain::levelSize(level);
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                expectSameTexel(creamTexture, level, level - 1, row, column);
    }
}

std::uint64_t fnv1a64(const TextureMipChain& chain)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char byte : chain.bytes) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// The expected digests (FNV-1a 64 over the 5460 bytes) come from a separate python3
// re-implementation of noise and generators written from their description, with single
// precision emulated by packing to 32-bit floats, run once by hand; this code agreed with it
// byte for byte. Its green level 32 saturates 124 texels, so the digest covers that rule too.
TEST_F(GeneratedTextures, ChainsMatchIndependentComputation)
{
    struct Case {
        const char* name;
        const TextureMipChain& chain;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {"brown grain", brownGrainTexture, 0x98371890d365bd27u},
        {"green", greenTexture, 0xb7c79b9a91209239u},
        {"cream", creamTexture, 0xe87d050164c97926u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnv1a64(c.chain), c.digest);
    }
}

} // namespace

TEST(UvCheckTexture, CheckerOfFourTexelCellsOverRedAlongUAndGreenAlongV)
{
    generateUvCheckTexture();
    const TextureMipChain& t = uvCheckTexture;
    // Light cell at the origin, dark beside it; the corners show the two gradients' ends.
    const unsigned char* origin = t.texel(0, 0, 0);
    EXPECT_EQ(origin[0], 40);
    EXPECT_EQ(origin[1], 40);
    EXPECT_EQ(origin[2], 160);
    EXPECT_EQ(t.texel(0, 0, 4)[2], 80);
    EXPECT_EQ(t.texel(0, 4, 4)[2], 160);
    EXPECT_EQ(t.texel(0, 31, 31)[0], 255); // cell (7, 7): light
    EXPECT_EQ(t.texel(0, 31, 31)[1], 255);
    EXPECT_EQ(t.texel(0, 0, 31)[0], 127); // cell (0, 7): dark, half of 255
    EXPECT_EQ(t.texel(0, 0, 31)[1], 20);
    // Within a cell, red grows along a row and green down a column.
    for (int i = 1; i < 32; ++i) {
        if (i % 4 == 0)
            continue;
        EXPECT_GT(t.texel(0, 1, i)[0], t.texel(0, 1, i - 1)[0]) << i;
        EXPECT_GT(t.texel(0, i, 1)[1], t.texel(0, i - 1, 1)[1]) << i;
    }
    // The 1 by 1 level is the rounded mean of the whole top level, alpha opaque throughout.
    for (int channel = 0; channel < 4; ++channel) {
        long sum = 0;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                sum += t.texel(0, row, column)[channel];
        EXPECT_NEAR(t.texel(5, 0, 0)[channel], double(sum) / 1024, 1.0) << channel;
    }
    EXPECT_EQ(t.texel(5, 0, 0)[3], 255);
}
