// The time trial: start, checkpoint tests, stopwatch and the 3D markers.
#pragma once

enum StopwatchState { stopwatchNeverStarted = 0, stopwatchStopped = 1, stopwatchRunning = 2 };

struct RaceState {
    bool checkpointActive[2] = {false, false}; // [0] finish armed (race on), [1] first checkpoint
    int raceStartTicks = 0;  // ms, clock when the stopwatch last started
    int raceElapsed = 0;     // ms accumulated up to the last stop
    int raceState = stopwatchNeverStarted;
    int finishCountdown = 0; // frames left of the finish display
};

extern RaceState race;

// The stopwatch reading in milliseconds at clock reading nowMs.
int raceMilliseconds(const RaceState& state, int nowMs);

// The "Start Race" menu entry: start pose, First Person, player navigation, stopwatch from 0.
void startRace();
// Checkpoint tests and the race markers, in world coordinates; once per frame.
void raceStep();
