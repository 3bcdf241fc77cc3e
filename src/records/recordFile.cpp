// SPDX-License-Identifier: MIT
// Writing and reading the record file's bytes. Every number is stored little-endian whatever the
// machine's own order, and floats as their IEEE-754 binary32 bits; the checksum is zlib's.
#include "records/recordFile.h"

#include <cstring>
#include <limits>
#include <zlib.h>

// Turns runs into record bytes and back. encodeRecord appends header, run table, poses and
// checksum in that order. decodeRecord works through fixed stages: recordHeaderProblem settles the
// sizes, then come checksum, scene key and raw times, and only then are runs built and put to
// runProblem. The stages can't be swapped freely, since version1Run and version2Runs index the
// bytes without bounds checks of their own. Problems travel as text, with an empty string for
// none.
static_assert(std::numeric_limits<float>::is_iec559, "poses are stored as binary32");

namespace {

// Spelled out letter by letter so that there is no closing zero: sizeof magic is 8, which is where
// the version starts.
constexpr unsigned char magic[8] = {'s', 'k', 'y', 'v', 'r', 'e', 'c', '\n'};

// Byte offsets in the header, the same in both versions up to the scene key.
constexpr std::size_t versionAt = 8;
constexpr std::size_t keyAt = 12;
constexpr std::size_t runCountAt = 20;
static_assert(runCountAt + 4 == recordHeaderBytes, "the run count ends the header");
// In a run entry.
constexpr std::size_t entryTimeAt = 0;
constexpr std::size_t entrySplitAt = 4;
constexpr std::size_t entryDateAt = 8;
constexpr std::size_t entryFramesAt = 16;
static_assert(entryFramesAt + 8 == recordRunEntryBytes, "the frame count ends a run entry");
// In a version 1 header.
constexpr std::size_t version1BestAt = 20;
constexpr std::size_t version1SplitAt = 24;
constexpr std::size_t version1FramesAt = 28;
static_assert(version1FramesAt + 8 == version1HeaderBytes, "the frame count ends the header");

// FNV-1a, 64-bit.
constexpr std::uint64_t fnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t fnvPrime = 0x100000001b3ull;

// Appends the lowest bytes of value, least significant first: 0x0102 in 4 bytes becomes 02 01 00
// 00. Bits above the asked width are dropped.
void putLittle(std::vector<unsigned char>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((unsigned char)(value >> (8 * i)));
}

std::uint64_t getLittle(const unsigned char* in, int bytes)
{
    std::uint64_t value = 0;
    // The cast widens the byte before the shift; left as an int, it could not be shifted by the 32
    // to 56 bits an 8-byte field needs.
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(in[i]) << (8 * i);
    return value;
}

void putFloat(std::vector<unsigned char>& out, float value)
{
    std::uint32_t bits;
    // Copies the bit pattern. A plain cast to an integer would convert the number and lose its
    // fraction.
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

std::uint32_t checksum(const unsigned char* bytes, std::size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    constexpr std::size_t chunk = std::size_t(1) << 30;
    // The crc of one chunk is the start of the next, so the result is the same as from a single
    // call over all the bytes.
    for (std::size_t done = 0; done < size; done += chunk) {
        const std::size_t n = size - done < chunk ? size - done : chunk;
        crc = crc32(crc, bytes + done, uInt(n));
    }
    return std::uint32_t(crc);
}

// Both callers ask this before they multiply the count by a pose size, so a wild 64-bit count is
// turned away before it enters the size sum.
std::string framesProblem(std::uint64_t frames)
{
    if (frames == 0)
        return "holds no frames";
    if (frames > maxRunFrames)
        return "claims " + std::to_string(frames) + " frames, more than the " +
               std::to_string(maxRunFrames) + " a record may hold";
    return "";
}

std::string sizeProblem(std::uint64_t fileBytes, std::uint64_t expected)
{
    if (fileBytes < expected)
        return "cut short (" + std::to_string(fileBytes) + " bytes, " + std::to_string(expected) +
               " expected)";
    if (fileBytes > expected)
        return std::to_string(fileBytes) + " bytes, " + std::to_string(expected) +
               " expected: something follows the record";
    return "";
}

// The problem of a version 1 file from its header, or empty.
std::string version1Problem(const unsigned char* lead, std::size_t available,
                            std::uint64_t fileBytes)
{
    // The caller has made sure of 12 bytes only, and the frame count read below ends at byte 36.
    if (available < version1HeaderBytes)
        return "cut short (" + std::to_string(fileBytes) + " bytes)";
    const std::uint64_t frames = getLittle(lead + version1FramesAt, 8);
    const std::string problem = framesProblem(frames);
    if (!problem.empty())
        return problem;
    // 100 frames make 36 + 100 * 16 + 4 = 1640 bytes.
    return sizeProblem(fileBytes,
                       version1HeaderBytes + frames * version1PoseBytes + recordChecksumBytes);
}

std::string seconds(std::uint64_t ms)
{
    // Adding 1000 keeps the leading zeros of the fraction: 61005 ms gives "1005", cut to "005",
    // and so "61.005".
    const std::string fraction = std::to_string(1000 + ms % 1000);
    return std::to_string(ms / 1000) + "." + fraction.substr(1);
}

// Times of the file that no run's number can hold; the run's rules check the rest.
std::string timesProblem(const unsigned char* split, const unsigned char* finish)
{
    const std::uint64_t splitMs = getLittle(split, 4);
    const std::uint64_t finishMs = getLittle(finish, 4);
    // The fields are unsigned 32-bit, so they can hold up to twice what an int can. They are
    // compared as 64-bit numbers, before timeField narrows them.
    const std::uint64_t most = std::uint64_t(std::numeric_limits<int>::max());
    if (splitMs <= most && finishMs <= most)
        return "";
    return "impossible times: split " + seconds(splitMs) + " s, finish " + seconds(finishMs) + " s";
}

int timeField(std::uint64_t ms)
{
    // Undoes the std::uint32_t cast of encodeRecord.
    return int(ms);
}

// The one run of a version 1 file. It kept no frame times: the frames are spread evenly over
// the run, the last at the finish.
KeptRun version1Run(const unsigned char* bytes, std::int64_t date)
{
    // Filled by position: finish time, split, date, poses. The file has the finish time before the
    // split as well.
    KeptRun run{timeField(getLittle(bytes + version1BestAt, 4)),
                timeField(getLittle(bytes + version1SplitAt, 4)),
                date,
                {}};
    const std::size_t frames = std::size_t(getLittle(bytes + version1FramesAt, 8));
    run.poses.resize(frames);
    const unsigned char* in = bytes + version1HeaderBytes;
    for (std::size_t i = 0; i < frames; ++i, in += version1PoseBytes) {
        // Multiplying before dividing puts the last frame exactly on the finish: 3 frames over
        // 1000 ms get 333, 666 and 1000. The product is taken as long long because a time times a
        // frame number can outgrow an int.
        const long long ms =
            run.timeMs < 0 ? 0 : (long long)run.timeMs * (long long)(i + 1) / (long long)frames;
        run.poses[i] = {
            {getFloat(in), getFloat(in + 4), getFloat(in + 8)}, getFloat(in + 12), int(ms)};
    }
    return run;
}

std::vector<KeptRun> version2Runs(const unsigned char* bytes)
{
    const std::size_t count = std::size_t(getLittle(bytes + runCountAt, 4));
    std::vector<KeptRun> runs(count);
    // The poses of all runs lie in one block behind the whole table, at byte 72 for two runs. This
    // pointer therefore moves on from run to run and is never reset, while each entry is found
    // from its index.
    const unsigned char* in = bytes + recordHeaderBytes + count * recordRunEntryBytes;
    for (std::size_t r = 0; r < count; ++r) {
        const unsigned char* entry = bytes + recordHeaderBytes + r * recordRunEntryBytes;
        KeptRun& run = runs[r];
        run.timeMs = timeField(getLittle(entry + entryTimeAt, 4));
        run.splitMs = timeField(getLittle(entry + entrySplitAt, 4));
        run.finishedAt = std::int64_t(getLittle(entry + entryDateAt, 8));
        run.poses.resize(std::size_t(getLittle(entry + entryFramesAt, 8)));
        for (Pose& p : run.poses) {
            p = {{getFloat(in), getFloat(in + 4), getFloat(in + 8)},
                 getFloat(in + 12),
                 timeField(getLittle(in + 16, 4))};
            in += recordPoseBytes;
        }
    }
    return runs;
}

} // namespace

// Runs FNV-1a over the eight bytes of each hash, lowest first, so the key doesn't depend on the
// machine's byte order. It does depend on the order of the hashes. Any change here gives scenes
// other keys, and with them other file names, so records already kept would no longer be found.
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
    // Filled from the right, as the lowest four bits come off first. The name starts as zeros and
    // keeps its width: key 0x2f ends in "2f" after fourteen zeros.
    for (int i = 15; i >= 0; --i, key >>= 4)
        name[std::size_t(i)] = digits[key & 0xf];
    return name + ".record";
}

