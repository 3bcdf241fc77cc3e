// SPDX-License-Identifier: MIT
// Reading a large regular OBJ file on several threads, with exactly the lists, messages and
// fingerprint the reading from start to end gives.
#pragma once

#include "mesh/model.h"
#include "mesh/obj/objReport.h"
#include "mesh/obj/readObj.h"

#include <cstdint>

// Threads to read with: options.threads when set, else every processor this process may run on;
// never fewer than 1.
int objReadThreads(const ObjReadOptions& options);

// Reads the regular file open at `descriptor`, `size` bytes long, in parts of about
// options.chunkBytes side by side on `threads` threads into the empty model. False, with the
// model left empty, when the file changed while it was read or could not be read to the end:
// the caller then reads it from the start on one thread.
bool readObjInParallel(Model& model, int descriptor, std::uint64_t size, int threads,
                       const ObjReadOptions& options, ObjReport& report);
