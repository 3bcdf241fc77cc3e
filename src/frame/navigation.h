// Held keys move the overview camera, the lights or the player; the camera and lights are placed.
#pragma once

// Applies the held keys of the viewer state to the navigation target, one fixed step.
void navigate();
// Puts the player car's model where the player is.
void copyPlayerPose();
// One gluLookAt for Overview or First Person, onto the current model-view matrix.
void placeCamera();
// Fixes both directional lights in the world, turned by the light angle.
void placeLights();
