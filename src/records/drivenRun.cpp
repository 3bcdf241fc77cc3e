// SPDX-License-Identifier: MIT
// The run being driven: kept frame by frame, offered to the best runs at the finish.
#include "records/drivenRun.h"

#include <algorithm>
#include <utility>

// Gathers one run between beginRun and finishRun. keepPose has to come once per race frame,
// because the number of poses kept is also the index by which ghostPoseNext picks the ghost's
// pose.
DrivenRun drivenRun;

void beginRun(DrivenRun& run, int race, const KeptRun* ghost, float (*progressOf)(Vec3))
{
    run = DrivenRun{};
    run.race = race;
    if (!ghost)
        return;
    run.ghost = *ghost;
    run.ghostMarks = progressMarks(*ghost, progressOf);
}

void keepPose(DrivenRun& run, const Pose& pose, float progress, bool checkpointPassed)
{
    if (run.poses.size() <= maxRunFrames)
        run.poses.push_back(pose);
    if (!run.splitMs && checkpointPassed)
        run.splitMs = pose.raceMs;
    run.progress = std::max(run.progress, progress);
    run.raceMs = pose.raceMs;
}

void finishRun(DrivenRun& run, BestRuns& best, int finishMs, std::int64_t now, std::ostream& err)
{
    run.finished = true;
    if (run.ghost)
        run.finalGapMs = finishMs - run.ghost->timeMs;
    // Such a run never reaches keepRun, so place stays empty and saved false, while finalGapMs is
    // already set.
    if (!run.splitMs) {
        run.checkpointMissed = true;
        return;
    }
    const Placing placing = keepRun(best, {finishMs, *run.splitMs, now, run.poses}, err);
    run.place = placing.place;
    run.saved = placing.saved;
}

std::optional<Pose> ghostPoseNext(const DrivenRun& run)
{
    // With n poses kept, index n is the coming frame: a ghost of 3 poses gives its last at n = 2
    // and none from n = 3.
    if (!run.ghost || run.poses.size() >= run.ghost->poses.size())
        return std::nullopt;
    return run.ghost->poses[run.poses.size()];
}

std::optional<int> currentGapMs(const DrivenRun& run)
{
    if (!run.ghost)
        return std::nullopt;
    return gapMs(run.ghostMarks, run.progress, run.ghost->timeMs, run.raceMs);
}
