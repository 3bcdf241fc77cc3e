// The variables through which the input callbacks talk to the frame.
#pragma once

#include "mesh/vec3.h"

enum NavTarget { navCamera = 0, navLight = 1, navPlayer = 2 };

struct ViewerState {
    int turnKey = 0;               // +1 Left, -1 Right, 0 neither: the last pressed of the pair
    int upDownKey = 0;             // +1 Up, -1 Down
    int zoomKey = 0;               // +1 A, -1 S
    int strafeKey = 0;             // -1 Q, +1 W
    int navTarget = navCamera;     // what the keys move: camera, light or player
    int firstPerson = 0;           // 0 Overview, 1 First Person
    float currentCreaseAngle = 0;  // degrees, for the status line
    bool weightedCreasing = false; // for the status line
    bool showInstructions = false; // the instructions page is drawn
    bool designMaterials = true;   // Design preset chosen; the saucer glows
    float frameStartClock = 0;     // ms, clock at the start of the current frame
    Vec3 cameraEye{0, 80, 150};    // overview eye, world units
    Vec3 cameraTarget{0, 0, 0};    // overview centre; never changes
    float lightAngle = 0;          // degrees about the vertical axis, kept in [0, 360]
    Vec3 playerPosition{0, 3, 2};  // world units
    float playerHeading = 0;       // degrees, kept in [0, 360]; 0 drives towards +z
};

extern ViewerState viewer;
