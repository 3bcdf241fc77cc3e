// SPDX-License-Identifier: MIT
// Comparing vectors in tests, component by component: as floats, within a tolerance, or bit for
// bit where the single-precision steps are fixed.
#pragma once

#include "mesh/vec3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

inline void expectVec3Eq(Vec3 actual, Vec3 expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Expected components in double, so that worked-out values keep their precision.
inline void expectVec3Near(Vec3 actual, double x, double y, double z, double tolerance)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

inline void expectVec3Near(Vec3 actual, Vec3 expected, double tolerance)
{
    expectVec3Near(actual, expected.x, expected.y, expected.z, tolerance);
}

inline std::uint32_t bitsOf(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

inline bool sameBits(Vec3 a, Vec3 b)
{
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}
