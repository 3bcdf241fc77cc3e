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

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <cstddef>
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
    const std::optional<Pose> ghost = ghostInFrame(race, markers); // before a new record
    keepRaceRecords(race, markers, {viewer.playerPosition, viewer.playerHeading}, raceClockMs,
                    std::cerr); // after the checkpoint test, whose outcome it records
    drawRaceMarkers(markers, race, raceClockMs); // world coordinates: the view is still loaded
    if (ghost)
        drawGhost(hcarModel, *ghost); // after the opaque scene, which shows through it
    glDisable(GL_COLOR_MATERIAL);
    glPopMatrix(); // undoes the view push
    const int overlayClockMs = elapsedMilliseconds();
    OverlayTexts texts = overlayTexts(overlayClockMs);
    if (saved)
        texts.notice =
            viewer.notice; // a saved picture holds no timed notice, a shot's least of all
    beginOverlay();
    drawOverlay(texts);
    countDownFinish(race); // this frame of the finish display has been shown
    endOverlay();          // also pops the push the overlay's status lines made
    if (saved)
        saveShot(viewer, overlayClockMs, std::cerr); // the whole picture, before the swap shows it
    glutSwapBuffers();
    pace();
}
