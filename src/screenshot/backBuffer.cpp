// SPDX-License-Identifier: MIT
// The one GL read of a screenshot. It changes no GL state, so a frame with a shot draws exactly
// the calls of one without.
#include "screenshot/backBuffer.h"

#include <GL/gl.h>

FramePixels readBackBuffer(int width, int height)
{
    FramePixels pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    // Rows are packed to the alignment in force (4 unless changed); the read buffer of a
    // double-buffered window is its back buffer unless changed, and nothing changes either.
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    pixels.width = width;
    pixels.height = height;
    pixels.rowBytes = (3 * width + alignment - 1) / alignment * alignment;
    pixels.rgb.resize(std::size_t(pixels.rowBytes) * std::size_t(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.rgb.data());
    return pixels;
}
