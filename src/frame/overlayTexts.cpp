// SPDX-License-Identifier: MIT
// Reads the viewer state, the race and its records; writes nothing.
#include "frame/overlayTexts.h"

#include "frame/viewerState.h"
#include "race/race.h"

namespace {

StatusSettings statusSettings()
{
    return {viewer.navTarget, viewer.firstPerson, viewer.currentCreaseAngle,
            viewer.weightedCreasing};
}

RowColour aboveColour(RecordTexts::Kind kind)
{
    switch (kind) {
    case RecordTexts::splitAhead:
        return RowColour::ahead;
    case RecordTexts::splitBehind:
        return RowColour::behind;
    case RecordTexts::newBest:
    case RecordTexts::none:
        break;
    }
    return RowColour::gold;
}

} // namespace

OverlayTexts overlayTexts(int nowMs)
{
    OverlayTexts texts;
    if (raceTimeShown(race)) {
        texts.raceTime = formatFloat(raceSeconds(race, nowMs));
        const RecordTexts records = recordTexts(race, nowMs);
        if (!records.best.empty())
            texts.raceRows.push_back({records.best, RowColour::white});
        if (!records.above.empty())
            texts.raceRows.push_back({records.above, aboveColour(records.aboveKind)});
    }
    texts.instructions = viewer.showInstructions;
    texts.status = statusLines(statusSettings());
    texts.notice = noticeAt(viewer, nowMs);
    return texts;
}
