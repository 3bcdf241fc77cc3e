// SPDX-License-Identifier: MIT
// Race frames as the frame works them out from the race and the records: the ghost of a frame,
// the rows above the race time, where they go with the instructions page at every window side,
// and the notice line, a timed notice for as long as it was asked for, then the start-up notice.
#include "frame/ghost.h"
#include "frame/overlayTexts.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/overlayLayout.h"
#include "race/race.h"
#include "records/drivenRun.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

namespace {

float alongX(Vec3 p)
{
    return p.x;
}

// A kept run of frames frames at one unit along the course each, 100 ms apart.
KeptRun straightRun(int frames, int splitMs, std::int64_t date = 1798746420)
{
    KeptRun run{frames * 100, splitMs, date, {}};
    for (int i = 0; i < frames; ++i)
        run.poses.push_back({{float(i + 1), 2, 0}, 90, (i + 1) * 100});
    return run;
}

std::vector<std::string> rowTexts(const OverlayTexts& texts)
{
    std::vector<std::string> rows;
    for (const RaceRow& row : texts.raceRows)
        rows.push_back(row.text);
    return rows;
}

class RaceFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer = ViewerState{};
        race = RaceState{};
        bestRuns = BestRuns{};
        drivenRun = DrivenRun{};
    }
    // A race begun against the best run, driven frame by frame at x, each at race time ms.
    void begin()
    {
        startRace(race, 0);
        beginRun(drivenRun, race.starts, ghostRun(bestRuns), alongX);
    }
    void drive(float x, int ms, bool checkpointPassed)
    {
        keepPose(drivenRun, {{x, 2, 0}, 90, ms}, x, checkpointPassed);
    }
    void finish(int ms)
    {
        race.checkpointActive[finishFlag] = false;
        race.finishCountdown = finishDisplayFrames;
        std::ostringstream messages;
        finishRun(drivenRun, bestRuns, ms, 1798746420, messages);
        EXPECT_EQ(messages.str(), "");
    }
};

} // namespace

TEST_F(RaceFrames, NoGhostNearTheEyeNorInTheFinishDisplayOfARunThatSetNoRecordAgainstALongerOne)
{
    bestRuns.runs = {straightRun(50, 2000)}; // 50 frames in 5 s
    begin();
    // The frame's own steps, the car at position p at race time nowMs.
    auto frame = [&](Vec3 p, int nowMs) {
        const RaceMarkers markers = passCheckpoints(race, p, nowMs);
        const RaceFrame f = raceFrame(race, markers, nowMs);
        const std::optional<GhostInFrame> ghost = ghostInFrame(f);
        if (f.racing)
            keepPose(drivenRun, {p, 180, f.raceMs}, courseProgress(p), f.checkpointPassed);
        std::ostringstream messages;
        if (f.finished)
            finishRun(drivenRun, bestRuns, f.raceMs, 1798746420, messages);
        countDownFinish(race);
        return ghost;
    };
    const std::optional<GhostInFrame> first = frame({-40, 2, 30}, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pose.position.x, 1);
    EXPECT_FLOAT_EQ(first->alpha, ghostAlpha) << "the overview eye is far away";
    // In First Person, the eye half a unit above the ghost's pose of this frame.
    viewer.firstPerson = 1;
    hcarModel.position = {2, 0.5f, 8};
    hcarModel.rotation = {0, 0, 0};
    EXPECT_FALSE(frame({-40, 2, -47}, 3000)) << "the checkpoint's frame: the ghost at the eye";
    hcarModel.position = {47, 2, -47};
    ASSERT_TRUE(frame({47, 2, -47}, 6000)) << "the finish, a second slower than the ghost";
    EXPECT_EQ(drivenRun.place, std::size_t(1)) << "second: no record";
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(frame({47, 2, -47}, 6000 + i)) << "the finish display, frame " << i;
}

TEST_F(RaceFrames, TheGapInEveryFrameTheSplitForThreeSecondsAndTheFinishsWords)
{
    bestRuns.runs = {straightRun(50, 2000)}; // 1 unit a 100 ms, split at 2 s, finish at 5 s
    begin();
    struct Step {
        float x;
        int ms;
        bool checkpointPassed;
        const char* gap;
        RowColour colour;
    };
    const Step steps[] = {
        {1, 80, false, "-0.020", RowColour::ahead},
        {10, 1170, false, "+0.170", RowColour::behind},
        {15, 1500, false, "+0.000", RowColour::behind},
        {18, 1600, true, "-0.400", RowColour::ahead}, // the split, against the ghost's 2 s
        {40, 4599, true, "-0.400", RowColour::ahead},
        {41, 4600, true, "+0.500", RowColour::behind}, // three seconds on: the gap again
        {30, 4700, true, "+0.600", RowColour::behind}, // back: as far as it came before
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        drive(s.x, s.ms, s.checkpointPassed);
        const OverlayTexts texts = overlayTexts(s.ms);
        EXPECT_EQ(rowTexts(texts), (std::vector<std::string>{"Best: 5", s.gap}));
        EXPECT_EQ(texts.raceRows[1].colour, s.colour);
    }
    drive(51, 5300, true);
    finish(5300);
    const OverlayTexts atFinish = overlayTexts(6000);
    EXPECT_EQ(rowTexts(atFinish), (std::vector<std::string>{"+0.300", "> 2.   5.300  2026-12-31",
                                                            "  1.   5.000  2026-12-31"}));
    EXPECT_EQ(atFinish.raceRows[1].colour, RowColour::gold);
    EXPECT_EQ(raceRowCount(atFinish), 4);
}

