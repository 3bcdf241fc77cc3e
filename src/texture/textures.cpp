// SPDX-License-Identifier: MIT
// Texture generators: brown grain, green mottle and cream, each from improved noise.
#include "texture/textures.h"

#include <cmath>
#include <cstddef>

#include "texture/noise.h"

TextureMipChain brownGrainTexture;
TextureMipChain greenTexture;
TextureMipChain creamTexture;

namespace {

// Each channel blends linearly between the colour at 0 and the colour at 1.
struct ChannelBlend {
    double atZero;
    double atOne;
};
constexpr ChannelBlend brownGrainBlend[3] = {{143, 184}, {83, 115}, {0, 51}};
constexpr ChannelBlend greenBlend[3] = {{127, 33}, {255, 154}, {0, 89}};
constexpr ChannelBlend creamBlend[3] = {{255, 72}, {241, 60}, {216, 50}};

constexpr double lengthScale = 0.03125; // noise units per texel index (or per unit fraction)
// The depths are the noise field's z coordinate, in noise units.
constexpr double brownGrainDepth = 11.5;
constexpr double greenDepth = 11.5;
constexpr double creamTopDepth = 1.1;
constexpr double creamSmallDepth = 11.5;
constexpr int brownGrainOctaves = 8;
constexpr int greenOctaves = 8;
constexpr int creamOctaves = 2;
constexpr int creamSingleTexelPosition = 2;   // row and column of the 1x1 level's sample
constexpr double octaveFrequencyGrowth = 2;   // each octave samples at twice the frequency
constexpr double octaveAmplitudeGrowth = 1.5; // and weighs 1.5 times as much
constexpr double octaveSumScale = 0.125; // brown grain and green: the sum's share of the colour
// Brown grain: how far, in column fractions, the bands bend per unit of sin(a).
constexpr double grainBend = 0.0625;
constexpr double creamHalf = 0.5; // cream: the sine's scale
constexpr int opaqueAlpha = 255;  // byte value
constexpr int byteMax = 255;

// Adds `octaves` octaves of noise to sum: octave i is sample(frequency) with frequency 2^i,
// weighed by 1.5^i. Each step rounds to the accumulator's type: a float sum is rounded after
// every octave, a double one is not.
template <typename Sum, typename Sample> Sum addOctaves(Sum sum, int octaves, Sample sample)
{
    double frequency = 1;
    double amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum = Sum(double(sum) + sample(frequency) * amplitude);
        frequency *= octaveFrequencyGrowth;
        amplitude *= octaveAmplitudeGrowth;
    }
    return sum;
}

double blend(const ChannelBlend& channel, double t)
{
    return (1 - t) * channel.atZero + t * channel.atOne;
}

void storeTexel(unsigned char* texel, int red, int green, int blue)
{
    texel[0] = static_cast<unsigned char>(red);
    texel[1] = static_cast<unsigned char>(green);
    texel[2] = static_cast<unsigned char>(blue);
    texel[3] = opaqueAlpha;
}

// Saturation first keeps the conversion defined; within 0..255 it truncates toward zero.
int saturatedByte(double value)
{
    if (value < 0)
        return 0;
    if (value > byteMax)
        return byteMax;
    return int(value);
}

// The cream field's octave sum at texel (r, c) and depth z, rounded to float after each octave.
float creamSum(int row, int column, double depth)
{
    return addOctaves(0.0f, creamOctaves, [&](double frequency) {
        return improvedNoise(double(row) * frequency * lengthScale,
                             double(column) * frequency * lengthScale, depth);
    });
}

// The cream blend's t for most texels: never above 0.5.
float halfSine(float sum)
{
    return float(std::fabs(std::sin(double(sum)) * creamHalf));
}

void storeCreamTexel(unsigned char* texel, float t)
{
    storeTexel(texel, int(blend(creamBlend[0], t)), int(blend(creamBlend[1], t)),
               int(blend(creamBlend[2], t)));
}

// The level 32 accumulator runs on from texel to texel; returns its value after the last one.
double generateGreenTopLevel()
{
    constexpr int size = TextureMipChain::topSize;
    double sum = 0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            sum = addOctaves(sum, greenOctaves, [&](double frequency) {
                return improvedNoise(double(row) * frequency * lengthScale,
                                     double(column) * frequency * lengthScale, greenDepth);
            });
            sum = std::fabs(sum) * octaveSumScale;
            storeTexel(greenTexture.texel(0, row, column), greenColourChannel(sum, 0),
                       greenColourChannel(sum, 1), greenColourChannel(sum, 2));
        }
    }
    return sum;
}

