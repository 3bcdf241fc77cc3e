// SPDX-License-Identifier: MIT
// The OBJ loader's entry: reads a file or named pipe into a model, and says what it met.
#pragma once

#include "mesh/model.h"
#include "mesh/obj/objReport.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// How far a reading has come, handed to ObjReadOptions::progress.
struct ObjProgress {
    std::uint64_t bytesRead = 0;
    std::uint64_t totalBytes = 0; // the file's size; 0 for a named pipe, whose end is unknown
    bool waiting = false;         // a named pipe has sent nothing for pipeQuietSeconds; reading
                                  // goes on waiting for its writer
};

// A named pipe whose writer sends nothing for this long is said to be waited for.
constexpr int pipeQuietSeconds = 2;

// How a file is read. The model and the report are the same whatever is chosen here.
struct ObjReadOptions {
    // Threads for a regular file of parallelFromBytes or more, read in parts side by side;
    // 0: every processor this process may run on. Smaller files are read on one thread.
    int threads = 0;
    std::size_t parallelFromBytes = 8u << 20;
    std::size_t chunkBytes = 0; // size of a part, rounded up to 8; 0: chosen from the file size

    // When set, called now and then while the file is read (about every 256 KiB, and whenever
    // a named pipe has been quiet for pipeQuietSeconds), always on the calling thread.
    std::function<void(const ObjProgress&)> progress;
};

// Reads the OBJ file or named pipe at `path` into the empty model: "v", "vt" and "vn" lines and
// polygon faces cut into triangle fans, with face normals and per-vertex triangle lists. A path
// that cannot be opened gets the loader's one message on standard output; a device or a socket
// is not read. Model::loadObj is this with the default options.
ObjReport readObj(Model& model, const char* path, const ObjReadOptions& options = ObjReadOptions());
