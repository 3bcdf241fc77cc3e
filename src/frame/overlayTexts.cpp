// SPDX-License-Identifier: MIT
// Reads the viewer state, the race and the records; writes nothing.
#include "frame/overlayTexts.h"

#include "frame/viewerState.h"
#include "race/race.h"
#include "records/drivenRun.h"
#include "records/recordTexts.h"

#include <cstddef>

namespace {

// How long the split holds the gap's row, in race time, from the frame the checkpoint was passed.
constexpr int splitShownMs = 3000;

StatusSettings statusSettings()
{
    return {viewer.navTarget, viewer.firstPerson, viewer.currentCreaseAngle,
            viewer.weightedCreasing};
}

RaceRow gapRow(long long gapMs)
{
    return {gapText(gapMs), gapMs < 0 ? RowColour::ahead : RowColour::behind};
}

// The gap in every frame of the race; the split instead while it is held. Both are of the race
// frame's own time, at which the car's progress was taken.
std::optional<RaceRow> raceGapRow()
{
    const std::optional<int> gap = currentGapMs(drivenRun);
    if (!gap)
        return std::nullopt;
    const int raceMs = drivenRun.raceMs;
    const std::optional<int> split = drivenRun.splitMs;
    if (split && raceMs >= *split && (long long)raceMs - *split < splitShownMs)
        return gapRow((long long)*split - drivenRun.ghost->splitMs);
    return gapRow(*gap);
}

// What the finish display says of the run just driven.
std::optional<RaceRow> finishRow()
{
    const DrivenRun& run = drivenRun;
    if (!run.finished)
        return std::nullopt;
    const bool unsaved = bestRuns.saving && !run.saved;
    if (run.place == std::size_t(0))
        return RaceRow{unsaved ? "New best! (not saved)" : "New best!", RowColour::gold};
    if (run.place && unsaved)
        return RaceRow{"Not saved", RowColour::white};
    if (run.checkpointMissed)
        return RaceRow{"Not counted: checkpoint missed", RowColour::white};
    if (run.finalGapMs)
        return gapRow(*run.finalGapMs);
    return std::nullopt;
}

// Best, then the gap; at the finish the finish's word, then the table, its best run highest, in
// place of Best, which is its first line.
std::vector<RaceRow> recordRows()
{
    std::vector<RaceRow> rows;
    const bool racing = race.checkpointActive[finishFlag];
    const std::vector<std::string> table =
        racing ? std::vector<std::string>{} : tableLines(bestRuns.runs, drivenRun.place);
    if (!bestRuns.runs.empty() && table.empty())
        rows.push_back({"Best: " + formatFloat(float(bestRuns.runs.front().timeMs) / 1000.0f),
                        RowColour::white});
    const std::optional<RaceRow> above = racing ? raceGapRow() : finishRow();
    if (above)
        rows.push_back(*above);
    for (std::size_t i = table.size(); i-- > 0;)
        rows.push_back({table[i], drivenRun.place == i ? RowColour::gold : RowColour::white});
    return rows;
}

} // namespace

OverlayTexts overlayTexts(int nowMs)
{
    OverlayTexts texts;
    if (raceTimeShown(race)) {
        texts.raceTime = formatFloat(raceSeconds(race, nowMs));
        texts.raceRows = recordRows();
    }
    texts.instructions = viewer.showInstructions;
    texts.status = statusLines(statusSettings());
    texts.notice = noticeAt(viewer, nowMs);
    return texts;
}