// Checks nothing itself. An empty list, too many runs, a run without poses or one faster than the
// run before it would still be encoded, but decodeRecord refuses the result, so the caller has to
// keep these rules.
std::vector<unsigned char> encodeRecord(const std::vector<KeptRun>& runs, std::uint64_t key)
{
    std::vector<unsigned char> out(magic, magic + sizeof magic);
    std::size_t frames = 0;
    for (const KeptRun& run : runs)
        frames += run.poses.size();
    out.reserve(recordHeaderBytes + runs.size() * recordRunEntryBytes + frames * recordPoseBytes +
                recordChecksumBytes);
    // The order and widths from here on must match the offsets at the top of the file: version at
    // 8, key at 12, run count at 20.
    putLittle(out, recordFormatVersion, 4);
    putLittle(out, key, 8);
    putLittle(out, runs.size(), 4);
    // All entries go before the first pose, so that the start of the file is enough to work out
    // its full size.
    for (const KeptRun& run : runs) {
        putLittle(out, std::uint32_t(run.timeMs), 4);
        putLittle(out, std::uint32_t(run.splitMs), 4);
        putLittle(out, std::uint64_t(run.finishedAt), 8);
        putLittle(out, run.poses.size(), 8);
    }
    for (const KeptRun& run : runs)
        for (const Pose& p : run.poses) {
            putFloat(out, p.position.x);
            putFloat(out, p.position.y);
            putFloat(out, p.position.z);
            putFloat(out, p.heading);
            putLittle(out, std::uint32_t(p.raceMs), 4);
        }
    // The sum is taken before its own four bytes are appended, so it covers everything but itself,
    // just as decodeRecord checks it.
    putLittle(out, checksum(out.data(), out.size()), 4);
    return out;
}

