// SPDX-License-Identifier: MIT
// The 2D layer of every frame: race time, instructions page and status lines, as bitmap text.
#pragma once

#include "race/overlayLayout.h"
#include "race/overlayText.h"

// Draws the frame's overlay texts in the frame's 800 by 800 projection, at the places the layout
// gives for the current viewport. Only reads: the frame counts the finish display down after it.
// Leaves one model-view push (for the status lines) for the frame to pop.
void drawOverlay(const OverlayTexts& texts);
