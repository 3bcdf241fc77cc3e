// The part of the viewer state that the race and the overlay work with. The frame's viewer state
// holds it and hands it down: the overlay reports it, a race start sets it.
#pragma once

#include "mesh/vec3.h"

enum NavTarget { navCamera = 0, navLight = 1, navPlayer = 2 };

struct RaceView {
    int navTarget = navCamera;     // what the keys move: camera, light or player
    int firstPerson = 0;           // 0 Overview, 1 First Person
    float currentCreaseAngle = 0;  // degrees, for the status line
    bool weightedCreasing = false; // for the status line
    bool showInstructions = false; // the instructions page is drawn
    Vec3 playerPosition{0, 3, 2};  // world units
    float playerHeading = 0;       // degrees, kept in [0, 360]; 0 drives towards +z
};
