// SPDX-License-Identifier: MIT
// Held keys move the overview camera, the lights or the player; the camera and lights are placed.
#pragma once

#include "mesh/vec3.h"

// Where the view of the frame looks from and at; the up vector is always +y.
struct CameraView {
    Vec3 eye;
    Vec3 centre;
};

// Applies the held keys of the viewer state to the navigation target, one fixed step, then the
// mouse's drag and wheel since the last frame, as the keys' steps.
void navigate();
// Puts the player car's model where the player is.
void copyPlayerPose();
// The view placeCamera loads: the overview camera, or 8 behind and 2 above the player car.
CameraView cameraView();
// One gluLookAt for Overview or First Person, onto the current model-view matrix.
void placeCamera();
// Fixes both directional lights in the world, turned by the light angle.
void placeLights();
