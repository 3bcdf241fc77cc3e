// SPDX-License-Identifier: MIT
// Record rules and texts as pure arithmetic on the run and the record.
#include "race/raceRecord.h"
#include "race/overlayText.h"

#include <cstdio>
#include <cstdlib>

// Judges a finished run against the standing record, words the times and picks the ghost's pose,
// all from the arguments alone. Completeness rests on the split being set, and newRecord tests
// that first because it then reads the split.
bool isCompleteRun(const RunLog& run)
{
    return run.splitMs.has_value();
}

std::optional<RaceRecord> newRecord(const RunLog& run, int finishMs,
                                    const std::optional<RaceRecord>& record)
{
    if (!isCompleteRun(run) || run.poses.empty() || run.poses.size() > maxRecordFrames)
        return std::nullopt;
    // A clock that stepped back would give times no record can hold.
    if (*run.splitMs < 0 || finishMs < *run.splitMs)
        return std::nullopt;
    if (record && finishMs >= record->bestMs)
        return std::nullopt;
    return RaceRecord{finishMs, *run.splitMs, run.poses};
}

std::string bestTimeText(int bestMs)
{
    return "Best: " + formatFloat(float(bestMs) / 1000.0f);
}

SplitText splitText(int splitMs, int recordSplitMs)
{
    // Widened before subtracting, so no pair of ints overflows. A split of 11580 against 12000
    // gives -420 and prints "-0.420"; the sign is written separately because -420 / 1000 is 0 and
    // would lose it.
    const long long difference = (long long)splitMs - recordSplitMs;
    const long long magnitude = std::llabs(difference);
    char text[32];
    std::snprintf(text, sizeof text, "%c%lld.%03lld", difference < 0 ? '-' : '+', magnitude / 1000,
                  magnitude % 1000);
    return {text, difference < 0};
}

bool splitShown(int raceMs, int splitMs)
{
    return raceMs >= splitMs && (long long)raceMs - splitMs < splitShownMs;
}

// The pointer leads into record.poses, so it must not outlive that vector or a change to it.
const Pose* ghostPose(const RaceRecord& record, std::size_t frame)
{
    return frame < record.poses.size() ? &record.poses[frame] : nullptr;
}
