// SPDX-License-Identifier: MIT
// Reading an OBJ text from start to end on the calling thread: small files, named pipes, and
// any file the reading in parts gives back.
#pragma once

#include "mesh/model.h"
#include "mesh/obj/lineReader.h"
#include "mesh/obj/objReport.h"
#include "mesh/obj/readObj.h"

#include <cstdint>
#include <istream>

// The bytes of an open descriptor, read straight into the line reader's buffer. A named pipe's
// descriptor is non-blocking: its reads wait for data in poll, and after pipeQuietSeconds
// without any they tell options.progress once that the reading waits on.
class DescriptorSource : public ByteSource {
public:
    DescriptorSource(int descriptor, bool isPipe, std::uint64_t totalBytes,
                     const ObjReadOptions& options);

    std::size_t read(char* to, std::size_t count) override;

private:
    std::size_t readSome(char* to, std::size_t count);

    int descriptor_;
    bool isPipe_;
    bool toldWaiting_ = false;
    ObjProgress progress_;
    const ObjReadOptions& options_;
};

// Reads every line of `source` into the empty model, in file order, with the report's line
// count and the fingerprint of every byte read. `sizeHint`, the bytes a regular file holds (0
// when unknown), sets how much room the lists get before the first line.
void readObjFromStart(Model& model, ByteSource& source, ObjReport& report,
                      std::uint64_t sizeHint = 0);

// The same from a stream, to its end or its first read error.
void readObjFromStream(Model& model, std::istream& in, ObjReport& report);