// Averages (2r, 2c), (2r, c), (r, c) and (r, 2c) of the level above, not a 2x2 block, so
// texel (0, 0) carries down unchanged.
void reduceGreenLevel(int level)
{
    const int size = TextureMipChain::levelSize(level);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const unsigned char* sources[4] = {
                greenTexture.texel(level - 1, 2 * row, 2 * column),
                greenTexture.texel(level - 1, 2 * row, column),
                greenTexture.texel(level - 1, row, column),
                greenTexture.texel(level - 1, row, 2 * column),
            };
            int channels[3];
            for (std::size_t channel = 0; channel < 3; ++channel) {
                int total = 0;
                for (const unsigned char* source : sources)
                    total += source[channel];
                channels[channel] = total / 4;
            }
            storeTexel(greenTexture.texel(level, row, column), channels[0], channels[1],
                       channels[2]);
        }
    }
}

} // namespace

int brownGrainColourChannel(float d, int channel)
{
    if (d > 1)
        d = 1 / d;
    return int(blend(brownGrainBlend[channel], d));
}

int brownGrainChannel(float a, float b, int channel)
{
    const float s = float(std::sin(double(a)));
    // Both coordinates follow the column; the row only bends the bands through sin(a) / 16.
    const float sum = addOctaves(0.0f, brownGrainOctaves, [&](double frequency) {
        const double x = double(b) * frequency * lengthScale;
        const double y = frequency * (double(b) + double(s) * grainBend) * lengthScale;
        return improvedNoise(x, y, brownGrainDepth);
    });
    return brownGrainColourChannel(std::fabs(sum) * float(octaveSumScale), channel);
}

int greenColourChannel(double v, int channel)
{
    const float vf = float(v);
    return saturatedByte(blend(greenBlend[channel], vf));
}

void generateBrownGrainTexture()
{
    // Every level but the last samples the same function at its own cell corners.
    for (int level = 0; level < TextureMipChain::levelCount - 1; ++level) {
        const int size = TextureMipChain::levelSize(level);
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                const float a = float(row) / float(size);
                const float b = float(column) / float(size);
                storeTexel(brownGrainTexture.texel(level, row, column), brownGrainChannel(a, b, 0),
                           brownGrainChannel(a, b, 1), brownGrainChannel(a, b, 2));
            }
        }
    }
    // The single texel takes the centre of the square, not its corner.
    storeTexel(brownGrainTexture.texel(TextureMipChain::levelCount - 1, 0, 0),
               brownGrainChannel(0.5f, 0.5f, 0), brownGrainChannel(0.5f, 0.5f, 1),
               brownGrainChannel(0.5f, 0.5f, 2));
}

void generateGreenTexture()
{
    const double lastSum = generateGreenTopLevel();
    for (int level = 1; level < TextureMipChain::levelCount - 1; ++level)
        reduceGreenLevel(level);
    const int grey = saturatedByte(lastSum);
    storeTexel(greenTexture.texel(TextureMipChain::levelCount - 1, 0, 0), grey, grey, grey);
}

void generateCreamTexture()
{
    constexpr int topSize = TextureMipChain::topSize;
    for (int row = 0; row < topSize; ++row)
        for (int column = 0; column < topSize; ++column)
            storeCreamTexel(creamTexture.texel(0, row, column),
                            halfSine(creamSum(row, column, creamTopDepth)));

    // The smaller levels keep the scale of level 32, so each is the top-left corner of one
    // field at the other depth rather than a reduction of level 32.
    for (int level = 1; level < TextureMipChain::levelCount - 1; ++level) {
        const int size = TextureMipChain::levelSize(level);
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                storeCreamTexel(creamTexture.texel(level, row, column),
                                halfSine(creamSum(row, column, creamSmallDepth)));
    }

    // Here the halving comes before the sine, so t may reach 1.
    const float sum = creamSum(creamSingleTexelPosition, creamSingleTexelPosition, creamSmallDepth);
    storeCreamTexel(creamTexture.texel(TextureMipChain::levelCount - 1, 0, 0),
                    float(std::fabs(std::sin(double(sum) * creamHalf))));
}
