// SPDX-License-Identifier: MIT
// The face normals of many triangles at once.
#pragma once

#include "mesh/model.h"

#include <cstddef>

// out[f] = triangleNormal of the corners of faces[f], for f in [0, count): four triangles at a
// time where the processor has SSE2, each lane taking the same single-precision steps in the same
// order as the one-triangle routine, so the values are the same bit for bit but for the sign and
// payload of a NaN, which an operation may take from either operand. Every triangle comes out the
// same whatever batch it is in.
void triangleNormals(const Vec3* vertices, const IndexTriple* faces, std::size_t count, Vec3* out);
