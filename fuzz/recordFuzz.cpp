// SPDX-License-Identifier: MIT
// The race record reader on any bytes: it refuses or accepts them without a crash, an allocation
// the file's size does not pay for, or a sanitizer report. A version 2 record it accepts encodes
// back to exactly the bytes it was read from; a version 1 record, to version 2 bytes that read
// back as the same runs.
#include "records/recordFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <zlib.h>

namespace {

constexpr std::size_t keyAt = 12; // where the scene key sits in the header
constexpr std::int64_t version1Date = 1798746420;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "recordFuzz: %s\n", what);
    std::abort();
}

// Puts the right CRC-32 at the end, so that the checks after the checksum are reached too.
void fixChecksum(std::vector<unsigned char>& bytes)
{
    const std::size_t checked = bytes.size() - recordChecksumBytes;
    const std::uint32_t crc = std::uint32_t(crc32(0, bytes.data(), uInt(checked)));
    for (std::size_t k = 0; k < recordChecksumBytes; ++k)
        bytes[checked + k] = static_cast<unsigned char>(crc >> (8 * k));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte is not part of the file: its lowest bit says whether the checksum is fixed.
    std::vector<unsigned char> bytes(data + 1, data + size);
    if ((data[0] & 1) != 0 && bytes.size() >= recordChecksumBytes)
        fixChecksum(bytes);
    // The scene asked for is the one the file names, so that the checks after the key run too.
    std::uint64_t key = 0;
    for (std::size_t k = 0; k < 8 && keyAt + k < bytes.size(); ++k)
        key |= std::uint64_t(bytes[keyAt + k]) << (8 * k);

    const std::size_t leadBytes = std::min(bytes.size(), recordLeadBytes);
    const bool headerRefused = !recordHeaderProblem(bytes.data(), leadBytes, bytes.size()).empty();
    const DecodedRecord decoded = decodeRecord(bytes.data(), bytes.size(), key, version1Date);
    if (decoded.runs.empty() == decoded.problem.empty())
        fail("runs and a problem, or neither");
    if (headerRefused && !decoded.runs.empty())
        fail("a file whose header is refused was read as a record");
    if (decoded.runs.empty())
        return 0;
    const std::vector<unsigned char> encoded = encodeRecord(decoded.runs, key);
    if (decoded.version == recordFormatVersion && encoded != bytes)
        fail("an accepted record does not encode back to its bytes");
    const DecodedRecord again = decodeRecord(encoded.data(), encoded.size(), key, 0);
    if (again.version != recordFormatVersion || encodeRecord(again.runs, key) != encoded)
        fail("a record written again does not read back as the same runs");
    return 0;
}
