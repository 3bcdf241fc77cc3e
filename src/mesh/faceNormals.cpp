// SPDX-License-Identifier: MIT
#include "mesh/faceNormals.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Three coordinates of four points, one register per axis.
struct Points {
    __m128 x, y, z;
};

// Corner k of triangles faces[0..3].
Points corners(const Vec3* vertices, const IndexTriple* faces, int k)
{
    const Vec3& p0 = vertices[faces[0][k]];
    const Vec3& p1 = vertices[faces[1][k]];
    const Vec3& p2 = vertices[faces[2][k]];
    const Vec3& p3 = vertices[faces[3][k]];
    return {_mm_setr_ps(p0.x, p1.x, p2.x, p3.x), _mm_setr_ps(p0.y, p1.y, p2.y, p3.y),
            _mm_setr_ps(p0.z, p1.z, p2.z, p3.z)};
}

// Four triangles' normals: the edge cross product, then normalize, step for step.
void fourNormals(const Vec3* vertices, const IndexTriple* faces, Vec3* out)
{
    const Points a = corners(vertices, faces, 0);
    const Points b = corners(vertices, faces, 1);
    const Points c = corners(vertices, faces, 2);
    const __m128 ux = _mm_sub_ps(a.x, b.x), uy = _mm_sub_ps(a.y, b.y), uz = _mm_sub_ps(a.z, b.z);
    const __m128 wx = _mm_sub_ps(a.x, c.x), wy = _mm_sub_ps(a.y, c.y), wz = _mm_sub_ps(a.z, c.z);
    __m128 nx = _mm_sub_ps(_mm_mul_ps(uy, wz), _mm_mul_ps(uz, wy));
    __m128 ny = _mm_sub_ps(_mm_mul_ps(uz, wx), _mm_mul_ps(ux, wz));
    __m128 nz = _mm_sub_ps(_mm_mul_ps(ux, wy), _mm_mul_ps(uy, wx));
    const __m128 squares =
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz));
    const __m128 length = _mm_sqrt_ps(squares);
    // A zero length leaves the vector as it is; unordered (a NaN length) divides, as != does.
    const __m128 divide = _mm_cmpneq_ps(length, _mm_setzero_ps());
    const auto divided = [&](__m128 v) {
        return _mm_or_ps(_mm_and_ps(divide, _mm_div_ps(v, length)), _mm_andnot_ps(divide, v));
    };
    nx = divided(nx);
    ny = divided(ny);
    nz = divided(nz);
    alignas(16) float xs[4], ys[4], zs[4];
    _mm_store_ps(xs, nx);
    _mm_store_ps(ys, ny);
    _mm_store_ps(zs, nz);
    for (int t = 0; t < 4; ++t)
        out[t] = Vec3{xs[t], ys[t], zs[t]};
}
#endif

} // namespace

void triangleNormals(const Vec3* vertices, const IndexTriple* faces, std::size_t count, Vec3* out)
{
#if defined(__SSE2__)
    std::size_t f = 0;
    for (; f + 4 <= count; f += 4)
        fourNormals(vertices, faces + f, out + f);
    // The last few in a group of four too, the last one repeated: a NaN's sign and payload may
    // differ between routines, and a triangle must come out the same wherever a batch starts.
    if (f < count) {
        IndexTriple rest[4];
        Vec3 normals[4];
        for (std::size_t k = 0; k < 4; ++k)
            rest[k] = faces[std::min(f + k, count - 1)];
        fourNormals(vertices, rest, normals);
        std::copy(normals, normals + (count - f), out + f);
    }
#else
    for (std::size_t f = 0; f < count; ++f)
        out[f] =
            triangleNormal(vertices[faces[f][0]], vertices[faces[f][1]], vertices[faces[f][2]]);
#endif
}
