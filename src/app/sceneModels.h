// SPDX-License-Identifier: MIT
// Where the seven scene files are read from, and reading them into the scene models.
#pragma once

#include <cstdint>
#include <string>

// The folder the scene is read from: the --scene folder when one is given. Otherwise the working
// directory (an empty string: the files are opened by their bare names), except when it holds
// none of the seven files and an installed scene lies beside the executable.
std::string chooseSceneFolder(const std::string& sceneOption);

// Why a --scene folder cannot be read, as "FOLDER: reason"; empty when it can. An unreadable
// --scene folder is a mistake on the command line, not a set of missing files.
std::string checkSceneFolder(const std::string& folder);

// Reads the seven files into the models, in their construction order, each file completely
// before the next. Returns the scene's key for its race records, made from the files' bytes.
std::uint64_t loadSceneModels(const std::string& folder);

// What the window says when the folder holds none of the seven files; empty when it holds any.
std::string noSceneNotice(const std::string& folder);
