// SPDX-License-Identifier: MIT
// The UV-check texture of the model view: a checker whose colour runs from dark to red along u
// and to green along v, so that stretching, seams and flipped maps show at a glance.
#include "texture/textures.h"

#include <cstddef>

TextureMipChain uvCheckTexture;

namespace {

constexpr int checkerCellTexels = 4; // 8 by 8 cells on the 32 by 32 level
constexpr int gradientLowest = 40;   // byte value of red at u = 0 and of green at v = 0
constexpr int gradientSpan = 215;    // added across the texture: 255 at the far edge
constexpr int checkerBlue = 160;     // byte value of blue in a light cell
constexpr int opaque = 255;

// Light cells at full colour, dark cells at half of it.
int cellShade(int value, bool light)
{
    return light ? value : value / 2;
}

void storeTopTexel(int row, int column)
{
    constexpr int side = TextureMipChain::topSize;
    const bool light = (row / checkerCellTexels + column / checkerCellTexels) % 2 == 0;
    const int red = gradientLowest + gradientSpan * column / (side - 1);
    const int green = gradientLowest + gradientSpan * row / (side - 1);
    unsigned char* texel = uvCheckTexture.texel(0, row, column);
    texel[0] = static_cast<unsigned char>(cellShade(red, light));
    texel[1] = static_cast<unsigned char>(cellShade(green, light));
    texel[2] = static_cast<unsigned char>(cellShade(checkerBlue, light));
    texel[3] = opaque;
}

// Each smaller level is the rounded mean of the four texels above it, so that a minified checker
// fades to its mean colour instead of flickering.
void reduceLevel(int level)
{
    const int side = TextureMipChain::levelSize(level);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const unsigned char* a = uvCheckTexture.texel(level - 1, 2 * row, 2 * column);
            const unsigned char* b = uvCheckTexture.texel(level - 1, 2 * row, 2 * column + 1);
            const unsigned char* c = uvCheckTexture.texel(level - 1, 2 * row + 1, 2 * column);
            const unsigned char* d = uvCheckTexture.texel(level - 1, 2 * row + 1, 2 * column + 1);
            unsigned char* texel = uvCheckTexture.texel(level, row, column);
            for (int channel = 0; channel < 4; ++channel)
                texel[channel] = static_cast<unsigned char>(
                    (a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
        }
    }
}

} // namespace

void generateUvCheckTexture()
{
    for (int row = 0; row < TextureMipChain::topSize; ++row)
        for (int column = 0; column < TextureMipChain::topSize; ++column)
            storeTopTexel(row, column);
    for (int level = 1; level < TextureMipChain::levelCount; ++level)
        reduceLevel(level);
}
