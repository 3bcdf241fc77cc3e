// SPDX-License-Identifier: MIT
// One complete run of the course as the records keep it, and the rules that every kept run
// obeys, whether it was just driven or read from a file. No GL, no files.
#pragma once

#include "mesh/vec3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the player's car is in one frame of a run, and the race time of that frame.
struct Pose {
    Vec3 position;     // world units
    float heading = 0; // degrees, as the player's heading
    int raceMs = 0;    // race time of the frame
};

// A complete run, frame by frame from the start frame (index 0, the first frame after the start)
// through the finish frame.
struct KeptRun {
    int timeMs = 0;              // race time at the finish
    int splitMs = 0;             // race time when the first checkpoint was passed
    std::int64_t finishedAt = 0; // seconds since 1970-01-01 00:00 UTC
    std::vector<Pose> poses;     // one per frame; never empty in a kept run
};

// A run holds at most this many frames: more than an hour at a thousand frames a second. A
// longer run still finishes but is not kept.
constexpr std::size_t maxRunFrames = std::size_t(1) << 22;

// The records of a scene keep its five fastest runs.
constexpr std::size_t maxKeptRuns = 5;

// Why a run cannot be a real one, or empty when it can: it has frames, and no more than a run may
// keep; its times fit, the split is not after the finish and the finish frame is at the finish
// time; the frames' times never go back; it took at least a millisecond per frame (no real
// frame is quicker, so a faster run is a made-up one); every number is finite.
std::string runProblem(const KeptRun& run);

// Puts run into runs (fastest first, at most maxKeptRuns) behind every run at least as fast, and
// says where; none when it is slower than all of a full table, which then stays as it was.
std::optional<std::size_t> placeRun(std::vector<KeptRun>& runs, KeptRun run);
