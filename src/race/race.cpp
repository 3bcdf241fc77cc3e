// SPDX-License-Identifier: MIT
// Race phases, stopwatch and markers: the arithmetic takes the clock reading, the drawing is
// separate at the end.
#include "race/race.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

RaceState race;

namespace {

// A checkpoint box stands between the sides x = a and x = b, the near face z = boxNearZ and the
// far face z = boxFarZ, from the ground up to boxTop. The player passes it anywhere on its
// footprint, every edge included. The loop starts at side a, so the order of the sides matters.
struct CheckpointBox {
    float sideA;
    float sideB;
};
constexpr float boxTop = 5;
constexpr float boxNearZ = -45;
constexpr float boxFarZ = -50;
constexpr CheckpointBox finishBox = {45, 50};
constexpr CheckpointBox firstCheckpointBox = {-37, -42};

constexpr float markerLineWidth = 3; // pixels
constexpr float markerAlpha = 0.5f;
constexpr float millisecondsPerSecond = 1000.0f;

// The arrows slide by up to arrowSlideUnits (world units), |sin| at arrowSlideRate radians per
// second of race time; the marker green pulses from markerGreenLow up by markerGreenSwing at
// markerPulseRate radians per second.
constexpr float arrowSlideUnits = 0.5f;
constexpr float arrowSlideRate = 2.0f;
constexpr float markerGreenLow = 0.5f;
constexpr float markerGreenSwing = 0.5f;
constexpr float markerPulseRate = 0.5f;

// The finish marker stands at finishMarkerX, finishMarkerZ (world units) and bobs from
// finishMarkerLowest up by finishMarkerBob units at finishMarkerBobRate radians per frame; it
// turns one degree per frame.
constexpr float finishMarkerX = 49;
constexpr float finishMarkerZ = -47;
constexpr float finishMarkerLowest = 1;
constexpr float finishMarkerBob = 0.125f;
constexpr float finishMarkerBobRate = 0.125f;

bool inside(const CheckpointBox& box, Vec3 p)
{
    const float minX = std::min(box.sideA, box.sideB);
    const float maxX = std::max(box.sideA, box.sideB);
    return p.x >= minX && p.x <= maxX && p.z >= boxFarZ && p.z <= boxNearZ;
}

// As one loop the box also draws three diagonals.
struct BoxCorner {
    char side; // 'a' or 'b'
    float y;
    char face; // 'n' or 'f'
};
constexpr BoxCorner boxCorners[] = {
    {'a', boxTop, 'n'}, {'b', boxTop, 'n'}, {'b', boxTop, 'f'}, {'a', boxTop, 'f'},
    {'a', 0, 'n'},      {'b', 0, 'n'},      {'b', boxTop, 'n'}, {'a', boxTop, 'n'},
    {'a', 0, 'n'},      {'a', boxTop, 'n'}, {'a', boxTop, 'f'}, {'a', 0, 'f'},
    {'b', 0, 'f'},      {'b', boxTop, 'f'}, {'b', boxTop, 'n'}, {'b', 0, 'n'},
    {'a', 0, 'f'},      {'a', boxTop, 'f'}, {'b', boxTop, 'f'}, {'b', 0, 'f'},
};
static_assert(std::size(boxCorners) == std::tuple_size<BoxLoop>::value, "one corner per vertex");

BoxLoop boxLoop(const CheckpointBox& box)
{
    const float a = box.sideA;
    const float b = box.sideB;
    BoxLoop loop;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const BoxCorner& c = boxCorners[i];
        loop[i] = {c.side == 'a' ? a : b, c.y, c.face == 'n' ? boxNearZ : boxFarZ};
    }
    return loop;
}

// Both arrows slide back and forth with the race time.
float arrowSlide(float t)
{
    return arrowSlideUnits * std::fabs(std::sin(arrowSlideRate * t));
}

template <std::size_t count> void drawLoop(const std::array<Vec3, count>& loop)
{
    glBegin(GL_LINE_LOOP);
    for (const Vec3& v : loop)
        glVertex3fv(&v.x);
    glEnd();
}

// Colour tracking is switched on here and off again by the frame after the markers; the colour
// reaches whichever material term the previous frame's overlay left tracked.
void drawCourse(RaceMarkers markers, float t)
{
    glEnable(GL_COLOR_MATERIAL);
    glLineWidth(markerLineWidth);
    glColor4f(0, markerGreen(t), 0, markerAlpha);
    if (markers == RaceMarkers::firstLeg) {
        drawLoop(firstCheckpointLoop());
        drawLoop(startArrow(t));
    } else {
        drawLoop(finishArrow(t));
    }
    drawLoop(finishBoxLoop());
}

// Sets no colour or line state: the marker takes whatever is current.
void drawFinishMarker(int countdown)
{
    const MarkerPlacement placement = finishMarkerPlacement(countdown);
    glPushMatrix();
    glTranslatef(placement.offset.x, placement.offset.y, placement.offset.z);
    glRotatef(placement.angleDegrees, 0, 1, 0);
    drawLoop(finishMarkerLoop());
    glPopMatrix();
}

} // namespace

int raceMilliseconds(const RaceState& state, int nowMs)
{
    if (state.raceState != stopwatchRunning)
        return state.raceElapsed;
    return nowMs - state.raceStartTicks + state.raceElapsed;
}

float raceSeconds(const RaceState& state, int nowMs)
{
    return float(raceMilliseconds(state, nowMs)) / millisecondsPerSecond;
}

void toggleStopwatch(RaceState& state, int nowMs)
{
    if (state.raceState == stopwatchRunning) {
        state.raceState = stopwatchStopped;
        state.raceElapsed += nowMs - state.raceStartTicks;
    } else if (state.raceState == stopwatchStopped) {
        state.raceState = stopwatchRunning;
        state.raceStartTicks = nowMs;
    }
}

