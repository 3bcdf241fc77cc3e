// SPDX-License-Identifier: MIT
// Improved gradient noise, in double precision throughout, over the doubled reference permutation.
#include "texture/noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The reference permutation, 16 values a line.
// clang-format off
constexpr std::int32_t noisePermutation[256] = {
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225,
    140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148,
    247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32,
    57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175,
    74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122,
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54,
    65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169,
    200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64,
    52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212,
    207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213,
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9,
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104,
    218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241,
    81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157,
    184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93,
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180,
};
// clang-format on

constexpr std::array<std::int32_t, 512> doubledPermutation()
{
    std::array<std::int32_t, 512> table{};
    for (int i = 0; i < 256; ++i) {
        table[std::size_t(i)] = noisePermutation[i];
        table[std::size_t(i) + 256] = noisePermutation[i];
    }
    return table;
}

// Constant-initialised, so it is complete before any code runs; doubling it keeps every
// lookup (at most 255 + 255 + 1) inside without a second mask.
constexpr std::array<std::int32_t, 512> noiseHash = doubledPermutation();
static_assert(noiseHash[0] == 151 && noiseHash[255] == 180 && noiseHash[256] == 151 &&
                  noiseHash[511] == 180,
              "both halves hold the reference permutation");

double fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// One of the twelve cube-edge directions (four repeated to fill sixteen), dotted with (x, y, z).
double grad(std::int32_t hash, double x, double y, double z)
{
    const int h = hash & 15;
    const double first = h < 8 ? x : y;
    const double second = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? first : -first) + ((h & 2) == 0 ? second : -second);
}

std::int32_t p(std::int32_t index)
{
    return noiseHash[std::size_t(index)];
}

} // namespace

double improvedNoise(double x, double y, double z)
{
    // The mask keeps the low eight bits in two's complement: -0.25 lies in cell 255.
    const std::int32_t cellX = std::int32_t(std::floor(x)) & 255;
    const std::int32_t cellY = std::int32_t(std::floor(y)) & 255;
    const std::int32_t cellZ = std::int32_t(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    const double u = fade(x);
    const double v = fade(y);
    const double w = fade(z);

    const std::int32_t a = p(cellX) + cellY;
    const std::int32_t aa = p(a) + cellZ;
    const std::int32_t ab = p(a + 1) + cellZ;
    const std::int32_t b = p(cellX + 1) + cellY;
    const std::int32_t ba = p(b) + cellZ;
    const std::int32_t bb = p(b + 1) + cellZ;

    const double l1 = lerp(u, grad(p(aa), x, y, z), grad(p(ba), x - 1, y, z));
    const double l2 = lerp(u, grad(p(ab), x, y - 1, z), grad(p(bb), x - 1, y - 1, z));
    const double m1 = lerp(v, l1, l2);
    const double l3 = lerp(u, grad(p(aa + 1), x, y, z - 1), grad(p(ba + 1), x - 1, y, z - 1));
    const double l4 =
        lerp(u, grad(p(ab + 1), x, y - 1, z - 1), grad(p(bb + 1), x - 1, y - 1, z - 1));
    const double m2 = lerp(v, l3, l4);
    return lerp(w, m1, m2);
}
