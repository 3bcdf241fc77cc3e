// SPDX-License-Identifier: MIT
// Gap arithmetic: a search in the ghost's marks and a straight line between two frames.
#include "records/gap.h"

#include <algorithm>
#include <cmath>

std::vector<ProgressMark> progressMarks(const KeptRun& run, float (*progressOf)(Vec3))
{
    std::vector<ProgressMark> marks;
    marks.reserve(run.poses.size() + 1);
    marks.push_back({0, 0});
    for (const Pose& p : run.poses) {
        const float progress = std::max(marks.back().progress, progressOf(p.position));
        // A frame that comes no farther is no mark: the run came that far before.
        if (progress > marks.back().progress)
            marks.push_back({progress, p.raceMs});
    }
    return marks;
}

int ghostMsAt(const std::vector<ProgressMark>& marks, float progress, int finishMs)
{
    const auto after =
        std::lower_bound(marks.begin(), marks.end(), progress,
                         [](const ProgressMark& m, float p) { return m.progress < p; });
    if (after == marks.end())
        return finishMs;
    if (after == marks.begin())
        return after->raceMs;
    const ProgressMark& before = *(after - 1);
    const float share = (progress - before.progress) / (after->progress - before.progress);
    return before.raceMs + int(std::lround(share * float(after->raceMs - before.raceMs)));
}

int gapMs(const std::vector<ProgressMark>& marks, float progress, int finishMs, int raceMs)
{
    return raceMs - ghostMsAt(marks, progress, finishMs);
}
