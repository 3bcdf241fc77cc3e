// SPDX-License-Identifier: MIT
// Screenshot files: their names, and writing them whole or not at all.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// The name of the copy-th screenshot (from 1) taken in one second of local time:
// skyvarn-YYYYMMDD-HHMMSS.png, and skyvarn-YYYYMMDD-HHMMSS-2.png and so on from the second on.
std::string shotFileName(const std::tm& localTime, int copy);

struct SavedShot {
    std::string name; // the file's name, without the folder
    std::string path; // the file written, or the one that could not be
    int error = 0;    // errno of the call that failed, 0 when the file was written
};

// Writes the bytes into a new file of the folder ("" is the working directory) named for the
// time, taking the next copy's name while a name is taken: no file is ever written over. A
// failure leaves no file behind.
SavedShot saveNewShot(const std::string& folder, const std::tm& localTime,
                      const std::vector<unsigned char>& bytes);

// Writes the bytes to path through a new file beside it that then takes the path's place, so
// that the path holds either its old contents or all the new bytes; a link keeps its place and
// the file it names is replaced. A device, a pipe or a socket is written to as it is. Returns
// errno of the call that failed, 0 on success; a failure leaves a file as it was and no other
// file behind.
int replaceFile(const std::string& path, const std::vector<unsigned char>& bytes);
