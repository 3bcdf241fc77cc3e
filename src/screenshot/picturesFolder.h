// SPDX-License-Identifier: MIT
// Where F12 puts its pictures: the user's pictures folder, as user-dirs.dirs names it, when it
// exists; otherwise the working directory.
#pragma once

#include <optional>
#include <string>

// The file that names the user's folders: user-dirs.dirs in $XDG_CONFIG_HOME, or in
// $HOME/.config when XDG_CONFIG_HOME is unset or not an absolute path; "" when neither is.
std::string userDirsFile(const char* xdgConfigHome, const char* home);

// The pictures folder that the text of a user-dirs.dirs file names in its last
// XDG_PICTURES_DIR="..." line: "/path", or "$HOME/path" and "$HOME" with home put in for $HOME
// (such lines count only when home is an absolute path). Inside the quotes a backslash keeps the
// next $, `, " or \ literal, as a shell reading the file would. nullopt when no line names one.
std::optional<std::string> picturesFolderIn(const std::string& userDirs, const char* home);

// The folder F12 saves into: the pictures folder when user-dirs.dirs names one that exists, else
// "" for the working directory.
std::string shotFolder(const char* xdgConfigHome, const char* home);
