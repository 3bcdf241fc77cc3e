// SPDX-License-Identifier: MIT
// Race phases, pass tests, stopwatch and marker geometry, as pure state with no window.
#include "race/race.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

// Runs the race logic on made-up clock readings in milliseconds, then checks the marker shapes
// drawn around it. The state tests call startRace, feed player positions through passCheckpoints
// and countDownFinish, usually by way of runFrame, and read the flags, countdown and stopwatch
// afterwards. They all work on one shared race state, so the order of calls within a test matters.
// The shape tests need no race: they pass a time or a countdown and compare the result with
// coordinates worked out by hand.
constexpr float quarterPi = 0.78539816f;

class RaceTest : public ::testing::Test {
protected:
    // The state is not a member of the fixture, so it would carry over from one test to the next
    // without this reset.
    void SetUp() override { race = RaceState{}; }

    struct Frame {
        RaceMarkers markers;
        int markerCountdown; // the countdown the race step draws the marker with
        bool timeShown;
    };

    // One frame in program order: the pass tests, the markers and the overlay's race time, then
    // the finish display's countdown.
    static Frame runFrame(Vec3 player, int nowMs)
    {
        // A braced list is evaluated from left to right, so the pass tests run before the
        // countdown and the time flag are read. Reordering the members of Frame would make them
        // show the state before the player's move.
        Frame frame{passCheckpoints(race, player, nowMs), race.finishCountdown,
                    raceTimeShown(race)};
        // Comes after the snapshot, so Frame holds the countdown the frame was drawn with while
        // the state already holds the next one. The frame after the finish draws with 999 and
        // leaves 998.
        countDownFinish(race);
        return frame;
    }
};

std::string describe(Vec3 p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}

TEST_F(RaceTest, PhasesFromIdleThroughBothLegsToTheFinishDisplay)
{
    // Before any start, a frame draws no markers and shows no time.
    EXPECT_EQ(runFrame({-40, 2, 30}, 500).markers, RaceMarkers::none);
    EXPECT_FALSE(raceTimeShown(race));

    startRace(race, 1000);
    struct Step {
        Vec3 player;
        int nowMs;
        RaceMarkers markers;
        bool finishArmed;
        bool firstArmed;
        int countdown; // after the frame's overlay
        int stopwatchMs;
    };
    // The steps build on each other and cannot be reordered. The stopwatch is the clock minus the
    // start at 1000, so 5000 reads 4000, until the finish at 13345 freezes it at 12345. The last
    // step enters the first checkpoint's area after the race, which changes neither the flags nor
    // the watch.
    const Step steps[] = {
        {{-40, 2, 30}, 1100, RaceMarkers::firstLeg, true, true, 0, 100},
        // Passing the first checkpoint: the same frame already draws the finish arrow.
        {{-40, 2, -45}, 5000, RaceMarkers::secondLeg, true, false, 0, 4000},
        {{0, 2, -47}, 7000, RaceMarkers::secondLeg, true, false, 0, 6000},
        // Reaching the finish: the course is still drawn in this frame and the watch stops.
        {{45, 2, -47}, 13345, RaceMarkers::secondLeg, false, false, 999, 12345},
        {{45, 2, -47}, 14000, RaceMarkers::finishMarker, false, false, 998, 12345},
        {{-40, 2, -47}, 20000, RaceMarkers::finishMarker, false, false, 997, 12345},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(describe(s.player) + " at " + std::to_string(s.nowMs));
        const Frame frame = runFrame(s.player, s.nowMs);
        EXPECT_EQ(frame.markers, s.markers);
        EXPECT_TRUE(frame.timeShown);
        // A flag is true while its checkpoint is still to be passed, and passing clears it.
        EXPECT_EQ(race.checkpointActive[finishFlag], s.finishArmed);
        EXPECT_EQ(race.checkpointActive[firstCheckpointFlag], s.firstArmed);
        EXPECT_EQ(race.finishCountdown, s.countdown);
        EXPECT_EQ(raceMilliseconds(race, s.nowMs), s.stopwatchMs);
    }
}

TEST_F(RaceTest, FootprintsAreClosedOnXAndZAndIgnoreHeight)
{
    struct Case {
        Vec3 player;
        bool finishes;
        bool passesFirst;
    };
    // The finish covers x 45 to 50 and the first checkpoint x -42 to -37, both with z -50 to -45.
    // Positions exactly on an edge count, and 0.01 outside does not. Heights of 0, 150 and 200
    // make no difference.
    const Case cases[] = {
        {{45, 2, -45}, true, false},       {{50, 2, -50}, true, false},
        {{47, 200, -47}, true, false},     {{47, 0, -47}, true, false},
        {{44.99f, 2, -45}, false, false},  {{45, 2, -44.99f}, false, false},
        {{50.01f, 2, -47}, false, false},  {{47, 2, -50.01f}, false, false},
        {{-42, 2, -50}, false, true},      {{-37, 2, -45}, false, true},
        {{-40, 150, -47}, false, true},    {{-36.99f, 2, -47}, false, false},
        {{-42.01f, 2, -47}, false, false}, {{-40, 2, -44.99f}, false, false},
        {{-40, 2, -50.01f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.player));
        // Each case needs a fresh race, since a passed checkpoint stays disarmed.
        race = RaceState{};
        startRace(race, 1000);
        passCheckpoints(race, c.player, 1250);
        EXPECT_EQ(race.checkpointActive[finishFlag], !c.finishes);
        EXPECT_EQ(race.checkpointActive[firstCheckpointFlag], !c.passesFirst);
        // The finish needs no first checkpoint, and it stops the watch at once.
        EXPECT_EQ(race.raceState, c.finishes ? stopwatchStopped : stopwatchRunning);
        // A finish at 1250 stops the watch at 1250 - 1000 = 250, however late it is read.
        // Otherwise it is still running and gives 9000 - 1000 = 8000.
        EXPECT_EQ(raceMilliseconds(race, 9000), c.finishes ? 250 : 8000);
    }
}

