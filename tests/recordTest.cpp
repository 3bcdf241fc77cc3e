// SPDX-License-Identifier: MIT
// Race records as values: which finish makes a record, the best-time and split texts, the ghost's
// pose per frame, and the record file's bytes in both directions.
#include "race/race.h"
#include "race/raceRecord.h"
#include "race/recordFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Position and heading change with the index, so a lost or swapped pose shows. Pose 1 is (-39, 2,
// 29.5) with heading 179, and the halves and whole numbers are exact as floats.
std::vector<Pose> posesOf(std::size_t count)
{
    std::vector<Pose> poses;
    for (std::size_t i = 0; i < count; ++i)
        poses.push_back({{-40.0f + float(i), 2, 30.0f - 0.5f * float(i)}, 180.0f - float(i)});
    return poses;
}

void expectSameRecord(const RaceRecord& actual, const RaceRecord& expected)
{
    EXPECT_EQ(actual.bestMs, expected.bestMs);
    EXPECT_EQ(actual.splitMs, expected.splitMs);
    // Fatal, because the loop below indexes both vectors by the actual size.
    ASSERT_EQ(actual.poses.size(), expected.poses.size());
    for (std::size_t i = 0; i < actual.poses.size(); ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        // Stored as the float's bits, so every pose comes back exactly.
        EXPECT_EQ(actual.poses[i].position.x, expected.poses[i].position.x);
        EXPECT_EQ(actual.poses[i].position.y, expected.poses[i].position.y);
        EXPECT_EQ(actual.poses[i].position.z, expected.poses[i].position.z);
        EXPECT_EQ(actual.poses[i].heading, expected.poses[i].heading);
    }
}

