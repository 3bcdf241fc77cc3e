// SPDX-License-Identifier: MIT
// The 2D layer of every frame: race time, instructions page and status lines, as bitmap text.
#pragma once

#include "race/overlayLayout.h"
#include "race/overlayText.h"
#include "race/race.h"

#include <string>

// Draws the overlay in the frame's 800 by 800 projection, at the places the layout gives for the
// current viewport: the race time at clock reading nowMs while raceTimeShown, the instructions
// page when asked for, the status lines for the settings and, under them, the notice unless it is
// empty. Only reads the race: the frame counts the finish display down after it. Leaves one
// model-view push (for the status lines) for the frame to pop.
void drawOverlay(const RaceState& state, bool showInstructions, const StatusSettings& status,
                 const std::string& notice, int nowMs);
