// SPDX-License-Identifier: MIT
// The run being driven, for one race: the ghost it is raced against, its poses frame by frame,
// its split and its gap, and what became of it at the finish. The race hands over what it knows
// (a race begun, each race frame's pose and progress, the checkpoint, the finish); these never
// look at the race itself.
#pragma once

#include "records/bestRuns.h"
#include "records/gap.h"
#include "records/run.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

struct DrivenRun {
    // the start: beginRun writes them when a race begins
    int race = -1;                        // the number of the race this run belongs to
    std::optional<KeptRun> ghost;         // the run raced against, as it was at the start
    std::vector<ProgressMark> ghostMarks; // its progress by race time

    // each race frame adds to them (keepPose)
    std::vector<Pose> poses;
    std::optional<int> splitMs; // set on the frame the first checkpoint is passed
    float progress = 0;         // the farthest along the course the car has come
    int raceMs = 0;             // race time of the last race frame

    // the finish (finishRun): what the finish display says of the run
    bool finished = false;
    bool checkpointMissed = false;    // the finish came without the first checkpoint
    std::optional<std::size_t> place; // where it went among the best runs
    bool saved = false;               // its place is on disk too
    std::optional<int> finalGapMs;    // finish time against the ghost's
};

extern DrivenRun drivenRun;

// A new run for race number race, against ghost (if any, copied); progressOf says how far along
// the course a position is.
void beginRun(DrivenRun& run, int race, const KeptRun* ghost, float (*progressOf)(Vec3));

// One race frame: the car's pose, how far along the course it is, and whether the first
// checkpoint has been passed by now. One pose past a run's length marks the run as too long, and
// no more are kept.
void keepPose(DrivenRun& run, const Pose& pose, float progress, bool checkpointPassed);

// The finish at race time finishMs, at date now (seconds since 1970, UTC): a complete run is
// offered to the best runs (and saved when it places).
void finishRun(DrivenRun& run, BestRuns& best, int finishMs, std::int64_t now, std::ostream& err);

// The ghost's pose in the frame that follows the poses kept so far, while its run lasts.
std::optional<Pose> ghostPoseNext(const DrivenRun& run);

// The gap to the ghost in the last race frame, from the car's progress then; none without a
// ghost.
std::optional<int> currentGapMs(const DrivenRun& run);
