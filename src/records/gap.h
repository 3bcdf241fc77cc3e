// SPDX-License-Identifier: MIT
// The gap to the ghost: the race time now against the ghost's race time when it had come as far
// along the course. How far a position is along the course is the race's to say; these take it
// as a number (world units along the course's centre line).
#pragma once

#include "records/run.h"

#include <vector>

// The race time at which a run first came this far along the course.
struct ProgressMark {
    float progress = 0; // world units along the centre line
    int raceMs = 0;
};

// A run's marks, one per frame, each as far as the run had come by then (so they never go
// back), after the start's (0, 0); progressOf says how far along the course a position is.
std::vector<ProgressMark> progressMarks(const KeptRun& run, float (*progressOf)(Vec3));

// The ghost's race time when it first came as far as progress, between the frames on either
// side; beyond the farthest it came, the ghost's finish time finishMs.
int ghostMsAt(const std::vector<ProgressMark>& marks, float progress, int finishMs);

// Milliseconds behind the ghost (below 0: ahead) of a car as far along the course as progress
// at race time raceMs.
int gapMs(const std::vector<ProgressMark>& marks, float progress, int finishMs, int raceMs);
