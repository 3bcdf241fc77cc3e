// SPDX-License-Identifier: MIT
// One-time GL and scene set-up, and the reshape rule that keeps the drawing area square.
#pragma once

#include "race/overlayLayout.h"

// The largest centred square of a window, in integer pixels.
Viewport squareViewport(int width, int height);

void initScene();
void onReshape(int width, int height);
