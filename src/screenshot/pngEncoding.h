// SPDX-License-Identifier: MIT
// The window's pixels as a PNG file's bytes.
#pragma once

#include <string>
#include <vector>

// A picture as OpenGL reads it back: 8-bit RGB, rows from the bottom up, each row rowBytes long
// (at least 3 × width; the rest of a row is padding).
struct FramePixels {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<unsigned char> rgb; // rowBytes × height bytes
};

// The bytes of an 8-bit RGB PNG file of the picture, top row first as PNG stores it. Empty, with
// libpng's reason in error, when it cannot be encoded (no pixels, say).
std::vector<unsigned char> encodePng(const FramePixels& pixels, std::string& error);