TEST_F(RaceTest, StartRaceDuringARaceRestartsIt)
{
    startRace(race, 1000);
    runFrame({-40, 2, -47}, 4000);
    // Makes sure the restart below really has a cleared flag to arm again.
    ASSERT_FALSE(race.checkpointActive[firstCheckpointFlag]);

    startRace(race, 6000);
    EXPECT_TRUE(race.checkpointActive[finishFlag]);
    EXPECT_TRUE(race.checkpointActive[firstCheckpointFlag]);
    EXPECT_EQ(raceMilliseconds(race, 6000), 0);
    EXPECT_EQ(raceMilliseconds(race, 6500), 500);
}

TEST_F(RaceTest, StartRaceWhileTheMarkerSpinsHidesItAndTheCountdownRunsOn)
{
    startRace(race, 0);
    runFrame({47, 2, -47}, 3000);
    runFrame({47, 2, -47}, 3020);
    ASSERT_EQ(race.finishCountdown, 998);

    startRace(race, 4000);
    // Starting a race leaves the old finish countdown alone. The marker disappears because a
    // running race's course takes precedence over it, and each frame still takes one off: 998
    // becomes 997.
    EXPECT_EQ(race.finishCountdown, 998);
    const Frame frame = runFrame({-40, 2, 30}, 4020);
    EXPECT_EQ(frame.markers, RaceMarkers::firstLeg);
    EXPECT_EQ(race.finishCountdown, 997);
    EXPECT_EQ(raceMilliseconds(race, 4020), 20);
}

TEST_F(RaceTest, StopwatchTogglesOnlyAfterItHasStarted)
{
    // A toggle before the first start is ignored, so the watch stays at zero instead of beginning
    // to run.
    toggleStopwatch(race, 500);
    EXPECT_EQ(race.raceState, stopwatchNeverStarted);
    EXPECT_EQ(raceMilliseconds(race, 900), 0);

    startRace(race, 1000);
    toggleStopwatch(race, 13345);
    EXPECT_EQ(raceMilliseconds(race, 13345), 12345);
    EXPECT_EQ(raceMilliseconds(race, 99999), 12345); // frozen once stopped
    EXPECT_FLOAT_EQ(raceSeconds(race, 99999), 12.345f);

    toggleStopwatch(race, 20000);
    // Resuming continues from the frozen 12345 and adds only the 500 ms since 20000; the pause
    // from 13345 is not counted.
    EXPECT_EQ(raceMilliseconds(race, 20500), 12845);
}

TEST_F(RaceTest, TimeStaysForAThousandFramesAndTheMarkerSpinsForNineHundredNinetyNine)
{
    startRace(race, 0);
    int timeFrames = 0;
    int markerFrames = 0;
    int firstMarkerCountdown = 0;
    int lastMarkerCountdown = 0;
    for (int i = 0; i < 1500; ++i) {
        // The player stays in the finish area throughout. Its flag is cleared in frame 0, so the
        // later frames do not finish again and the countdown is not refilled.
        const Frame frame = runFrame({47, 2, -47}, 10000 + i);
        EXPECT_EQ(frame.timeShown, i < 1000) << "frame " << i;
        timeFrames += frame.timeShown;
        if (frame.markers != RaceMarkers::finishMarker)
            continue;
        if (markerFrames == 0)
            firstMarkerCountdown = frame.markerCountdown;
        lastMarkerCountdown = frame.markerCountdown;
        ++markerFrames;
    }
    // Frame 0 shows the time but still draws the course, so the marker has one frame less. It is
    // drawn from frame 1 with countdown 999 to frame 999 with countdown 1.
    EXPECT_EQ(timeFrames, 1000);
    EXPECT_EQ(markerFrames, 999);
    EXPECT_EQ(firstMarkerCountdown, 999);
    EXPECT_EQ(lastMarkerCountdown, 1);
    // The watch stopped in frame 0 at 10000, and the later clock readings left it there.
    EXPECT_EQ(raceMilliseconds(race, 20000), 10000);
}