TEST_F(RaceFrames, WhatTheFinishSaysOfARunThatSetsTheBestFailsToSaveOrMissedTheCheckpoint)
{
    struct Case {
        const char* what;
        bool saving; // the store is asked to save, and it has no folder: the save fails
        bool checkpointPassed;
        int finishMs;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a new best, --no-records",
         false,
         true,
         4000,
         {"New best!", "  2.   5.000  2026-12-31", "> 1.   4.000  2026-12-31"}},
        {"a new best not saved",
         true,
         true,
         4000,
         {"New best! (not saved)", "  2.   5.000  2026-12-31", "> 1.   4.000  2026-12-31"}},
        {"second, not saved",
         true,
         true,
         6000,
         {"Not saved", "> 2.   6.000  2026-12-31", "  1.   5.000  2026-12-31"}},
        {"the checkpoint missed",
         true,
         false,
         100,
         {"Not counted: checkpoint missed", "  1.   5.000  2026-12-31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        bestRuns.runs = {straightRun(50, 2000)};
        bestRuns.saving = c.saving; // the store names no folder
        begin();
        for (int ms = 10; ms < c.finishMs; ms += 10)
            drive(float(ms) / 100, ms, c.checkpointPassed);
        drive(51, c.finishMs, c.checkpointPassed);
        std::ostringstream messages;
        race.checkpointActive[finishFlag] = false;
        race.finishCountdown = finishDisplayFrames;
        finishRun(drivenRun, bestRuns, c.finishMs, 1798746420, messages);
        EXPECT_EQ(rowTexts(overlayTexts(c.finishMs)), c.rows);
    }
}

TEST_F(RaceFrames, NoPageLineOverlapsARaceTextAtAnySide)
{
    // The most rows a finish can take: the finish's word and five runs, the longest texts.
    for (int i = 0; i < 5; ++i)
        bestRuns.runs.push_back(straightRun(50, 2000 + i));
    bestRuns.runs[4].timeMs = 999999;
    bestRuns.saving = true;
    begin();
    drive(51, 5000, true);
    viewer.showInstructions = true;
    viewer.notice = "No scene files in /somewhere/far/away (see skyvarn --help)";
    struct Moment {
        const char* what;
        bool finished;
    };
    for (const Moment& m : {Moment{"the split", false}, Moment{"the finish", true}}) {
        SCOPED_TRACE(m.what);
        if (m.finished)
            finish(1000);
        const OverlayTexts texts = overlayTexts(5000);
        ASSERT_GE(texts.raceRows.size(), m.finished ? 6u : 2u);
        for (int side = 200; side <= 1200; ++side) {
            SCOPED_TRACE("side " + std::to_string(side));
            const OverlayLayout layout = layOutOverlay(texts, side);
            ASSERT_EQ(layout.raceTexts.size(), std::size_t(raceRowCount(texts)));
            std::vector<PlacedText> others = layout.statusLines;
            others.insert(others.end(), layout.notice.begin(), layout.notice.end());
            for (const PlacedText& r : layout.raceTexts) {
                const PixelBox box = outlinedTextBox(r.at, r.text.size());
                EXPECT_TRUE(box.left >= 0 && box.right <= side && box.bottom >= 0) << r.text;
                for (const PlacedText& line : layout.page.lines)
                    EXPECT_FALSE(overlaps(textBox(line.at, line.text.size()), box))
                        << line.text << " / " << r.text;
                for (const PlacedText& o : others)
                    EXPECT_FALSE(overlaps(outlinedTextBox(o.at, o.text.size()), box))
                        << o.text << " / " << r.text;
            }
        }
    }
}

TEST(TimedNotice, ShowsForItsTimeInPlaceOfTheStartUpNoticeAndTheLaterReplacesTheEarlier)
{
    ViewerState state;
    state.notice = "no scene files";
    EXPECT_EQ(noticeAt(state, 0), "no scene files");
    showNotice(state, "Saved shot.png", 1000, 2000);
    struct Case {
        int nowMs;
        const char* shown;
    };
    const Case shot[] = {
        {1000, "Saved shot.png"}, {2999, "Saved shot.png"}, {3000, "no scene files"}};
    for (const Case& c : shot) {
        SCOPED_TRACE(c.nowMs);
        EXPECT_EQ(noticeAt(state, c.nowMs), c.shown);
    }
    showNotice(state, "first", 5000, 3000);
    showNotice(state, "second", 6000, 500);
    EXPECT_EQ(noticeAt(state, 6499), "second");
    EXPECT_EQ(noticeAt(state, 6500), "no scene files") << "the earlier notice is gone";
    // Late in a long run the end of a notice cannot wrap round to the past.
    showNotice(state, "late", INT_MAX - 10, 3000);
    EXPECT_EQ(noticeAt(state, INT_MAX - 1), "late");
}
