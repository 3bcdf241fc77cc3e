// SPDX-License-Identifier: MIT
// Normalisation and triangle normals, every step in single precision.
#include "mesh/vec3.h"

Vec3& normalize(Vec3& v)
{
    const float l = length(v);
    if (l != 0.0f) {
        v.x /= l;
        v.y /= l;
        v.z /= l;
    }
    return v;
}

Vec3 edgeCross(Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 u = a - b;
    const Vec3 w = a - c;
    Vec3 n;
    n.x = u.y * w.z - u.z * w.y;
    n.y = u.z * w.x - u.x * w.z;
    n.z = u.x * w.y - u.y * w.x;
    return n;
}

Vec3 triangleNormal(Vec3 a, Vec3 b, Vec3 c)
{
    Vec3 n = edgeCross(a, b, c);
    return normalize(n);
}
