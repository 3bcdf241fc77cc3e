// SPDX-License-Identifier: MIT
// Entry point: the command line, the scene files or the model view's file, the window, the
// callbacks, the one-time set-up and the main loop.
#include "app/commandLine.h"
#include "app/keyboard.h"
#include "app/menus.h"
#include "app/modelView.h"
#include "app/mouse.h"
#include "app/sceneModels.h"
#include "app/startup.h"
#include "app/windowSystem.h"
#include "frame/frame.h"
#include "frame/viewerState.h"
#include "records/bestRuns.h"
#include "records/recordTexts.h"

#include <GL/freeglut.h>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int windowX = 100;
constexpr int windowY = 100;
constexpr int windowSide = 800;
constexpr int usageStatus = 2;
constexpr int noDisplayStatus = 1;

// Checked before the scene is read, so that a missing display is the first thing said, and in
// words of the program's own rather than GLUT's.
void checkDisplay(const std::string& displayName)
{
    const std::string problem = displayProblem(displayName);
    if (problem.empty())
        return;
    std::fprintf(stderr, "skyvarn: %s\n", problem.c_str());
    std::exit(noDisplayStatus);
}

// The command line is read before glutInit, passing over GLUT's options, so that --help,
// --version, --records and mistakes need no display and the scene is read before any GLUT call.
// Returns the options of a run, with the scene folder chosen.
CommandLine runOptions(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine line = readCommandLine(arguments);
    switch (line.action) {
    case CommandAction::showHelp:
        std::fputs(usageText().c_str(), stdout);
        std::exit(0);
    case CommandAction::showVersion:
        std::fputs(versionText().c_str(), stdout);
        std::exit(0);
    case CommandAction::fail:
        std::fprintf(stderr, "skyvarn: %s\n%s", line.error.c_str(), helpHint().c_str());
        std::exit(usageStatus);
    case CommandAction::run:
    case CommandAction::showRecords:
        break;
    }
    if (!line.sceneFolder.empty()) {
        const std::string problem = checkSceneFolder(line.sceneFolder);
        if (!problem.empty()) {
            std::fprintf(stderr, "skyvarn: %s\n", problem.c_str());
            std::exit(usageStatus);
        }
    }
    if (line.action == CommandAction::run)
        checkDisplay(line.displayName);
    line.sceneFolder = chooseSceneFolder(line.sceneFolder);
    return line;
}

// The scene's records: its best runs, and the --ghost file's best run to race instead.
void openRecords(const CommandLine& line, std::uint64_t sceneKey)
{
    // --records prints what a race would read, --no-records or not.
    if (line.records || line.action == CommandAction::showRecords)
        openBestRuns(bestRuns, recordFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                     sceneKey, std::cerr);
    // Without records the race still keeps its best runs, for this run of the program only.
    bestRuns.saving = line.records;
    if (!line.ghostFile.empty())
        loadFriendRun(bestRuns, line.ghostFile, sceneKey, std::cerr);
}

void openCity(const CommandLine& line)
{
    const std::uint64_t sceneKey = loadSceneModels(line.sceneFolder);
    openRecords(line, sceneKey);
    if (line.action == CommandAction::showRecords) {
        std::fputs(recordsListing(bestRuns.runs).c_str(), stdout);
        std::exit(0);
    }
    viewer.notice = noSceneNotice(line.sceneFolder);
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = runOptions(argc, argv);
    std::string title = "Skyvarn";
    // --records prints the city's table, whatever else is asked.
    if (line.modelFile.empty() || line.action == CommandAction::showRecords) {
        openCity(line);
    } else {
        openModelView(line.modelFile, line.sceneFolder, line.fileNormals); // no race, no records
        viewer.immediateMode = line.immediateMode;
        title = modelViewTitle(line.modelFile);
    }
    viewer.shotFile = line.screenshotFile;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(windowX, windowY);
    glutInitWindowSize(windowSide, windowSide);
    glutCreateWindow(title.c_str());
    glutDisplayFunc(displayFrame);
    glutIdleFunc(displayFrame);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouseButton);
    glutMotionFunc(onMouseMotion);
    glutMouseWheelFunc(onMouseWheel);
    initScene();
    buildMenus();
    glutMenuStatusFunc(onMenuStatus);
    routeMenuInput();
    glutMainLoop();
    return 0;
}
