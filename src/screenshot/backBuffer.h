// SPDX-License-Identifier: MIT
// Reading back the picture the frame has drawn, before it is swapped onto the screen.
#pragma once

#include "screenshot/pngEncoding.h"

// The whole width by height window of the colour buffer being drawn (the back buffer of the
// double-buffered window), read with the pixel packing in force.
FramePixels readBackBuffer(int width, int height);
