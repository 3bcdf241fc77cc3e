// SPDX-License-Identifier: MIT
// The record file's bytes: a little-endian header, a table of the runs, one pose per frame of
// each run and a CRC-32 at the end, the same on every machine (docs/record-format.md). Version 1
// files, which hold one run, are read too; what is written is always version 2. Turning bytes
// into runs checks every size and count before it trusts them.
#pragma once

#include "records/run.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t recordFormatVersion = 2;
constexpr std::size_t recordHeaderBytes = 24;   // magic, version, scene key, run count
constexpr std::size_t recordRunEntryBytes = 24; // time, split, date, frame count
constexpr std::size_t recordPoseBytes = 20;     // x, y, z, heading as binary32, race time
constexpr std::size_t recordChecksumBytes = 4;  // CRC-32 of everything before it
// Version 1: magic, version, scene key, times and frame count, then x, y, z and heading a frame.
constexpr std::size_t version1HeaderBytes = 36;
constexpr std::size_t version1PoseBytes = 16;
// The first bytes of a file that are enough to know its size: a header with a full run table.
constexpr std::size_t recordLeadBytes = recordHeaderBytes + maxKeptRuns * recordRunEntryBytes;

// The key of a scene: its files' content hashes, in loading order, folded into one.
std::uint64_t sceneKey(const std::vector<std::uint64_t>& fileHashes);

// The record file of a scene: its key as 16 lower-case hexadecimal digits, then ".record".
std::string recordFileName(std::uint64_t key);

// Version 2 bytes of 1 to maxKeptRuns runs, fastest first.
std::vector<unsigned char> encodeRecord(const std::vector<KeptRun>& runs, std::uint64_t key);

// Why a file of fileBytes bytes that starts with these available bytes (at most recordLeadBytes
// are looked at) cannot be a record, or empty when its whole size is right. Needs only the lead,
// so a reader can refuse a file before it allocates room for it.
std::string recordHeaderProblem(const unsigned char* lead, std::size_t available,
                                std::uint64_t fileBytes);

// The runs read from a whole file, or why the file is not a record. A version 1 file has no
// dates: its one run is dated version1Date (the file's own time, say).
struct DecodedRecord {
    std::vector<KeptRun> runs; // fastest first; empty when the file is refused
    std::string problem;       // empty when runs are read
    std::uint32_t version = 0;
};
DecodedRecord decodeRecord(const unsigned char* bytes, std::size_t size, std::uint64_t key,
                           std::int64_t version1Date);
