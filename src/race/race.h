// The time trial: start, checkpoint tests, stopwatch and the 3D markers.
#pragma once

#include "mesh/vec3.h"
#include "race/raceView.h"

#include <array>

enum StopwatchState { stopwatchNeverStarted = 0, stopwatchStopped = 1, stopwatchRunning = 2 };

struct RaceState {
    bool checkpointActive[2] = {false, false}; // [0] finish armed (race on), [1] first checkpoint
    int raceStartTicks = 0;                    // ms, clock when the stopwatch last started
    int raceElapsed = 0;                       // ms accumulated up to the last stop
    int raceState = stopwatchNeverStarted;
    int finishCountdown = 0; // frames left of the finish display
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

// The "Start Race" menu entry at clock reading nowMs: start pose, First Person, player
// navigation, both checkpoints armed and the stopwatch from 0. The finish countdown keeps running.
void startRace(RaceView& view, int nowMs);

// What the race step draws in a frame.
enum class RaceMarkers {
    none,
    firstLeg,     // first checkpoint box, start arrow, finish box
    secondLeg,    // finish arrow, finish box
    finishMarker, // the spinning marker above the finish
};

// The pass tests on the player's x and z for one frame, and what that frame then draws.
RaceMarkers passCheckpoints(RaceState& state, Vec3 player, int nowMs);

// Checkpoint tests for the player at clock reading nowMs and the race markers, in world
// coordinates; once per frame.
void raceStep(Vec3 player, int nowMs);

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