TEST(RecordRules, OnlyAFasterCompleteRunThatFitsMakesARecord)
{
    // The record to beat in the cases with hasRecord; the others pass no record, so there any
    // acceptable finish time will do.
    const RaceRecord held{10000, 4000, posesOf(3)};
    struct Case {
        const char* what;
        std::optional<int> splitMs;
        std::size_t frames;
        int finishMs;
        bool hasRecord;
        bool makesRecord;
    };
    // The time must be strictly lower: 9999 beats 10000, and 10000 does not. The frame limit is
    // inclusive, so maxRecordFrames poses still make a record and one more does not.
    const Case cases[] = {
        {"first complete run", 3000, 5, 12000, false, true},
        {"finish without the checkpoint", std::nullopt, 5, 9000, false, false},
        {"faster than the record", 3900, 5, 9999, true, true},
        {"as fast as the record", 3900, 5, 10000, true, false},
        {"slower than the record", 3900, 5, 10001, true, false},
        {"no frames recorded", 3000, 0, 9000, false, false},
        {"finish before the split (clock stepped back)", 3000, 5, 2999, false, false},
        {"too many frames to keep", 3000, maxRecordFrames + 1, 9000, false, false},
        {"as many frames as a record holds", 3000, maxRecordFrames, 9000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunLog run;
        run.poses.resize(c.frames);
        // Marks the last pose, the rest being default ones, so the check of heading 90 below shows
        // that the run's poses went into the record up to the end.
        if (!run.poses.empty())
            run.poses.back() = {{47, 2, -47}, 90};
        run.splitMs = c.splitMs;
        // Completeness follows from the split alone. The run with no frames and the one with too
        // many count as complete here and are turned down by newRecord.
        EXPECT_EQ(isCompleteRun(run), c.splitMs.has_value());
        const std::optional<RaceRecord> record = newRecord(
            run, c.finishMs, c.hasRecord ? std::optional<RaceRecord>(held) : std::nullopt);
        ASSERT_EQ(record.has_value(), c.makesRecord);
        if (!record)
            continue;
        EXPECT_EQ(record->bestMs, c.finishMs);
        // Dereferencing is fine here: each case that makes a record has a split.
        EXPECT_EQ(record->splitMs, *c.splitMs);
        ASSERT_EQ(record->poses.size(), c.frames);
        EXPECT_EQ(record->poses.back().heading, 90);
    }
}

TEST(RecordTexts, BestTimeReadsAsTheRaceTimeAndTheSplitHasThreeDecimalsAndASign)
{
    // Six significant digits without trailing zeros, as a stream prints by default: 12300 ms gives
    // 12.3, and 1234567 ms, or 1234.567 s, is rounded to 1234.57.
    const std::pair<int, const char*> bests[] = {
        {12345, "Best: 12.345"}, {12300, "Best: 12.3"},      {60000, "Best: 60"},
        {7, "Best: 0.007"},      {1234567, "Best: 1234.57"},
    };
    for (const auto& [ms, text] : bests)
        EXPECT_EQ(bestTimeText(ms), text);

    struct Case {
        int splitMs;
        int recordSplitMs;
        const char* text;
        bool ahead;
    };
    // The difference is the run's split minus the record's, and ahead means strictly below zero,
    // so a tie reads +0.000 and is not ahead. The last case, 1 - 2147483647 = -2147483646, is
    // close to the lowest int but still fits.
    const Case splits[] = {
        {4000, 4420, "-0.420", true},  {4170, 4000, "+0.170", false},
        {4000, 4000, "+0.000", false}, {4000, 4001, "-0.001", true},
        {65000, 0, "+65.000", false},  {1, 2147483647, "-2147483.646", true},
    };
    for (const Case& c : splits) {
        SCOPED_TRACE(std::to_string(c.splitMs) + " against " + std::to_string(c.recordSplitMs));
        const SplitText split = splitText(c.splitMs, c.recordSplitMs);
        EXPECT_EQ(split.text, c.text);
        EXPECT_EQ(split.ahead, c.ahead);
    }
}

// The window includes its start and excludes its end: 2999 ms after the split it is shown, 3000 ms
// after it is not. A time before the split, such as 4999 against 5000, shows nothing.
TEST(RecordTexts, SplitStaysForThreeSecondsOfRaceTime)
{
    EXPECT_TRUE(splitShown(5000, 5000));
    EXPECT_TRUE(splitShown(7999, 5000));
    EXPECT_FALSE(splitShown(8000, 5000));
    EXPECT_FALSE(splitShown(4999, 5000));
}

TEST(Ghost, FollowsTheRecordFrameByFrameAndIsGoneAfterItsLastFrame)
{
    const RaceRecord record{900, 400, posesOf(3)};
    for (std::size_t frame = 0; frame < 3; ++frame) {
        const Pose* pose = ghostPose(record, frame);
        ASSERT_NE(pose, nullptr);
        // Compares addresses: the pose is lent from the record and not copied, so the pointer is
        // good only while the record's poses stay in place.
        EXPECT_EQ(pose, &record.poses[frame]);
    }
    // Index 3 is the first one past three poses; the far index shows that the ghost does not start
    // over.
    EXPECT_EQ(ghostPose(record, 3), nullptr);
    EXPECT_EQ(ghostPose(record, 1000000), nullptr);
}

TEST(RecordFile, BytesAreLittleEndianWithACrc32AtTheEnd)
{
    // One pose makes 56 bytes: 36 of header, 16 of pose and 4 of checksum. 1234 is 0x04D2 and so
    // stored as D2 04 00 00; 567 is 0x0237, stored as 37 02 00 00.
    const RaceRecord record{1234, 567, {{{1.5f, -2, 3}, 90}}};
    // Worked out by hand; the CRC-32 is zlib's over the first 52 bytes.
    const std::vector<unsigned char> expected = {
        's',  'k',  'y',  'v',  'r',  'e',  'c',  '\n', // magic
        0x01, 0x00, 0x00, 0x00,                         // format version
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // scene key
        0xD2, 0x04, 0x00, 0x00,                         // best, ms
        0x37, 0x02, 0x00, 0x00,                         // split, ms
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // frames
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, // x 1.5, y -2
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0xB4, 0x42, // z 3, heading 90
        0x48, 0xFF, 0xC0, 0x78,                         // CRC-32
    };
    EXPECT_EQ(encodeRecord(record, 0x0102030405060708ull), expected);
    // The customary check input for CRC-32, the nine digits without a terminating zero. A wrong
    // polynomial, bit order or final inversion would give another value.
    const unsigned char check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(crc32(check, sizeof check), 0xCBF43926u);
}

TEST(RecordFile, KeyAndNameDependOnEveryFileHashInOrder)
{
    // Swapping two hashes or changing the last one must change the key, so adding the hashes up
    // would not do.
    const std::uint64_t key = sceneKey({1, 2, 3, 4, 5, 6, 7});
    EXPECT_NE(sceneKey({2, 1, 3, 4, 5, 6, 7}), key);
    EXPECT_NE(sceneKey({1, 2, 3, 4, 5, 6, 8}), key);
    // Folding the two 32-bit halves of a hash together would turn 1 << 32 into 1 and make these
    // keys equal.
    EXPECT_NE(sceneKey({1ull << 32, 2, 3, 4, 5, 6, 7}), sceneKey({1, 2, 3, 4, 5, 6, 7}));
    // Padded to sixteen lowercase hex digits, so names have one length whatever the key.
    EXPECT_EQ(recordFileName(0xabull), "00000000000000ab.record");
    EXPECT_EQ(recordFileName(0xfedcba9876543210ull), "fedcba9876543210.record");
}

constexpr std::uint64_t testKey = 0x5eed5eed5eed5eedull;

// A record file changed at byte offset, its checksum made right again when asked.
std::vector<unsigned char> patched(std::vector<unsigned char> bytes, std::size_t offset,
                                   std::vector<unsigned char> with, bool fixChecksum)
{
    // bytes is the function's own copy, so the caller's good file stays as it was. The offset plus
    // the new bytes must lie within the file, as nothing here checks it.
    for (std::size_t i = 0; i < with.size(); ++i)
        bytes[offset + i] = with[i];
    // Redoing the checksum lets a case reach the checks behind it; leaving it stale shows either
    // that the checksum catches the change or that an earlier check does.
    if (fixChecksum) {
        const std::size_t end = bytes.size() - recordChecksumBytes;
        const std::uint32_t crc = crc32(bytes.data(), end);
        // Lowest byte first, as in the file: 0x78C0FF48 becomes 48 FF C0 78.
        for (std::size_t i = 0; i < 4; ++i)
            bytes[end + i] = (unsigned char)(crc >> (8 * i));
    }
    return bytes;
}

TEST(RecordFile, ReadsBackWhatItWroteAndRefusesEveryDamagedFile)
{
    const RaceRecord record{41230, 18004, posesOf(4)};
    const std::vector<unsigned char> good = encodeRecord(record, testKey);
    // 36 bytes of header, 4 of checksum and 16 for each of the four poses: 104, the size the
    // messages below expect.
    ASSERT_EQ(good.size(), 40u + 4 * 16);
    const std::vector<unsigned char> garbage(100, 'x');
    // 0x7FC00000 with its lowest byte first, a quiet NaN.
    const std::vector<unsigned char> nanBits = {0x00, 0x00, 0xC0, 0x7F};
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem; // empty: reads back as the record
    };
    // Offsets follow the header: version at 8, key at 12, finish at 20, split at 24, frame count
    // at 28, poses from 36. The split patch 0f a1 reads as 0xA10F = 41231, one more than the
    // finish of 41230. The NaN goes to 36 + 16 * 2 + 4 = 72, the y of the third pose. Files cut
    // inside the header get no expected size, since the frame count is not there to work it out.
    const Case cases[] = {
        {"whole", good, ""},
        {"empty", {}, "empty file"},
        {"garbage", garbage, "not a record file"},
        {"magic only, cut short", {good.begin(), good.begin() + 8}, "cut short (8 bytes)"},
        {"cut inside the header", {good.begin(), good.begin() + 30}, "cut short (30 bytes)"},
        {"one byte short", {good.begin(), good.end() - 1}, "cut short (103 bytes, 104 expected)"},
        {"a byte too many", longer, "105 bytes, 104 expected: something follows the record"},
        {"a pose bit flipped", patched(good, 50, {0x41}, false), "checksum does not match"},
        {"checksum changed", patched(good, 100, {0}, false), "checksum does not match"},
        {"newer version", patched(good, 8, {2}, true),
         "format version 2, newer than this program's 1"},
        {"version zero", patched(good, 8, {0}, true), "unknown format version 0"},
        {"2^40 frames", patched(good, 28, {0, 0, 0, 0, 0, 1}, false),
         "claims 1099511627776 frames, more than the 4194304 a record may hold"},
        {"all counts at their top",
         patched(good, 28, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false),
         "claims 18446744073709551615 frames, more than the 4194304 a record may hold"},
        {"no frames", patched(good, 28, {0}, false), "holds no frames"},
        {"another scene", patched(good, 12, {0}, true), "belongs to another scene"},
        {"split after the finish", patched(good, 24, {0x0f, 0xa1}, true),
         "impossible times: split 41.231 s, finish 41.230 s"},
        {"finish beyond an int", patched(good, 20, {0xff, 0xff, 0xff, 0xff}, true),
         "impossible times: split 18.004 s, finish 4294967.295 s"},
        {"a pose that is nan", patched(good, 36 + 16 * 2 + 4, nanBits, true),
         "a pose that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedRecord decoded = decodeRecord(c.bytes.data(), c.bytes.size(), testKey);
        EXPECT_EQ(decoded.problem, c.problem);
        // Exactly one of the two outcomes: a record with no problem text, or a problem with no
        // record.
        EXPECT_EQ(decoded.record.has_value(), decoded.problem.empty());
        if (decoded.record)
            expectSameRecord(*decoded.record, record);
    }
}

TEST(RecordFile, HeaderAloneDecidesTheSizeBeforeAnythingIsRead)
{
    const std::vector<unsigned char> good = encodeRecord({500, 100, posesOf(2)}, testKey);
    // The poses are not handed over, just the header and the size of the whole file, here 40 + 2 *
    // 16 = 72 bytes.
    EXPECT_EQ(recordHeaderProblem(good.data(), recordHeaderBytes, good.size()), "");
    // A file as large as a 2^40-frame record would be, with a header that says so.
    const std::vector<unsigned char> huge = patched(good, 28, {0, 0, 0, 0, 0, 1}, false);
    // 2^40 frames of 16 bytes are 2^44 bytes, so size and claim agree and the frame limit alone
    // has to refuse the file.
    EXPECT_EQ(recordHeaderProblem(huge.data(), recordHeaderBytes, 40 + (1ull << 44)),
              "claims 1099511627776 frames, more than the 4194304 a record may hold");
    // The opposite case: a modest header of two frames on a file of 2^40 bytes, refused for its
    // size.
    EXPECT_EQ(recordHeaderProblem(good.data(), recordHeaderBytes, 1ull << 40),
              "1099511627776 bytes, 72 expected: something follows the record");
}

// Race frames as the frame runs them, records kept in memory only: the checkpoint test, the
// ghost, the records' step, the overlay's texts and the finish countdown.
class RaceFrames : public ::testing::Test {
protected:
    // Copies of what one frame shows, so a test can still look at them after later frames have
    // changed the state.
    struct Seen {
        std::optional<Pose> ghost;
        RecordTexts texts;
    };
    Seen frame(Vec3 player, int nowMs)
    {
        const RaceMarkers markers = passCheckpoints(state, player, nowMs);
        // Taken before the records' step, because a finish there can replace the very record the
        // ghost is following.
        const std::optional<Pose> ghost = ghostInFrame(state, markers);
        keepRaceRecords(state, markers, {player, 180}, nowMs, messages);
        // Read after the records' step, so the finishing frame already shows the new best time,
        // and before the countdown moves on.
        const RecordTexts texts = recordTexts(state, nowMs);
        countDownFinish(state);
        return {ghost, texts};
    }
    // Kept for the whole test, so a record made in one race is the one the next race runs against.
    RaceState state;
    std::ostringstream messages;
};

// The tests drive by jumping between these points. The position (0, 2, -47) used further down lies
// between checkpoint and finish and sets off neither.
constexpr Vec3 atStart = {-40, 2, 30};
constexpr Vec3 atCheckpoint = {-40, 2, -47};
constexpr Vec3 atFinish = {47, 2, -47};

TEST_F(RaceFrames, CompleteRunsMakeTheRecordTheGhostFollowsItAndTheTextsShowIt)
{
    startRace(state, 0);
    // No record exists yet, so there is no ghost. The race's three frames, at 10, 4000 and 9000
    // ms, become the three poses checked below.
    EXPECT_FALSE(frame(atStart, 10).ghost);
    frame(atCheckpoint, 4000);
    const Seen finish = frame(atFinish, 9000);
    ASSERT_TRUE(state.records.best);
    EXPECT_EQ(state.records.best->bestMs, 9000);
    EXPECT_EQ(state.records.best->splitMs, 4000);
    ASSERT_EQ(state.records.best->poses.size(), 3u);
    EXPECT_EQ(state.records.best->poses[1].position.z, -47);
    EXPECT_EQ(finish.texts.best, "Best: 9");
    EXPECT_EQ(finish.texts.above, "New best!");
    EXPECT_EQ(finish.texts.aboveKind, RecordTexts::newBest);
    EXPECT_EQ(frame(atFinish, 9500).texts.above, "New best!") << "through the finish display";

    // Race 2 against it: the ghost at the record's pose of each frame, the split for three
    // seconds of race time, and no ghost after the record's last frame.
    startRace(state, 20000);
    const Seen first = frame(atStart, 20010);
    ASSERT_TRUE(first.ghost);
    EXPECT_EQ(first.ghost->position.z, 30);
    EXPECT_EQ(first.texts.best, "Best: 9");
    EXPECT_EQ(first.texts.above, "");
    // 23500 - 20000 = 3500 ms against the record's split of 4000, hence -0.500.
    const Seen split = frame(atCheckpoint, 23500);
    ASSERT_TRUE(split.ghost);
    EXPECT_EQ(split.ghost->position.z, -47);
    EXPECT_EQ(split.texts.above, "-0.500");
    EXPECT_EQ(split.texts.aboveKind, RecordTexts::splitAhead);
    // 2999 ms after the split, the last millisecond in which its text is shown. This is the race's
    // third frame, so the ghost stands at the record's third pose.
    const Seen later = frame({0, 2, -47}, 26499);
    EXPECT_EQ(later.texts.above, "-0.500");
    EXPECT_EQ(later.ghost->position.x, 47) << "the record's finish frame";
    // The fourth frame has index 3, past the old record's three poses. Had the ghost been taken
    // after the records' step, it would have come from the new record, which has four.
    const Seen faster = frame(atFinish, 27000);
    EXPECT_FALSE(faster.ghost) << "past the record's last frame";
    EXPECT_EQ(state.records.best->bestMs, 7000);
    EXPECT_EQ(state.records.best->poses.size(), 4u);
    EXPECT_EQ(faster.texts.best, "Best: 7");
    EXPECT_EQ(faster.texts.above, "New best!");

    // A slower complete run and a faster run without the checkpoint keep the record.
    startRace(state, 40000);
    frame(atStart, 40010);
    // Race 2 left a split of 3500 ms, so 4000 ms here is half a second behind.
    const Seen behind = frame(atCheckpoint, 44000);
    EXPECT_EQ(behind.texts.above, "+0.500");
    EXPECT_EQ(behind.texts.aboveKind, RecordTexts::splitBehind);
    EXPECT_EQ(frame({0, 2, -47}, 47000).texts.above, "") << "three seconds after the split";
    EXPECT_EQ(frame(atFinish, 49000).texts.above, "");
    startRace(state, 60000);
    frame(atStart, 60010);
    // 1000 ms would beat the record of 7000, but without the checkpoint the run has no split and
    // changes nothing.
    const Seen skipped = frame(atFinish, 61000);
    EXPECT_EQ(skipped.texts.above, "");
    EXPECT_EQ(state.records.best->bestMs, 7000);
    EXPECT_EQ(messages.str(), "");
}

TEST_F(RaceFrames, RunLongerThanARecordHoldsKeepsBoundedPosesAndIsNoRecord)
{
    startRace(state, 0);
    frame(atCheckpoint, 10);
    // With the frames before and after the loop the race has maxRecordFrames + 2 frames, two more
    // than a record may hold.
    for (std::size_t i = 0; i < maxRecordFrames; ++i)
        frame(atCheckpoint, 20);
    frame(atFinish, 30);
    // There was no record to beat, so the 30 ms finish is refused for the run's length alone.
    EXPECT_FALSE(state.records.best);
    // Recording stops one pose above the limit, which bounds the memory yet still marks the run as
    // too long. Stopping at the limit itself would let a truncated run pass for one that fits.
    EXPECT_EQ(state.records.run.poses.size(), maxRecordFrames + 1);
}
} // namespace
