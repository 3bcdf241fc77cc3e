// SPDX-License-Identifier: MIT
// The time trial: start, checkpoint tests, stopwatch, finish display and the 3D markers. Every
// function takes the race record it works on; the frame and the menu pass the one global record.
#pragma once

#include "mesh/vec3.h"

#include <array>

enum StopwatchState { stopwatchNeverStarted = 0, stopwatchStopped = 1, stopwatchRunning = 2 };

// The indices of RaceState::checkpointActive.
enum CheckpointFlag { finishFlag = 0, firstCheckpointFlag = 1 };

struct RaceState {
    bool checkpointActive[2] = {false,
                                false}; // finishFlag: race on; firstCheckpointFlag: not passed
    int raceStartTicks = 0;             // ms, clock when the stopwatch last started
    int raceElapsed = 0;                // ms accumulated up to the last stop
    int raceState = stopwatchNeverStarted;
    int finishCountdown = 0; // frames left of the finish display
    int starts = 0;          // races started so far: each start begins a new run of the records
};

extern RaceState race;

// Frames of the finish display, the frame of the finish included.
constexpr int finishDisplayFrames = 1000;

// The stopwatch reading in milliseconds at clock reading nowMs.
int raceMilliseconds(const RaceState& state, int nowMs);
// The race time t in seconds that the overlay shows and the markers pulse with.
float raceSeconds(const RaceState& state, int nowMs);

// Stops a running stopwatch (adding the last stretch) or restarts a stopped one; a watch that
// never started stays so.
void toggleStopwatch(RaceState& state, int nowMs);

// Where "Start Race" puts the player car: at the start, facing -z along the first street.
struct StartPose {
    Vec3 position;
    float headingDegrees = 0;
};
constexpr StartPose raceStartPose = {{-40, 2, 30}, 180};

// Both checkpoints armed, the stopwatch started from 0 at clock reading nowMs and the start
// counted; the finish countdown keeps running. The menu's "Start Race" also puts the player at
// raceStartPose in the First Person view.
void startRace(RaceState& state, int nowMs);

// What the race markers of a frame show.
enum class RaceMarkers {
    none,
    firstLeg,     // first checkpoint box, start arrow, finish box
    secondLeg,    // finish arrow, finish box
    finishMarker, // the spinning marker above the finish
};

// The pass tests on the player's x and z at clock reading nowMs, once per frame, and what that
// frame's markers then show.
RaceMarkers passCheckpoints(RaceState& state, Vec3 player, int nowMs);

// Draws the markers in world coordinates, pulsing with the race time at nowMs; only reads.
void drawRaceMarkers(RaceMarkers markers, const RaceState& state, int nowMs);

// What a frame's checkpoint test, which returned markers, tells the records.
struct RaceFrame {
    bool racing = false;           // the race was on in this frame: its pose belongs to the run
    bool checkpointPassed = false; // the first checkpoint has been passed in this race
    bool finished = false;         // this frame reached the finish
    int raceMs = 0;                // the stopwatch after the test
};
RaceFrame raceFrame(const RaceState& state, RaceMarkers markers, int nowMs);

// How far along the course a position is: world units along its centre line, from the start
// through the first checkpoint to the finish, at the nearest point of the line.
float courseProgress(Vec3 position);

// The race time is on screen while a race runs and through the finish display.
bool raceTimeShown(const RaceState& state);

// One frame of the finish display has been shown: once per frame, after the overlay.
void countDownFinish(RaceState& state);

// Marker shapes: each is one closed line loop, vertices in drawing order.
using BoxLoop = std::array<Vec3, 20>;
using ArrowLoop = std::array<Vec3, 7>;
using FinishMarkerLoop = std::array<Vec3, 14>;

BoxLoop firstCheckpointLoop();
BoxLoop finishBoxLoop();
ArrowLoop startArrow(float t); // t: race time in seconds, which slides the arrows
ArrowLoop finishArrow(float t);
FinishMarkerLoop finishMarkerLoop(); // in the marker's own frame

// Green of the marker colour at race time t: pulses between 0.5 and 1.
float markerGreen(float t);

// Where the finish marker stands for a countdown value c: translation, then a turn of
// angleDegrees about the vertical axis.
struct MarkerPlacement {
    Vec3 offset;
    float angleDegrees = 0;
};
MarkerPlacement finishMarkerPlacement(int countdown);
