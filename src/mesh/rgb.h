// SPDX-License-Identifier: MIT
// A colour as red, green and blue from 0 to 1, for the materials and the overlay.
#pragma once

struct Rgb {
    float red;
    float green;
    float blue;
};

constexpr Rgb white = {1, 1, 1};
constexpr Rgb black = {0, 0, 0};
