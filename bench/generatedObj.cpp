// SPDX-License-Identifier: MIT
#include "generatedObj.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Streams an OBJ grid to disk: all positions, then texture coordinates, then normals, then faces.
// The three vertex passes share one row-by-row order, so a single index serves all three in a face
// corner. Values depend on row and column alone, so output is repeatable.
constexpr int columnCount = 1001;

// One "f" line whose corners use the same index for position, coordinate and normal.
void writeFace(std::FILE* out, std::initializer_list<int> corners)
{
    std::fputs("f", out);
    for (int index : corners)
        std::fprintf(out, " %d/%d/%d", index, index, index);
    std::fputs("\n", out);
}

} // namespace

bool writeHeightField(const std::string& path, FaceShape shape, int rowCount)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fputs("# generated height field\no field\n", out);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) {
            const double x = c * 0.1031, z = r * 0.0977;
            // The remainder scatters heights from -0.125 to just under 0.125: r = 0, c = 1 leaves
            // 919, so y = 0.10475.
            const double y = 0.25 * ((c * 7919 + r * 104729) % 1000) / 1000.0 - 0.125;
            std::fprintf(out, "v %.6f %.6f %.6f\n", x, y, z);
        }
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            std::fprintf(out, "vt %.6f %.6f\n", c * 0.031968, r * 0.063872);
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) {
            const double tilt = ((c * 31 + r * 17) % 200) / 1000.0 - 0.1;
            std::fprintf(out, "vn %.6f %.6f %.6f\n", tilt, 0.994987, -tilt * 0.5);
        }
    std::fputs("s 1\n", out);
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int c = 0; c + 1 < columnCount; ++c) {
            // The first cell gives a = 1, b = 2, d = 1002, e = 1003. Both shapes wind so that
            // faces point towards +y, like the normals.
            const int a = r * columnCount + c + 1; // 1-based
            const int b = a + 1;
            const int d = a + columnCount;
            const int e = d + 1;
            if (shape == FaceShape::quads) {
                writeFace(out, {a, d, e, b});
            } else {
                writeFace(out, {a, d, b});
                writeFace(out, {b, d, e});
            }
        }
    // Closing flushes the last buffered text, so a failure there also returns false.
    return std::fclose(out) == 0;
}
