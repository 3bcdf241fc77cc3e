// SPDX-License-Identifier: MIT
// The record file's bytes: a little-endian header, one pose per frame and a CRC-32 at the end,
// the same on every machine (docs/record-format.md). Turning bytes into a record checks every
// size and count before it trusts them.
#pragma once

#include "race/raceRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::uint32_t recordFormatVersion = 1;
constexpr std::size_t recordHeaderBytes = 36;  // magic, version, scene key, times, frame count
constexpr std::size_t recordPoseBytes = 16;    // x, y, z, heading as binary32
constexpr std::size_t recordChecksumBytes = 4; // CRC-32 of everything before it

// The key of a scene: its files' content hashes, in loading order, folded into one.
std::uint64_t sceneKey(const std::vector<std::uint64_t>& fileHashes);

// The record file of a scene: its key as 16 lower-case hexadecimal digits, then ".record".
std::string recordFileName(std::uint64_t key);

// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320).
std::uint32_t crc32(const unsigned char* bytes, std::size_t size);

std::vector<unsigned char> encodeRecord(const RaceRecord& record, std::uint64_t key);

// Why a file of fileBytes bytes that starts with these available bytes (at most
// recordHeaderBytes are looked at) cannot be a record, or empty when its whole size is right.
// Needs only the header, so a reader can refuse a file before it allocates room for it.
std::string recordHeaderProblem(const unsigned char* header, std::size_t available,
                                std::uint64_t fileBytes);

// A record read from a whole file, or why the file is not one.
struct DecodedRecord {
    std::optional<RaceRecord> record;
    std::string problem; // empty when record is set
};
DecodedRecord decodeRecord(const unsigned char* bytes, std::size_t size, std::uint64_t key);
