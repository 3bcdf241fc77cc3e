// The variables through which the input callbacks talk to the frame.
#pragma once

#include "mesh/vec3.h"
#include "race/raceView.h"

// The race's part first; the rest only the frame and the callbacks use.
struct ViewerState : RaceView {
    int turnKey = 0;             // +1 Left, -1 Right, 0 neither: the last pressed of the pair
    int upDownKey = 0;           // +1 Up, -1 Down
    int zoomKey = 0;             // +1 A, -1 S
    int strafeKey = 0;           // -1 Q, +1 W
    bool designMaterials = true; // Design preset chosen; the saucer glows
    float frameStartClock = 0;   // ms, clock at the start of the current frame
    Vec3 cameraEye{0, 80, 150};  // overview eye, world units
    Vec3 cameraTarget{0, 0, 0};  // overview centre; never changes
    float lightAngle = 0;        // degrees about the vertical axis, kept in [0, 360]
};

extern ViewerState viewer;