std::string recordHeaderProblem(const unsigned char* lead, std::size_t available,
                                std::uint64_t fileBytes)
{
    // No more bytes count as present than the file is said to have, even when the buffer is
    // longer.
    if (available > fileBytes)
        available = std::size_t(fileBytes);
    // Compares only the bytes that are there: a file of just "sky" is reported as cut short, not
    // as something other than a record.
    const std::size_t magicSeen = available < sizeof magic ? available : sizeof magic;
    if (fileBytes == 0)
        return "empty file";
    if (std::memcmp(lead, magic, magicSeen) != 0)
        return "not a record file";
    const std::string shortText = "cut short (" + std::to_string(fileBytes) + " bytes)";
    if (available < versionAt + 4)
        return shortText;
    const std::uint64_t version = getLittle(lead + versionAt, 4);
    if (version > recordFormatVersion)
        return "format version " + std::to_string(version) + ", newer than this program's " +
               std::to_string(recordFormatVersion);
    if (version == 1)
        return version1Problem(lead, available, fileBytes);
    // Versions 1, 2 and newer are dealt with by now, which leaves 0.
    if (version != recordFormatVersion)
        return "unknown format version " + std::to_string(version);
    if (available < recordHeaderBytes)
        return shortText;
    const std::uint64_t count = getLittle(lead + runCountAt, 4);
    if (count == 0)
        return "holds no runs";
    // This limit also keeps the run table within recordLeadBytes, so a reader holding only the
    // lead can have every entry checked.
    if (count > maxKeptRuns)
        return "claims " + std::to_string(count) + " runs, more than the " +
               std::to_string(maxKeptRuns) + " a record keeps";
    // The loop below reads a frame count from each entry, so the whole table has to be present
    // first.
    if (available < recordHeaderBytes + count * recordRunEntryBytes)
        return shortText;
    // Grows by each run's poses: two runs of 100 and 50 frames need 24 + 48 + 4 + 2000 + 1000 =
    // 3076 bytes.
    std::uint64_t expected = recordHeaderBytes + count * recordRunEntryBytes + recordChecksumBytes;
    for (std::size_t r = 0; r < count; ++r) {
        const std::uint64_t frames =
            getLittle(lead + recordHeaderBytes + r * recordRunEntryBytes + entryFramesAt, 8);
        const std::string problem = framesProblem(frames);
        if (!problem.empty())
            return count > 1 ? "run " + std::to_string(r + 1) + " " + problem : problem;
        expected += frames * recordPoseBytes;
    }
    return sizeProblem(fileBytes, expected);
}

