// The three-float vector shared by positions, normals, directions and rotation angles.
#pragma once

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

// Divides by the single-precision length unless it is zero; the zero vector stays zero.
Vec3& normalize(Vec3& v);

// The cross product (A - B) x (A - C) in single precision: twice the triangle's area as a vector
// along its normal.
Vec3 edgeCross(Vec3 a, Vec3 b, Vec3 c);

// Unit normal of the triangle A, B, C (counter-clockwise corners face the viewer); zero when the
// cross product is exactly zero.
Vec3 triangleNormal(Vec3 a, Vec3 b, Vec3 c);