// Compares position by position, so the order of the corners counts and not just which ones occur.
// Traces number the vertices from 1.
void expectSameVertices(const BoxLoop& actual, const Vec3 (&expected)[20])
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(actual[i].z, expected[i].z);
    }
}

TEST(MarkerShapes, BoxLoopsVisitTheCornersInOneLoop)
{
    // The box is 5 units along each axis and has the finish's footprint. Its eight corners fill 20
    // places, so corners are visited more than once.
    const Vec3 finish[20] = {
        {45, 5, -45}, {50, 5, -45}, {50, 5, -50}, {45, 5, -50}, {45, 0, -45},
        {50, 0, -45}, {50, 5, -45}, {45, 5, -45}, {45, 0, -45}, {45, 5, -45},
        {45, 5, -50}, {45, 0, -50}, {50, 0, -50}, {50, 5, -50}, {50, 5, -45},
        {50, 0, -45}, {45, 0, -50}, {45, 5, -50}, {50, 5, -50}, {50, 0, -50},
    };
    // The same walk as the finish box with x replaced by 8 - x: 45 becomes -37 and 50 becomes -42,
    // while y and z stay as they are.
    const Vec3 first[20] = {
        {-37, 5, -45}, {-42, 5, -45}, {-42, 5, -50}, {-37, 5, -50}, {-37, 0, -45},
        {-42, 0, -45}, {-42, 5, -45}, {-37, 5, -45}, {-37, 0, -45}, {-37, 5, -45},
        {-37, 5, -50}, {-37, 0, -50}, {-42, 0, -50}, {-42, 5, -50}, {-42, 5, -45},
        {-42, 0, -45}, {-37, 0, -50}, {-37, 5, -50}, {-42, 5, -50}, {-42, 0, -50},
    };
    {
        SCOPED_TRACE("finish box");
        expectSameVertices(finishBoxLoop(), finish);
    }
    {
        SCOPED_TRACE("first checkpoint box");
        expectSameVertices(firstCheckpointLoop(), first);
    }
}

TEST(MarkerShapes, ArrowsSlideByHalfTheSizeOfSinTwoT)
{
    struct Case {
        float t;
        float slide;
    };
    // sin(2t) is negative at 3 pi / 4: the slide is its size, never negative.
    const Case cases[] = {{0, 0}, {quarterPi, 0.5f}, {3 * quarterPi, 0.5f}, {0.25f, 0.2397128f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        const ArrowLoop start = startArrow(c.t);
        // The start arrow lies flat at height 1 with its tip at z 20 and slides along z. The
        // finish arrow stands upright in the plane z = -49 with its tip at x -35 and slides along
        // x. Both have seven vertices, so one loop serves both.
        const float startZ[7] = {28, 28, 25, 25, 20, 25, 25};
        const float startX[7] = {-42, -38, -38, -37, -40, -43, -42};
        const ArrowLoop finish = finishArrow(c.t);
        const float finishX[7] = {-42, -37, -37, -35, -37, -37, -42};
        const float finishY[7] = {4, 4, 5, 3, 1, 2, 2};
        // The tolerances are one float step at 28 and at 42, where the slide is added.
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_FLOAT_EQ(start[i].x, startX[i]);
            EXPECT_FLOAT_EQ(start[i].y, 1);
            EXPECT_NEAR(start[i].z, startZ[i] + c.slide, 2e-6);
            EXPECT_NEAR(finish[i].x, finishX[i] + c.slide, 4e-6);
            EXPECT_FLOAT_EQ(finish[i].y, finishY[i]);
            EXPECT_FLOAT_EQ(finish[i].z, -49);
        }
    }
}

TEST(MarkerShapes, FinishMarkerTurnsADegreePerFrameAndBobs)
{
    struct Case {
        int countdown;
        float height; // 1 + |sin(c / 8)| / 8, worked out in double
    };
    // sin(5) is negative: the bob stays above height 1.
    const Case cases[] = {{999, 1.0886803f}, {40, 1.1198655f}, {8, 1.1051839f}, {1, 1.0155843f}};
    // For countdown 8, sin(1) is 0.8415 and an eighth of it 0.1052, which gives height 1.1052. The
    // angle is the countdown itself and is not wrapped, so 999 stays 999 degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE("countdown " + std::to_string(c.countdown));
        const MarkerPlacement placement = finishMarkerPlacement(c.countdown);
        EXPECT_FLOAT_EQ(placement.offset.x, 49);
        EXPECT_NEAR(placement.offset.y, c.height, 1e-6);
        EXPECT_FLOAT_EQ(placement.offset.z, -47);
        EXPECT_FLOAT_EQ(placement.angleDegrees, float(c.countdown));
    }
}

TEST(MarkerShapes, GreenPulsesBetweenHalfAndFull)
{
    struct Case {
        float t;
        float green;
    };
    // At t = 3 pi, sin(t / 2) is -1: the pulse uses its size.
    const Case cases[] = {{0, 0.5f}, {4 * quarterPi, 1}, {12 * quarterPi, 1}, {1, 0.7397128f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_NEAR(markerGreen(c.t), c.green, 1e-6);
    }
}

} // namespace
