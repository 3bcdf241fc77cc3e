// SPDX-License-Identifier: MIT
// The race's records while the program runs: the scene's best run, the run being driven, and the
// frame step that records the one and replaces the other when it is beaten.
#pragma once

#include "race/raceRecord.h"
#include "race/recordStore.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

enum class RaceMarkers;
struct RaceState;

struct RaceRecords {
    // start-up: app/main.cpp opens them once (openRaceRecords)
    bool saving = false; // a new record is written to the store; off with --no-records
    RecordStore store;

    // the scene's best complete run: start-up reads it, the race frame that beats it replaces it
    std::optional<RaceRecord> best;

    // the run: startRace clears it, each race frame adds to it (keepRaceRecords)
    RunLog run;
    bool newBest = false; // the run's finish set the record
};

// Reads the scene's record from the records folder (as recordFolder gives it) and saves new ones
// there; a bad file or folder is named on err.
void openRaceRecords(RaceRecords& records, const std::string& folder, std::uint64_t sceneKey,
                     std::ostream& err);

// The frame step right after the checkpoint test, which returned markers: in a race frame the
// pose is kept, the split taken on the frame the first checkpoint is passed, and on the finish
// frame a run that beats the record becomes the record (and is saved).
void keepRaceRecords(RaceState& state, RaceMarkers markers, const Pose& pose, int nowMs,
                     std::ostream& err);

// Where the ghost stands in this frame: the record's pose of the same frame of its race, while
// the race is on and the record's run lasts. Asked before keepRaceRecords, so that the finish
// frame of a run that sets a record still shows the record it raced against.
std::optional<Pose> ghostInFrame(const RaceState& state, RaceMarkers markers);

// The record's texts above the race time: "Best: ..." whenever the time shows and a record
// exists, and in the row above it the split while it is shown, or "New best!" through the finish
// display of a run that set the record.
struct RecordTexts {
    enum Kind { none, splitAhead, splitBehind, newBest };
    std::string best;  // empty when there is no record
    std::string above; // the split or "New best!"; empty when neither shows
    Kind aboveKind = none;
};
RecordTexts recordTexts(const RaceState& state, int nowMs);
