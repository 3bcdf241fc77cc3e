// SPDX-License-Identifier: MIT
// The model view's frame with a large model, inside one process on the program's own start-up
// state: the model from its display list and call by call (immediate mode), in alternating
// rounds, and the first frame after a crease-angle change, which records the list again. Each
// frame is timed by the wall clock and by the process's processor time (every thread, the
// renderer's included) up to glFinish. Needs DISPLAY; GALLIUM_NOOP=1 measures the calls alone.
//   modelViewProbe ASSETS_DIR MODEL_OBJ ROUNDS FRAMES [CHANGES]
// CHANGES (default ROUNDS) is the number of crease-angle changes timed.
// Prints per round "list|immediate WALL_MS PROCESSOR_MS" (medians of the round's frames) and
// "change NORMALS_MS FIRST_FRAME_MS IMMEDIATE_FRAME_MS FRAMES MS", all wall-clock milliseconds,
// the last two for the frames after the first that record the rest of the new look.
#include "app/modelView.h"
#include "frame/navigation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "probeWindow.h"
#include "render/modelList.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

double processorMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct FrameTime {
    double wallMs;
    double processorMs;
};

// The model view's frame without the overlay and the pacing: the view, the lights, the ground,
// the sky and the model, then the swap and glFinish, so that the renderer's work counts.
FrameTime frame(bool immediate)
{
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = processorMilliseconds();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    placeCamera();
    placeLights();
    for (Model* m : SceneList) {
        if (m != &viewedModel || immediate) {
            m->drawModel();
            continue;
        }
        updateModelList(viewer.viewedList, *m);
        callModelList(viewer.viewedList, *m);
    }
    glPopMatrix();
    glutSwapBuffers();
    glFinish();
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {wall, processorMilliseconds() - processorStart};
}

FrameTime roundMedian(int frames, bool immediate)
{
    std::vector<double> walls, processors;
    for (int i = 0; i < frames; ++i) {
        const FrameTime t = frame(immediate);
        walls.push_back(t.wallMs);
        processors.push_back(t.processorMs);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(processors.begin(), processors.end());
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fputs("usage: modelViewProbe ASSETS_DIR MODEL_OBJ ROUNDS FRAMES [CHANGES]\n", stderr);
        return 2;
    }
    const int rounds = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    const int changes = argc == 6 ? std::atoi(argv[5]) : rounds;
    openModelView(argv[2], argv[1]);

    openProbeWindow(argc, argv);

    // Warm-up: the whole first recording, texture uploads and shader variants.
    while (!modelListComplete(viewer.viewedList))
        frame(false);
    frame(true);
    for (int round = 0; round < rounds; ++round) {
        for (const bool immediate : {round % 2 == 1, round % 2 == 0}) {
            const FrameTime t = roundMedian(frames, immediate);
            std::printf("%s %.3f %.3f\n", immediate ? "immediate" : "list", t.wallMs,
                        t.processorMs);
        }
        std::fflush(stdout);
    }
    // Crease angles 25 and 35 in turn, so that every change computes normals and a new list.
    for (int round = 0; round < changes; ++round) {
        const auto start = std::chrono::steady_clock::now();
        viewedModel.setCreaseAngle(round % 2 == 0 ? 25 : 35);
        const double normalsMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const FrameTime first = frame(false);
        // The frames that record the rest of the new look, up to the first that replays it whole.
        double recordingMs = 0;
        int recordingFrames = 0;
        while (!modelListComplete(viewer.viewedList)) {
            recordingMs += frame(false).wallMs;
            ++recordingFrames;
        }
        const FrameTime immediate = roundMedian(frames, true);
        std::printf("change %.3f %.3f %.3f %d %.3f\n", normalsMs, first.wallMs, immediate.wallMs,
                    recordingFrames, recordingMs);
        std::fflush(stdout);
    }
    return 0;
}
