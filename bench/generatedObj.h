// SPDX-License-Identifier: MIT
// The generated one-million-triangle OBJ files that the loading, normals and drawing benchmarks
// share: a height field of 1001 by 501 vertices with "v", "vt" and "vn" lines, about 105 MB; and
// the same with more rows, for the memory rows of four and ten million triangles.
#pragma once

#include <string>

enum class FaceShape {
    triangles, // 1000 * 500 quads, each written as two "f a/b/c" triangles
    quads,     // the same quads written as one four-corner face each
};

// Writes the file of 1001 by `rowCount` vertices, 2000 * (rowCount - 1) triangles; false when it
// cannot be written.
bool writeHeightField(const std::string& path, FaceShape shape, int rowCount = 501);
