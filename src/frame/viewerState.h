// SPDX-License-Identifier: MIT
// The viewer's one record: what the input callbacks set for the frame, and the poses the frame
// moves. Each group says who writes it and who reads it.
#pragma once

#include "mesh/vec3.h"
#include "race/overlayText.h"
#include "render/modelList.h"

#include <string>

struct ViewerState {
    // held keys: app/keyboard.cpp writes, navigate() reads
    int turnKey = 0;      // +1 Left, -1 Right, 0 neither: the last pressed of the pair
    int upDownKey = 0;    // +1 Up, -1 Down
    int zoomKey = 0;      // +1 A, -1 S
    int strafeKey = 0;    // -1 Q, +1 W
    bool homeKey = false; // Home was pressed; the next frame puts the eye back at homeEye

    // mouse: app/mouse.cpp writes what the pointer did; navigate() takes it off as it applies it
    bool dragging = false; // the left button went down on the window, off every menu, and is held
    int pointerX = 0;      // window pixels, where the pointer was last seen while dragging
    int pointerY = 0;
    int dragRight = 0; // pixels dragged to the right and not yet applied; negative to the left
    int dragDown = 0;  // pixels dragged downwards and not yet applied; negative upwards
    int wheelIn = 0;   // wheel notches away from the user not yet applied, less those back

    // settings: app/menus.cpp writes; navigate(), animateScene() and the overlay read
    int navTarget = navCamera;     // a NavTarget: what the keys move
    int firstPerson = 0;           // 0 Overview, 1 First Person
    float currentCreaseAngle = 0;  // degrees, for the status line
    bool weightedCreasing = false; // for the status line
    bool showInstructions = false; // the instructions page is drawn
    bool designMaterials = true;   // Design preset chosen; the saucer glows

    // poses: navigate() writes, the menu's Start Race puts the player at the start; the frame
    // places the car, the camera, the lights and the race's checkpoint test from them
    Vec3 playerPosition{0, 3, 2}; // world units
    float playerHeading = 0;      // degrees, kept in [0, 360]; 0 drives towards +z
    Vec3 cameraEye{0, 80, 150};   // overview eye, world units
    float lightAngle = 0;         // degrees about the vertical axis, kept in [0, 360]

    // start-up: app/main.cpp writes these once before the first frame
    std::string notice; // one line under the status lines, such as an empty scene folder's; or ""
    bool modelView = false;     // one model of the user's own file instead of the city
    bool immediateMode = false; // the model view's model drawn call by call, as the city is
    Vec3 cameraTarget{0, 0, 0}; // overview centre, which the eye orbits and zooms towards
    Vec3 homeEye{0, 80, 150};   // where Home puts the overview eye: the first view

    // a timed notice: whoever shows one writes it (showNotice), the overlay shows it in place of
    // the start-up notice until its time is up
    std::string timedNotice;
    int timedNoticeUntilMs = 0; // ms, clock reading at which it goes

    // screenshots: F12 (app/keyboard.cpp) and --screenshot (app/main.cpp) ask; the frame saves
    // the picture it has drawn and shows a notice of it
    bool shotAsked = false; // F12 pressed since the last frame
    std::string shotFile;   // --screenshot: the first frame is saved here, then the program ends

    // the model view's display list: the frame records it when the model's look has changed
    // and calls it in the model's place in the scene list
    ModelList viewedList;

    // frame clock: displayFrame writes it first, its pacing reads it last
    float frameStartClock = 0; // ms, clock at the start of the current frame
};

extern ViewerState viewer;

// Shows text under the status lines for durationMs from clock reading nowMs, in place of any
// notice shown before it.
void showNotice(ViewerState& state, const std::string& text, int nowMs, int durationMs);

// The notice line at clock reading nowMs: a timed notice while its time lasts, else the start-up
// notice.
const std::string& noticeAt(const ViewerState& state, int nowMs);
