// SPDX-License-Identifier: MIT
// The ghost of the run raced against: the player's car model drawn a second time, half
// transparent, where that run was in the same frame of its race, and fading out near the eye.
#pragma once

#include "mesh/model.h"
#include "race/race.h"
#include "records/run.h"

#include <optional>

// Half the car's colour over what lies behind it.
constexpr float ghostAlpha = 0.5f;

// The ghost's alpha at eyeDistance world units from the eye: ghostAlpha from 3 units out, fading
// smoothly to nothing at 1 unit and nearer, so that close up it never fills the view.
float ghostAlphaAt(float eyeDistance);

// Draws car at pose in world coordinates with alpha, under the view the caller has loaded.
// Leaves the GL state as it found it, and the car is only read.
void drawGhost(const Model& car, const Pose& pose, float alpha);

struct GhostInFrame {
    Pose pose;
    float alpha = 0;
};

// The ghost of this frame: in race frames while the run raced against lasts, at its pose of the
// same frame of its race, faded by its distance from the eye; none when it would not show. Asked
// before the frame's own pose is kept, which moves the ghost on.
std::optional<GhostInFrame> ghostInFrame(const RaceFrame& frame);
