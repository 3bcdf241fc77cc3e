// SPDX-License-Identifier: MIT
// Writing and reading the record file's bytes. Every number is stored little-endian whatever the
// machine's own order, and floats as their IEEE-754 binary32 bits.
#include "race/recordFile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// Turns a record into one block of bytes (header, poses, checksum) and back, and derives the scene
// key and file name a record goes by. Decoding starts with the header check, which compares the
// claimed frame count with the real size; the later reads rely on that for their bounds. Checksum,
// scene key, times and poses are then tested in that order, and the first failure is returned as a
// text in place of a record. Writer and reader share the offsets and the little-endian helpers, so
// a layout change has to reach both.
static_assert(std::numeric_limits<float>::is_iec559, "poses are stored as binary32");

namespace {

constexpr unsigned char magic[8] = {'s', 'k', 'y', 'v', 'r', 'e', 'c', '\n'};

// Byte offsets in the header.
constexpr std::size_t versionAt = 8;
// The offsets follow the order in which encodeRecord appends: 4 bytes of version, 8 of key, 4 each
// for the two times and 8 for the frame count, which makes a header of 36 bytes.
constexpr std::size_t keyAt = 12;
constexpr std::size_t bestAt = 20;
constexpr std::size_t splitAt = 24;
constexpr std::size_t framesAt = 28;
static_assert(framesAt + 8 == recordHeaderBytes, "the frame count ends the header");

// FNV-1a, 64-bit.
constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t fnvPrime = 0x100000001b3ull;

// Appends the lowest bytes first and drops whatever lies above the given count: 0x1234 in 2 bytes
// becomes 0x34, 0x12.
void putLittle(std::vector<unsigned char>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

// The caller guarantees that the bytes are there. Each one is widened before the shift, since
// shifting an int by 32 or more is undefined.
std::uint64_t getLittle(const unsigned char* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(in[i]) << (8 * i);
    return value;
}

void putFloat(std::vector<unsigned char>& out, float value)
{
    // memcpy carries the exact bit pattern over, without the aliasing trouble of a pointer cast.
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLittle(out, bits, 4);
}

float getFloat(const unsigned char* in)
{
    const std::uint32_t bits = std::uint32_t(getLittle(in, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Entry n is the remainder of the single byte n under the reflected CRC-32 polynomial. For n = 128
// seven shifts leave 1, and the eighth step yields 0xEDB88320 itself.
std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::string seconds(std::uint64_t ms)
{
    // Adding 1000 keeps the leading zeros: 12045 ms gives 1045, whose first digit is cut off, so
    // the result reads "12.045".
    const std::string fraction = std::to_string(1000 + ms % 1000);
    return std::to_string(ms / 1000) + "." + fraction.substr(1);
}

bool finite(const Pose& p)
{
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) &&
           std::isfinite(p.position.z) && std::isfinite(p.heading);
}

} // namespace

// The hashes are fed in byte by byte, lowest first, so their order matters: the same files listed
// differently give another key. An empty list gives fnvOffset.
std::uint64_t sceneKey(const std::vector<std::uint64_t>& fileHashes)
{
    std::uint64_t key = fnvOffset;
    for (std::uint64_t hash : fileHashes)
        for (int i = 0; i < 8; ++i) {
            key ^= (hash >> (8 * i)) & 0xff;
            key *= fnvPrime;
        }
    return key;
}

std::string recordFileName(std::uint64_t key)
{
    static const char digits[] = "0123456789abcdef";
    std::string name(16, '0');
    // Filled from the right, one hex digit per 4 bits, so the name has a fixed length: key 0x2a
    // gives fourteen zeros and then "2a".
    for (int i = 15; i >= 0; --i, key >>= 4)
        name[std::size_t(i)] = digits[key & 0xf];
    return name + ".record";
}

std::uint32_t crc32(const unsigned char* bytes, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<unsigned char> encodeRecord(const RaceRecord& record, std::uint64_t key)
{
    std::vector<unsigned char> out(magic, magic + sizeof magic);
    out.reserve(recordHeaderBytes + record.poses.size() * recordPoseBytes + recordChecksumBytes);
    putLittle(out, recordFormatVersion, 4);
    putLittle(out, key, 8);
    putLittle(out, std::uint32_t(record.bestMs), 4);
    putLittle(out, std::uint32_t(record.splitMs), 4);
    putLittle(out, record.poses.size(), 8);
    for (const Pose& p : record.poses) {
        putFloat(out, p.position.x);
        putFloat(out, p.position.y);
        putFloat(out, p.position.z);
        putFloat(out, p.heading);
    }
    // The checksum covers everything before it, magic and header included, and is computed before
    // its own bytes are appended.
    putLittle(out, crc32(out.data(), out.size()), 4);
    return out;
}

// Needs only the start of a file plus its total size, so a file can be judged before its poses are
// read. An empty result means that the header is sound and the size fits exactly.
std::string recordHeaderProblem(const unsigned char* header, std::size_t available,
                                std::uint64_t fileBytes)
{
    if (available > fileBytes)
        available = std::size_t(fileBytes);
    const std::size_t magicSeen = available < sizeof magic ? available : sizeof magic;
    if (fileBytes == 0)
        return "empty file";
    // Only the bytes present are compared, so a 3-byte file holding "sky" is reported as cut
    // short, not as a foreign file.
    if (std::memcmp(header, magic, magicSeen) != 0)
        return "not a record file";
    const std::string shortText = "cut short (" + std::to_string(fileBytes) + " bytes";
    if (available < versionAt + 4)
        return shortText + ")";
    const std::uint64_t version = getLittle(header + versionAt, 4);
    if (version > recordFormatVersion)
        return "format version " + std::to_string(version) + ", newer than this program's " +
               std::to_string(recordFormatVersion);
    if (version != recordFormatVersion)
        return "unknown format version " + std::to_string(version);
    if (available < recordHeaderBytes)
        return shortText + ")";
    const std::uint64_t frames = getLittle(header + framesAt, 8);
    if (frames == 0)
        return "holds no frames";
    // This bound comes before the size is worked out: it keeps the multiplication below from
    // wrapping and limits what decodeRecord allocates.
    if (frames > maxRecordFrames)
        return "claims " + std::to_string(frames) + " frames, more than the " +
               std::to_string(maxRecordFrames) + " a record may hold";
    const std::uint64_t expected =
        recordHeaderBytes + frames * recordPoseBytes + recordChecksumBytes;
    if (fileBytes < expected)
        return shortText + ", " + std::to_string(expected) + " expected)";
    if (fileBytes > expected)
        return std::to_string(fileBytes) + " bytes, " + std::to_string(expected) +
               " expected: something follows the record";
    return "";
}

DecodedRecord decodeRecord(const unsigned char* bytes, std::size_t size, std::uint64_t key)
{
    // With size passed for both counts, an empty problem proves that header, poses and checksum
    // all lie inside the buffer, so the subtraction below cannot wrap.
    std::string problem = recordHeaderProblem(bytes, size, size);
    if (!problem.empty())
        return {std::nullopt, problem};
    const std::size_t checked = size - recordChecksumBytes;
    if (crc32(bytes, checked) != getLittle(bytes + checked, 4))
        return {std::nullopt, "checksum does not match"};
    if (getLittle(bytes + keyAt, 8) != key)
        return {std::nullopt, "belongs to another scene"};
    const std::uint64_t bestMs = getLittle(bytes + bestAt, 4);
    const std::uint64_t splitMs = getLittle(bytes + splitAt, 4);
    // With the finish within int range and the split no later than it, both casts below keep their
    // values.
    if (bestMs > std::uint64_t(std::numeric_limits<int>::max()) || splitMs > bestMs)
        return {std::nullopt, "impossible times: split " + seconds(splitMs) + " s, finish " +
                                  seconds(bestMs) + " s"};
    RaceRecord record{int(bestMs), int(splitMs), {}};
    record.poses.resize(std::size_t(getLittle(bytes + framesAt, 8)));
    const unsigned char* in = bytes + recordHeaderBytes;
    for (Pose& p : record.poses) {
        p = {{getFloat(in), getFloat(in + 4), getFloat(in + 8)}, getFloat(in + 12)};
        // A matching checksum shows only that the bytes are as written, and a NaN or infinity
        // could have been written too.
        if (!finite(p))
            return {std::nullopt, "a pose that is not a finite number"};
        in += recordPoseBytes;
    }
    return {std::move(record), ""};
}
