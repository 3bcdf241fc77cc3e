// SPDX-License-Identifier: MIT
// Where the seven scene files are read from, and reading them into the scene models.
#pragma once

#include "mesh/model.h"

#include <cstdint>
#include <string>

// The folder the scene is read from: the --scene folder when one is given. Otherwise the working
// directory (an empty string: the files are opened by their bare names), except when it holds
// none of the seven files and an installed scene lies beside the executable.
std::string chooseSceneFolder(const std::string& sceneOption);

// Why a --scene folder cannot be read, as "FOLDER: reason"; empty when it can. An unreadable
// --scene folder is a mistake on the command line, not a set of missing files.
std::string checkSceneFolder(const std::string& folder);

// A file of the folder: the bare name for the working directory (an empty folder).
std::string scenePath(const std::string& folder, const char* name);

// What reading one file gave besides the model.
struct LoadedFile {
    std::uint64_t contentHash; // fingerprint of its bytes
    std::string fileProblem;   // what is wrong with the file as a whole, in the words of its
                               // message ("cannot be opened: ..."); empty when nothing is
};

// Reads one OBJ file into a model with the loader's messages: a line on standard error for each
// problem it meets.
LoadedFile loadReportedModel(Model& model, const std::string& path);

// Reads the seven files into the models, in their construction order, each file completely
// before the next. Returns the scene's key for its race records, made from the files' bytes.
std::uint64_t loadSceneModels(const std::string& folder);

// What the window says when the folder holds none of the seven files; empty when it holds any.
std::string noSceneNotice(const std::string& folder);
