// SPDX-License-Identifier: MIT
// The other car and the saucer, which move on their own one step per frame.
#pragma once

#include "mesh/vec3.h"

struct AnimationState {
    Vec3 concarPosition{20, 2, 28};   // only x changes
    float concarHeading = 90;         // degrees: +90 towards +x, -90 towards -x
    Vec3 saucerPosition{49, 50, -48}; // y never changes
    float saucerHeading = 0;          // degrees: 0, 90, 180 or 270, the side of its rectangle
};

extern AnimationState animation;

// Moves the other car and the saucer one step, glows the saucer with the Design materials and
// copies both poses into their models.
void animateScene();
