// The 2D layer of every frame: race time, instructions page and status lines, as bitmap text.
#pragma once

#include "race/overlayLayout.h"
#include "race/overlayText.h"

// Draws the overlay for the view at clock reading nowMs in the frame's 800 by 800 projection, at
// the places the layout gives for the current viewport. Leaves one model-view push (for the
// status lines) for the frame to pop.
void drawOverlay(const RaceView& view, int nowMs);
