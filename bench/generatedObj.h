// SPDX-License-Identifier: MIT
// The generated one-million-triangle OBJ files that the loading, normals and drawing benchmarks
// share: a height field of 1001 by 501 vertices with "v", "vt" and "vn" lines, about 105 MB.
#pragma once

#include <string>

enum class FaceShape {
    triangles, // 1000 * 500 quads, each written as two "f a/b/c" triangles
    quads,     // the same quads written as one four-corner face each
};

// Writes the file; false when it cannot be written.
bool writeHeightField(const std::string& path, FaceShape shape);
