// SPDX-License-Identifier: MIT
// The records' frame step and texts, read off the race's flags: a race frame is one whose
// checkpoint test ran with the finish armed.
#include "race/raceRecords.h"
#include "race/race.h"

namespace {

bool isRaceFrame(RaceMarkers markers)
{
    return markers == RaceMarkers::firstLeg || markers == RaceMarkers::secondLeg;
}

} // namespace

void openRaceRecords(RaceRecords& records, const std::string& folder, std::uint64_t sceneKey,
                     std::ostream& err)
{
    records.saving = true;
    records.store = openRecordStore(folder, sceneKey);
    records.best = loadRecord(records.store, err);
}

void keepRaceRecords(RaceState& state, RaceMarkers markers, const Pose& pose, int nowMs,
                     std::ostream& err)
{
    if (!isRaceFrame(markers))
        return;
    RaceRecords& records = state.records;
    // One pose past a record's length marks the run as too long, and no more are kept.
    if (records.run.poses.size() <= maxRecordFrames)
        records.run.poses.push_back(pose);
    if (!records.run.splitMs && !state.checkpointActive[firstCheckpointFlag])
        records.run.splitMs = raceMilliseconds(state, nowMs);
    if (state.checkpointActive[finishFlag])
        return;
    std::optional<RaceRecord> record =
        newRecord(records.run, raceMilliseconds(state, nowMs), records.best);
    if (!record)
        return;
    records.best = std::move(record);
    records.newBest = true;
    // A record is rare, so the frame that sets it may wait for the disk.
    if (records.saving)
        saveRecord(records.store, *records.best, err);
}

std::optional<Pose> ghostInFrame(const RaceState& state, RaceMarkers markers)
{
    const RaceRecords& records = state.records;
    if (!isRaceFrame(markers) || !records.best)
        return std::nullopt;
    // The poses kept so far are the frames before this one.
    const Pose* pose = ghostPose(*records.best, records.run.poses.size());
    return pose ? std::optional<Pose>(*pose) : std::nullopt;
}

RecordTexts recordTexts(const RaceState& state, int nowMs)
{
    RecordTexts texts;
    const RaceRecords& records = state.records;
    if (!raceTimeShown(state) || !records.best)
        return texts;
    texts.best = bestTimeText(records.best->bestMs);
    if (!state.checkpointActive[finishFlag]) {
        if (records.newBest) {
            texts.above = "New best!";
            texts.aboveKind = RecordTexts::newBest;
        }
        return texts;
    }
    // While the race is on, the record is the one this run is measured against.
    if (records.run.splitMs && splitShown(raceMilliseconds(state, nowMs), *records.run.splitMs)) {
        const SplitText split = splitText(*records.run.splitMs, records.best->splitMs);
        texts.above = split.text;
        texts.aboveKind = split.ahead ? RecordTexts::splitAhead : RecordTexts::splitBehind;
    }
    return texts;
}
