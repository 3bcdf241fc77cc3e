// SPDX-License-Identifier: MIT
// Runs the program's first frames of a race with the shipped scene and writes the third one, as
// raw RGB rows from the bottom, to the file named on the command line. Built twice: with the
// overlay in its own colours and with the lit overlay drawn in the 800-unit space
// (litOverlay.cpp), so that gl_overlaySceneTest can compare what the two leave to the scene.
#include "app/menus.h"
#include "app/sceneModels.h"
#include "app/startup.h"
#include "frame/frame.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/race.h"
#include "support/glContext.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int side = 800;
constexpr int framesDrawn = 3; // the third frame's race step follows two overlays
constexpr int frozenRaceMs = 2500;

} // namespace

// The probe keeps each frame where it was drawn instead of showing it: it replaces GLUT's swap,
// so the frame buffer read at the end holds the last frame (after a real swap it would be
// undefined). Nothing the frame draws depends on the swap.
extern "C" void glutSwapBuffers()
{
    glFinish();
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: raceFrameProbe ASSETS-DIR OUT.rgb\n", stderr);
        return 2;
    }
    ensureGlContext();
    loadSceneModels(argv[1]);
    initScene();
    onReshape(side, side);
    // A race seen in First Person from the start, its stopwatch held so that the markers'
    // pulse and the time do not depend on the clock.
    onMainMenu(startRaceValue);
    race.raceState = stopwatchStopped;
    race.raceElapsed = frozenRaceMs;
    for (int frame = 0; frame < framesDrawn; ++frame)
        displayFrame();
    std::vector<unsigned char> pixels(std::size_t(side) * side * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(pixels.data(), 1, pixels.size(), out) != pixels.size()) {
        std::perror(argv[2]);
        return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
