// SPDX-License-Identifier: MIT
// The program's own options, read from the arguments that GLUT's options leave.
#pragma once

#include <string>
#include <vector>

enum class CommandAction {
    run,         // open the window
    showHelp,    // usage on standard output, exit 0
    showVersion, // version on standard output, exit 0
    showRecords, // the scene's best runs on standard output, exit 0
    fail,        // the error and a hint at --help on standard error, exit 2
};

struct CommandLine {
    CommandAction action = CommandAction::run;
    std::string sceneFolder;    // from --scene; empty when the option is not given
    std::string modelFile;      // the one argument that is no option: the model view's file, or ""
    bool fileNormals = false;   // --file-normals: the model view shades with the file's normals
    bool immediateMode = false; // --immediate-mode: the model view is drawn without a list
    std::string displayName;    // from GLUT's -display; empty when the option is not given
    bool records = true;        // race records read and saved; --no-records turns them off
    std::string ghostFile;      // from --ghost: a record file whose best run is raced; or empty
    std::string screenshotFile; // from --screenshot: the first frame is saved there, then exit
    std::string error;          // one line, for CommandAction::fail
};

// Reads the arguments after the program name. GLUT's options and their values are passed over
// exactly as glutInit takes them, so the result is the same before and after glutInit.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
std::string versionText();
// The line after a command-line error.
std::string helpHint();
