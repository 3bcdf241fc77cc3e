// SPDX-License-Identifier: MIT
// The three-float vector shared by positions, normals, directions and rotation angles, and the
// program's one value of pi with the degree conversions built on it.
#pragma once

#include <cmath>

// The program's own value of pi, not the closest float or double to it: every conversion between
// degrees and radians uses it, in single precision where the value converted is a float.
constexpr double programPi = 3.1415926;
constexpr float programPiFloat = 3.1415926f;
static_assert(float(programPi) == programPiFloat, "one value in both precisions");

inline float radians(float angleDegrees)
{
    return angleDegrees * programPiFloat / 180.0f;
}
inline double radians(double angleDegrees)
{
    return angleDegrees * programPi / 180;
}
inline double degrees(double angleRadians)
{
    return angleRadians * 180 / programPi;
}

struct Vec3 {
    float x = 0; // stored contiguously so that &v.x can go straight to glVertex3fv/glNormal3fv
    float y = 0;
    float z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(float s, Vec3 v)
{
    return {s * v.x, s * v.y, s * v.z};
}

// Single precision, summed x, y, z in that order.
inline float dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float length(Vec3 v)
{
    return std::sqrt(dot(v, v));
}

// Divides by the single-precision length unless it is zero; the zero vector stays zero.
Vec3& normalize(Vec3& v);

// The cross product (A - B) x (A - C) in single precision: twice the triangle's area as a vector
// along its normal.
Vec3 edgeCross(Vec3 a, Vec3 b, Vec3 c);

// Unit normal of the triangle A, B, C (counter-clockwise corners face the viewer); zero when the
// cross product is exactly zero.
Vec3 triangleNormal(Vec3 a, Vec3 b, Vec3 c);
