// SPDX-License-Identifier: MIT
// The best run of a scene as plain data, and what the race makes of it: which finish counts, the
// texts of the best time and of the split, and where the ghost stands in a frame. No GL, no files.
#pragma once

#include "mesh/vec3.h"

#include <optional>
#include <string>
#include <vector>

// Where the player's car is in one frame.
struct Pose {
    Vec3 position;     // world units
    float heading = 0; // degrees, as the player's heading
};

// The best complete run of a scene: its time, its split and the player's pose in every frame of
// it, the start frame (index 0, the first frame after the start) through the finish frame.
struct RaceRecord {
    int bestMs = 0;          // race time at the finish
    int splitMs = 0;         // race time when the first checkpoint was passed
    std::vector<Pose> poses; // one per frame; never empty in a record
};

// The run being driven, as the race frame records it.
struct RunLog {
    std::vector<Pose> poses;
    std::optional<int> splitMs; // set on the frame the first checkpoint is passed
};

// A record holds at most this many frames: more than an hour at a thousand frames a second. A
// longer run still finishes but is not kept.
constexpr std::size_t maxRecordFrames = std::size_t(1) << 22;

// How long the split stays on screen, in race time.
constexpr int splitShownMs = 3000;

// A finish is a complete run when the first checkpoint was passed in the same race.
bool isCompleteRun(const RunLog& run);

// The record a finish at finishMs makes, if the run is complete, fits a record and is faster than
// the record (if any); a tie keeps the record.
std::optional<RaceRecord> newRecord(const RunLog& run, int finishMs,
                                    const std::optional<RaceRecord>& record);

// "Best: 12.345", the number written as the race time is.
std::string bestTimeText(int bestMs);

// The current split against the record's, in seconds with three decimals: "-0.420" is ahead
// (green), "+0.170" behind (red); a tie is not ahead and reads "+0.000".
struct SplitText {
    std::string text;
    bool ahead = false;
};
SplitText splitText(int splitMs, int recordSplitMs);

// The split is on screen for splitShownMs of race time from the frame the checkpoint was passed.
bool splitShown(int raceMs, int splitMs);

// The ghost's pose in frame number frame since the start (0 for the first frame), or none once
// the record's run has finished.
const Pose* ghostPose(const RaceRecord& record, std::size_t frame);
