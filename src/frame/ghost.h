// SPDX-License-Identifier: MIT
// The ghost of the best run: the player's car model drawn a second time, half transparent, where
// the record's run was in the same frame of its race.
#pragma once

#include "mesh/model.h"
#include "race/raceRecord.h"

// Half the car's colour over what lies behind it.
constexpr float ghostAlpha = 0.5f;

// Draws car at pose in world coordinates, under the view the caller has loaded. Leaves the GL
// state as it found it, and the car is only read.
void drawGhost(const Model& car, const Pose& pose);