void startRace(RaceState& state, int nowMs)
{
    state.checkpointActive[finishFlag] = true;
    state.checkpointActive[firstCheckpointFlag] = true;
    state.raceElapsed = 0;
    state.raceState = stopwatchRunning;
    state.raceStartTicks = nowMs;
    ++state.starts;
}

RaceMarkers passCheckpoints(RaceState& state, Vec3 player, int nowMs)
{
    if (!state.checkpointActive[finishFlag])
        return state.finishCountdown != 0 ? RaceMarkers::finishMarker : RaceMarkers::none;
    // The finish counts whether or not the first checkpoint was passed.
    if (inside(finishBox, player)) {
        state.checkpointActive[finishFlag] = false;
        toggleStopwatch(state, nowMs);
        state.finishCountdown = finishDisplayFrames;
    } else if (inside(firstCheckpointBox, player)) {
        state.checkpointActive[firstCheckpointFlag] = false;
    }
    // The frame that clears a flag still draws the course; the spinning marker starts next frame.
    return state.checkpointActive[firstCheckpointFlag] ? RaceMarkers::firstLeg
                                                       : RaceMarkers::secondLeg;
}

void drawRaceMarkers(RaceMarkers markers, const RaceState& state, int nowMs)
{
    if (markers == RaceMarkers::none)
        return;
    if (markers == RaceMarkers::finishMarker) {
        drawFinishMarker(state.finishCountdown);
        return;
    }
    drawCourse(markers, raceSeconds(state, nowMs));
}

RaceFrame raceFrame(const RaceState& state, RaceMarkers markers, int nowMs)
{
    RaceFrame frame;
    frame.racing = markers == RaceMarkers::firstLeg || markers == RaceMarkers::secondLeg;
    frame.checkpointPassed = !state.checkpointActive[firstCheckpointFlag];
    frame.finished = frame.racing && !state.checkpointActive[finishFlag];
    frame.raceMs = raceMilliseconds(state, nowMs);
    return frame;
}

float courseProgress(Vec3 position)
{
    // The start, the middle of the first checkpoint's footprint, the middle of the finish's.
    const float line[][2] = {
        {raceStartPose.position.x, raceStartPose.position.z},
        {(firstCheckpointBox.sideA + firstCheckpointBox.sideB) / 2, (boxNearZ + boxFarZ) / 2},
        {(finishBox.sideA + finishBox.sideB) / 2, (boxNearZ + boxFarZ) / 2}};
    float nearest = std::numeric_limits<float>::infinity();
    float progress = 0;
    float before = 0; // length of the line before the segment
    for (std::size_t i = 0; i + 1 < std::size(line); ++i) {
        const float dx = line[i + 1][0] - line[i][0];
        const float dz = line[i + 1][1] - line[i][1];
        const float px = position.x - line[i][0];
        const float pz = position.z - line[i][1];
        const float lengthSquared = dx * dx + dz * dz;
        const float t = std::clamp((px * dx + pz * dz) / lengthSquared, 0.0f, 1.0f);
        const float ox = px - t * dx;
        const float oz = pz - t * dz;
        const float distanceSquared = ox * ox + oz * oz;
        const float length = std::sqrt(lengthSquared);
        if (distanceSquared < nearest) {
            nearest = distanceSquared;
            progress = before + t * length;
        }
        before += length;
    }
    return progress;
}

bool raceTimeShown(const RaceState& state)
{
    return state.finishCountdown != 0 || state.checkpointActive[finishFlag];
}

void countDownFinish(RaceState& state)
{
    if (state.finishCountdown != 0)
        --state.finishCountdown;
}

BoxLoop firstCheckpointLoop()
{
    return boxLoop(firstCheckpointBox);
}

BoxLoop finishBoxLoop()
{
    return boxLoop(finishBox);
}

ArrowLoop startArrow(float t)
{
    const float s = arrowSlide(t);
    return {{{-42, 1, 28 + s},
             {-38, 1, 28 + s},
             {-38, 1, 25 + s},
             {-37, 1, 25 + s},
             {-40, 1, 20 + s},
             {-43, 1, 25 + s},
             {-42, 1, 25 + s}}};
}

ArrowLoop finishArrow(float t)
{
    const float s = arrowSlide(t);
    return {{{s - 42, 4, -49},
             {s - 37, 4, -49},
             {s - 37, 5, -49},
             {s - 35, 3, -49},
             {s - 37, 1, -49},
             {s - 37, 2, -49},
             {s - 42, 2, -49}}};
}

// Not quite symmetric: the third point is (0.7, 1) but its mirror image is (-0.8, 1).
FinishMarkerLoop finishMarkerLoop()
{
    return {{{1, 0, 0},
             {0.6f, 0.6f, 0},
             {0.7f, 1, 0},
             {1.2f, 1.2f, 0},
             {1.2f, 1.6f, 0},
             {0.8f, 1.8f, 0},
             {0.2f, 2.2f, 0},
             {-0.2f, 2.2f, 0},
             {-0.8f, 1.8f, 0},
             {-1.2f, 1.6f, 0},
             {-1.2f, 1.2f, 0},
             {-0.8f, 1, 0},
             {-0.6f, 0.6f, 0},
             {-1, 0, 0}}};
}

float markerGreen(float t)
{
    return markerGreenLow + markerGreenSwing * std::fabs(std::sin(t * markerPulseRate));
}

MarkerPlacement finishMarkerPlacement(int countdown)
{
    const float c = float(countdown);
    const float height =
        finishMarkerLowest + finishMarkerBob * std::fabs(std::sin(finishMarkerBobRate * c));
    return {{finishMarkerX, height, finishMarkerZ}, c};
}
