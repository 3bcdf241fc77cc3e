// SPDX-License-Identifier: MIT
// What a user sees while a model file is read: on a terminal, one line on standard error that
// shows how far a load that takes more than half a second has come, cleared when it ends; and,
// wherever standard error goes, a word when a named pipe keeps the reading waiting.
#pragma once

#include "mesh/obj/readObj.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

// The progress line of a load: "skyvarn: statue.obj: 45% (48 of 105 MB)", or for a pipe, whose
// length is unknown, "skyvarn: PATH: 48 MB read". Megabytes are millions of bytes, and both
// figures are rounded down.
std::string progressText(const std::string& path, const ObjProgress& progress);

// The line a named pipe that sends nothing gets.
std::string waitingText(const std::string& path);

// Shows the progress of one load on `out`, fed by ObjReadOptions::progress.
class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Nothing but the waiting line is written unless `isTerminal`; the half second counts from
    // the construction.
    ProgressLine(std::string path, std::FILE* out, bool isTerminal,
                 Clock clock = std::chrono::steady_clock::now);
    ~ProgressLine(); // clears the line if it was shown
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update(const ObjProgress& progress);

private:
    void clear();

    std::string path_;
    std::FILE* out_;
    bool isTerminal_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::string shown_; // the text on the line now, empty when none is
};

// Reads a model file as the program does, with the loader's thread count from SKYVARN_THREADS and
// the progress line on standard error when it is a terminal.
ObjReport readModelFile(Model& model, const std::string& path);

// The loader's thread count from the value of SKYVARN_THREADS: a positive whole number (at most
// 1024), else 0, which lets the loader use every processor the program may run on.
int loaderThreads(const char* environmentValue);