DecodedRecord decodeRecord(const unsigned char* bytes, std::size_t size, std::uint64_t key,
                           std::int64_t version1Date)
{
    // The whole file is at hand, so size serves as both lead and file length. Once this passes,
    // the subtraction below can't wrap and the fields read later lie inside the bytes.
    std::string problem = recordHeaderProblem(bytes, size, size);
    if (!problem.empty())
        return {{}, problem};
    const std::size_t checked = size - recordChecksumBytes;
    // Comes before the key, so that a file with a damaged key is called damaged and not another
    // scene's.
    if (checksum(bytes, checked) != getLittle(bytes + checked, 4))
        return {{}, "checksum does not match"};
    if (getLittle(bytes + keyAt, 8) != key)
        return {{}, "belongs to another scene"};
    const std::uint32_t version = std::uint32_t(getLittle(bytes + versionAt, 4));
    // Version 1 has no run count; its finish time sits at that offset.
    const std::size_t count = version == 1 ? 1 : std::size_t(getLittle(bytes + runCountAt, 4));
    for (std::size_t r = 0; r < count; ++r) {
        const unsigned char* entry = bytes + recordHeaderBytes + r * recordRunEntryBytes;
        // Has to look at the raw fields: once narrowed to int, a time too large could no longer be
        // told as the file has it.
        problem = version == 1 ? timesProblem(bytes + version1SplitAt, bytes + version1BestAt)
                               : timesProblem(entry + entrySplitAt, entry + entryTimeAt);
        if (!problem.empty())
            return {{}, count > 1 ? "run " + std::to_string(r + 1) + ": " + problem : problem};
    }
    std::vector<KeptRun> runs;
    if (version == 1)
        runs.push_back(version1Run(bytes, version1Date));
    else
        runs = version2Runs(bytes);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        problem = runProblem(runs[r]);
        // Equal times are accepted; only a strictly faster run breaks the order.
        if (problem.empty() && r > 0 && runs[r].timeMs < runs[r - 1].timeMs)
            problem = "faster than the run before it";
        if (!problem.empty())
            return {{},
                    runs.size() > 1 ? "run " + std::to_string(r + 1) + ": " + problem : problem};
    }
    // The version is filled in only here; a refused file leaves it at 0.
    return {std::move(runs), "", version};
}
