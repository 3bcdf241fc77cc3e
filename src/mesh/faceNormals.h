// SPDX-License-Identifier: MIT
// The face normals of many triangles at once.
#pragma once

#include "mesh/model.h"

#include <cstddef>

// out[f] = triangleNormal of the corners of faces[f], for f in [0, count), bit for bit: four
// triangles at a time where the processor has SSE2, each lane taking the same single-precision
// steps in the same order as the one-triangle routine.
void triangleNormals(const Vec3* vertices, const IndexTriple* faces, std::size_t count, Vec3* out);
