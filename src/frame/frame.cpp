// SPDX-License-Identifier: MIT
// One frame: clock, clear, motion, 3D scene, race, 2D overlay, swap, pacing. The frame makes
// every per-frame change of state; the drawing routines it calls only read.
#include "frame/frame.h"

#include "frame/animation.h"
#include "frame/clock.h"
#include "frame/ghost.h"
#include "frame/navigation.h"
#include "frame/overlayTexts.h"
#include "frame/screenshots.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/overlay.h"
#include "race/race.h"
#include "records/drivenRun.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <cstddef>
#include <ctime>
#include <iostream>
#include <optional>

namespace {

bool fromList(const Model* model)
{
    return viewer.modelView && !viewer.immediateMode && model == &viewedModel;
}

// Recording lists draws nothing, so it is a change of state of the frame's own.
void updateModelLists()
{
    for (const Model* model : SceneList)
        if (fromList(model))
            updateModelList(viewer.viewedList, *model);
}

void drawScene()
{
    for (std::size_t i = 0; i < SceneList.size(); ++i) {
        if (fromList(SceneList[i]))
            callModelList(viewer.viewedList, *SceneList[i]);
        else
            SceneList[i]->drawModel();
    }
}

// A race started since the last frame begins a run of the records, against the ghost of that
// moment.
void beginRunOfNewRace()
{
    if (drivenRun.race != race.starts)
        beginRun(drivenRun, race.starts, ghostRun(bestRuns), courseProgress);
}

// The race hands the records what this frame did: its pose, the checkpoint and the finish.
void keepRecords(const RaceFrame& frame)
{
    if (!frame.racing)
        return;
    keepPose(drivenRun, {viewer.playerPosition, viewer.playerHeading, frame.raceMs},
             courseProgress(viewer.playerPosition), frame.checkpointPassed);
    if (frame.finished)
        finishRun(drivenRun, bestRuns, frame.raceMs, std::int64_t(std::time(nullptr)), std::cerr);
}

void beginOverlay()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, overlayLayoutSide, 0, overlayLayoutSide); // whatever the window
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_COLOR_MATERIAL);
}

// Also undoes the model-view push that the overlay's status lines make.
void endOverlay()
{
    glDisable(GL_COLOR_MATERIAL);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void pace()
{
    const float first = float(elapsedMilliseconds()) - viewer.frameStartClock;
    if (!(first < pacingThresholdMs))
        return;
    const float second = float(elapsedMilliseconds()) - viewer.frameStartClock;
    const int sleepMs = pacingSleepMilliseconds(first, second);
    if (sleepMs > 0)
        sleepMilliseconds(sleepMs);
}

} // namespace

int pacingSleepMilliseconds(float firstElapsedMs, float secondElapsedMs)
{
    if (!(firstElapsedMs >= 0 && firstElapsedMs < pacingThresholdMs))
        return 0;
    if (!(secondElapsedMs >= 0))
        return 0;
    if (secondElapsedMs > pacingThresholdMs)
        return int(pacingThresholdMs);
    return int(secondElapsedMs);
}

void displayFrame()
{
    viewer.frameStartClock = float(elapsedMilliseconds());
    const bool saved = shotAsked(viewer); // decided first: a saved frame shows no shot's notice
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    navigate();
    copyPlayerPose();
    animateScene();
    updateModelLists();
    glPushMatrix(); // the view push
    placeCamera();
    placeLights();
    drawScene();
    const int raceClockMs = elapsedMilliseconds();
    const RaceMarkers markers = passCheckpoints(race, viewer.playerPosition, raceClockMs);
    const RaceFrame raceNow = raceFrame(race, markers, raceClockMs);
    beginRunOfNewRace();
    const std::optional<GhostInFrame> ghost = ghostInFrame(raceNow);
    keepRecords(raceNow);
    drawRaceMarkers(markers, race, raceClockMs); // world coordinates: the view is still loaded
    if (ghost)
        drawGhost(hcarModel, ghost->pose, ghost->alpha); // after the opaque scene, seen through it
    glDisable(GL_COLOR_MATERIAL);
    glPopMatrix(); // undoes the view push
    const int overlayClockMs = elapsedMilliseconds();
    OverlayTexts texts = overlayTexts(overlayClockMs);
    // A saved picture holds no timed notice, a shot's least of all.
    if (saved)
        texts.notice = viewer.notice;
    beginOverlay();
    drawOverlay(texts);
    countDownFinish(race); // this frame of the finish display has been shown
    endOverlay();          // also pops the push the overlay's status lines made
    if (saved)
        saveShot(viewer, overlayClockMs, std::cerr); // the whole picture, before the swap shows it
    glutSwapBuffers();
    pace();
}
