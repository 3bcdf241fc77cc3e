// SPDX-License-Identifier: MIT
// Race records as values: the rules of a kept run, the table of the five best, the gap to the
// ghost, the records' texts, and the record file's bytes in both directions, version 1 included.
#include "records/gap.h"
#include "records/recordFile.h"
#include "records/recordTexts.h"
#include "records/run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// A record is bound to its scene's key: bytes encoded with testKey decode only when the same key
// is passed again, otherwise they are refused as belonging to another scene.
constexpr std::uint64_t testKey = 0x5eed5eed5eed5eedull;
constexpr std::int64_t lastEvening = 1798746420; // 2026-12-31 19:47:00 UTC

// A run of count frames, evenly spread over timeMs.
KeptRun runOf(int timeMs, int splitMs, std::size_t count, std::int64_t date = lastEvening)
{
    KeptRun run{timeMs, splitMs, date, {}};
    // Frame i is stamped timeMs * (i + 1) / count, so the last frame lands exactly on the finish,
    // as a valid run requires: 9000 ms over 5 frames gives 1800, 3600, 5400, 7200, 9000. The
    // product is taken in long long because the largest run built below multiplies 4194304 by
    // 4194304, far past a 32-bit int. With count 0 the body never runs, so nothing is divided by
    // zero.
    for (std::size_t i = 0; i < count; ++i)
        run.poses.push_back({{-40.0f + float(i), 2, 30.0f - 0.5f * float(i)},
                             180.0f - float(i),
                             int((long long)timeMs * (long long)(i + 1) / (long long)count)});
    return run;
}

// Reports differences as failures of the calling test. A fatal failure in here returns from this
// helper alone; the caller carries on with its next line.
void expectSameRun(const KeptRun& actual, const KeptRun& expected)
{
    EXPECT_EQ(actual.timeMs, expected.timeMs);
    EXPECT_EQ(actual.splitMs, expected.splitMs);
    EXPECT_EQ(actual.finishedAt, expected.finishedAt);
    // Fatal, because the loop indexes both pose lists by the length of the first one and would
    // read past the end of a shorter second one.
    ASSERT_EQ(actual.poses.size(), expected.poses.size());
    for (std::size_t i = 0; i < actual.poses.size(); ++i) {
        SCOPED_TRACE("pose " + std::to_string(i));
        // Stored as the float's bits, so every pose comes back exactly.
        EXPECT_EQ(actual.poses[i].position.x, expected.poses[i].position.x);
        EXPECT_EQ(actual.poses[i].position.y, expected.poses[i].position.y);
        EXPECT_EQ(actual.poses[i].position.z, expected.poses[i].position.z);
        EXPECT_EQ(actual.poses[i].heading, expected.poses[i].heading);
        EXPECT_EQ(actual.poses[i].raceMs, expected.poses[i].raceMs);
    }
}

TEST(RunRules, ARunNoRealRaceCanHaveIsNamed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        KeptRun run;
        const char* problem;
    };
    // The rows are reached by index further down, to damage five of the runs after they are built.
    // A row added or moved above "a frame back in time" shifts those indices and breaks the wrong
    // run. Two rows sit right on a limit and must pass: a split equal to the finish, and 5 frames
    // in 5 ms.
    Case cases[] = {
        {"a real run", runOf(9000, 4000, 5), ""},
        {"split equal to the finish", runOf(9000, 9000, 5), ""},
        {"a millisecond per frame", runOf(5, 0, 5), ""},
        {"no frames", runOf(9000, 4000, 0), "holds no frames"},
        {"split after the finish", runOf(9000, 9001, 5),
         "impossible times: split 9.001 s, finish 9.000 s"},
        {"best time of 0 ms", runOf(0, 0, 3),
         "impossible times: 3 frames in 0.000 s, less than a millisecond each"},
        {"quicker than a millisecond a frame", runOf(4, 0, 5),
         "impossible times: 5 frames in 0.004 s, less than a millisecond each"},
        {"nan heading", runOf(9000, 4000, 5), "a pose that is not a finite number"},
        {"infinite heading", runOf(9000, 4000, 5), "a pose that is not a finite number"},
        {"nan position", runOf(9000, 4000, 5), "a pose that is not a finite number"},
        {"a frame back in time", runOf(9000, 4000, 5), "frame times out of order"},
        {"the finish frame early", runOf(9000, 4000, 5),
         "the last frame is not at the finish time"},
    };
    // Row 7, the nan heading. The bad value sits in a middle pose here, in the last pose for the
    // infinity and in the first for the position, so a check that looks at one end alone would
    // miss one of them.
    cases[7].run.poses[2].heading = nan;
    cases[8].run.poses[4].heading = -infinity;
    cases[9].run.poses[0].position.y = nan;
    // The frame before this one is at 3600 ms, so 1000 steps back in time. The last frame still
    // stands at 9000, which leaves the order as the broken rule.
    cases[10].run.poses[2].raceMs = 1000;
    // One millisecond before the finish but still after the 7200 of the frame before it: the order
    // holds, and the last frame's time is what gets named.
    cases[11].run.poses[4].raceMs = 8999;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runProblem(c.run), c.problem);
    }
    // Built as a single pose at the finish and then filled up with copies of it. The time is as
    // many milliseconds as there are frames, so the rule of a millisecond per frame is met and the
    // frame count is what the answer names.
    KeptRun tooLong = runOf(int(maxRunFrames) + 1, 0, 1);
    tooLong.poses.resize(maxRunFrames + 1, tooLong.poses.back());
    EXPECT_EQ(runProblem(tooLong), "holds 4194305 frames, more than the 4194304 a run may hold");
}

TEST(RunTable, KeepsTheFiveFastestAndATieGoesBehind)
{
    // One table lives through the whole list of steps, so each row starts from the result of the
    // row before it and the order of the rows matters.
    std::vector<KeptRun> runs;
    struct Step {
        int timeMs;
        // Index from 0 at which the run was put in, or nullopt when it was too slow to be kept and
        // the table stayed as it was.
        std::optional<std::size_t> place;
        std::vector<int> after; // the table's times
    };
    const Step steps[] = {
        {9000, 0, {9000}},
        {8000, 0, {8000, 9000}},                              // better
        {9500, 2, {8000, 9000, 9500}},                        // worse
        {9000, 2, {8000, 9000, 9000, 9500}},                  // tie: behind the run it ties
        {7000, 0, {7000, 8000, 9000, 9000, 9500}},            // a fifth
        {9600, std::nullopt, {7000, 8000, 9000, 9000, 9500}}, // a sixth, slower than all
        {9500, std::nullopt, {7000, 8000, 9000, 9000, 9500}}, // as slow as the fifth
        {8500, 2, {7000, 8000, 8500, 9000, 9000}},            // the fifth drops out
    };
    for (const Step& s : steps) {
        // The steps depend on one another, so the first trace to fail is the one to look at; later
        // failures may only follow from it.
        SCOPED_TRACE(s.timeMs);
        KeptRun run = runOf(s.timeMs, 1000, 3, lastEvening + s.timeMs);
        EXPECT_EQ(placeRun(runs, run), s.place);
        std::vector<int> times;
        for (const KeptRun& r : runs)
            times.push_back(r.timeMs);
        EXPECT_EQ(times, s.after);
    }
    // The run that came first of two equal ones stays ahead, with its own date.
    EXPECT_EQ(runs[3].finishedAt, lastEvening + 9000);
}

// Marks of a ghost run by hand: at 1 s it had come 10 units, at 3 s 30, finished at 5 s at 40.
const std::vector<ProgressMark> ghostMarks = {{0, 0}, {10, 1000}, {30, 3000}, {40, 5000}};
// Equal to the time of the last mark. It is handed to gapMs separately, to stand as the ghost's
// time once the car's progress has gone beyond the last mark.
constexpr int ghostFinishMs = 5000;

TEST(Gap, RaceTimeNowAgainstTheGhostsTimeAtTheSameProgress)
{
    struct Case {
        const char* what;
        float progress;
        int raceMs;
        int gapMs;
        const char* text;
    };
    // The gap is raceMs minus the time at which the ghost had the same progress, so a minus means
    // the car is ahead. Between two marks the ghost's time is interpolated: progress 20 lies
    // halfway from 10 to 30, hence 2000 ms, and 2170 - 2000 gives 170. Progress 35 gives 4000 ms
    // and a gap of 2000, although the ghost finished at 5000. Progress 41 lies past the last mark,
    // so the finish time counts: 6500 - 5000 = 1500.
    const Case cases[] = {
        {"at the start", 0, 0, 0, "+0.000"},
        {"ahead, on a ghost frame", 10, 580, -420, "-0.420"},
        {"behind, between frames", 20, 2170, 170, "+0.170"},
        {"a tie between frames", 15, 1500, 0, "+0.000"},
        {"the ghost has finished, the car has not", 35, 6000, 2000, "+2.000"},
        {"at the ghost's last progress", 40, 4000, -1000, "-1.000"},
        {"past the ghost's last progress", 41, 6500, 1500, "+1.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int gap = gapMs(ghostMarks, c.progress, ghostFinishMs, c.raceMs);
        EXPECT_EQ(gap, c.gapMs);
        EXPECT_EQ(gapText(gap), c.text);
    }
}

// Stands in for a track's measure of progress. With x as the progress, the marks expected below
// can be read straight off the positions.
float progressAlongX(Vec3 p)
{
    return p.x;
}

TEST(Gap, TheGhostsMarksAreTheFirstTimeItCameSoFar)
{
    // The four frames are stamped 100, 200, 300 and 400 ms.
    KeptRun run = runOf(400, 0, 4);
    // A mark is made only when progress goes beyond the furthest so far. The frame at 200 ms falls
    // back to 1 and the one at 400 ms merely repeats 5, so neither leaves a mark; 2 at 100 ms and
    // 5 at 300 ms do. The opening mark at progress 0 comes on top, which makes three.
    const float xs[] = {2, 1, 5, 5}; // back, then on, then standing
    for (std::size_t i = 0; i < 4; ++i)
        run.poses[i].position.x = xs[i];
    const std::vector<ProgressMark> marks = progressMarks(run, progressAlongX);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].progress, 0);
    EXPECT_EQ(marks[1].progress, 2);
    EXPECT_EQ(marks[1].raceMs, 100);
    EXPECT_EQ(marks[2].progress, 5);
    EXPECT_EQ(marks[2].raceMs, 300);
}

TEST(RecordTexts, GapsDatesAndTheTableOfTheBest)
{
    // Zero carries a plus. The row of -1 guards the sign: whole seconds of -1 / 1000 are 0 and
    // have no sign left, so the minus must come from the milliseconds themselves.
    const std::pair<long long, const char*> gaps[] = {
        {-420, "-0.420"}, {170, "+0.170"},    {0, "+0.000"},
        {-1, "-0.001"},   {65000, "+65.000"}, {-2147483646, "-2147483.646"},
    };
    for (const auto& [ms, text] : gaps)
        EXPECT_EQ(gapText(ms), text);
    EXPECT_EQ(dayText(lastEvening), "2026-12-31");
    EXPECT_EQ(dayAndTimeText(lastEvening), "2026-12-31 19:47 UTC");
    EXPECT_EQ(dayText(0), "1970-01-01");
    // So many seconds reach some 292 billion years ahead, more than the int year of a std::tm can
    // count, so a fixed text has to take the date's place.
    EXPECT_EQ(dayText(std::numeric_limits<std::int64_t>::max()), "unknown date");

    // Times of one, two and three digits before the point show that the column is padded on the
    // left and the dates stay aligned.
    const std::vector<KeptRun> runs = {runOf(9876, 4000, 3), runOf(12345, 5000, 3, 0),
                                       runOf(123456, 6000, 3)};
    const std::vector<std::string> marked = {"  1.   9.876  2026-12-31", "> 2.  12.345  1970-01-01",
                                             "  3. 123.456  2026-12-31"};
    EXPECT_EQ(tableLines(runs, 1), marked);
    EXPECT_EQ(tableLines(runs, std::nullopt)[1], "  2.  12.345  1970-01-01");
    EXPECT_EQ(recordsListing(runs), "Best runs of this scene:\n"
                                    "1.    9.876 s  split    4.000 s  2026-12-31 19:47 UTC\n"
                                    "2.   12.345 s  split    5.000 s  1970-01-01 00:00 UTC\n"
                                    "3.  123.456 s  split    6.000 s  2026-12-31 19:47 UTC\n");
    EXPECT_EQ(recordsListing({}), "No runs kept for this scene yet.\n");
}

TEST(RecordFile, BytesAreLittleEndianWithZlibsCrc32AtTheEnd)
{
    // One run of one pose gives the shortest record with every kind of field: 24 bytes of header,
    // 24 of run entry, 20 of pose and 4 of checksum, 72 in total. The key passed below has eight
    // different bytes, so a swapped byte order cannot go unseen.
    KeptRun run{1234, 567, lastEvening, {{{1.5f, -2, 3}, 90, 1234}}};
    // Worked out by hand; the CRC-32 is zlib's over the first 68 bytes.
    const std::vector<unsigned char> expected = {
        's',  'k',  'y',  'v',  'r',  'e',  'c',  '\n', // magic
        0x02, 0x00, 0x00, 0x00,                         // format version
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // scene key
        0x01, 0x00, 0x00, 0x00,                         // runs
        0xD2, 0x04, 0x00, 0x00,                         // run 1: time, ms
        0x37, 0x02, 0x00, 0x00,                         // split, ms
        0x34, 0xB1, 0x36, 0x6B, 0x00, 0x00, 0x00, 0x00, // finished, s since 1970
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // frames
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, // x 1.5, y -2
        0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0xB4, 0x42, // z 3, heading 90
        0xD2, 0x04, 0x00, 0x00,                         // race time, ms
        0x19, 0x61, 0x28, 0x14,                         // CRC-32
    };
    EXPECT_EQ(encodeRecord({run}, 0x0102030405060708ull), expected);
}

TEST(RecordFile, KeyIsFnv1aOverTheHashesInOrderAndNamesTheFile)
{
    // Worked out apart from the program: FNV-1a, 64 bits, over the hashes' bytes, low byte first.
    // A changed key would rename every player's record, so it may never change.
    EXPECT_EQ(sceneKey({0x0123456789abcdefull, 0}), 0x2b715ea11fc538f5ull);
    // With no hashes nothing is mixed in, and FNV-1a's 64-bit offset basis comes back as it is.
    EXPECT_EQ(sceneKey({}), 0xcbf29ce484222325ull);
    EXPECT_NE(sceneKey({2, 1, 3}), sceneKey({1, 2, 3}));
    // Padded with zeros to sixteen hex digits in lower case, so a small key gives a name as long
    // as a large one.
    EXPECT_EQ(recordFileName(0xabull), "00000000000000ab.record");
    EXPECT_EQ(recordFileName(0xfedcba9876543210ull), "fedcba9876543210.record");
}

// A record file changed at byte offset, its checksum made right again when asked.
std::vector<unsigned char> patched(std::vector<unsigned char> bytes, std::size_t offset,
                                   std::vector<unsigned char> with, bool fixChecksum)
{
    // Overwrites in place and never grows the file, so offset plus the length of with has to stay
    // inside bytes. The vector came in by value, which leaves the caller's good record as it was
    // for the next case.
    for (std::size_t i = 0; i < with.size(); ++i)
        bytes[offset + i] = with[i];
    // A repaired checksum lets the decoder get as far as the checks of the content; without the
    // repair those cases would end at "checksum does not match". The sum covers everything before
    // its own four bytes and is stored low byte first.
    if (fixChecksum) {
        const std::size_t end = bytes.size() - recordChecksumBytes;
        const std::uint32_t crc = std::uint32_t(crc32(0, bytes.data(), uInt(end)));
        for (std::size_t i = 0; i < 4; ++i)
            bytes[end + i] = (unsigned char)(crc >> (8 * i));
    }
    return bytes;
}

TEST(RecordFile, ReadsBackWhatItWroteAndRefusesEveryDamagedFile)
{
    const std::vector<KeptRun> runs = {runOf(41230, 18004, 4), runOf(50000, 20000, 2)};
    const std::vector<unsigned char> good = encodeRecord(runs, testKey);
    // Header, two run entries, six poses, checksum.
    ASSERT_EQ(good.size(), 24u + 2 * 24 + 6 * 20 + 4);
    // Offsets follow from the layout: run entries of 24 bytes start after the 24-byte header, and
    // the poses of both runs follow the whole table. Inside an entry the time is at 0, the split
    // at 4, the date at 8 and the frame count at 16. Inside a pose x, y, z are at 0, 4, 8, the
    // heading at 12 and the race time at 16.
    const std::size_t run1 = 24, run2 = 48, poses = 72, run2Poses = poses + 4 * 20;
    const std::vector<unsigned char> garbage(100, 'x');
    const std::vector<unsigned char> nanBits = {0x00, 0x00, 0xC0, 0x7F};
    const std::vector<unsigned char> infinityBits = {0x00, 0x00, 0x80, 0x7F};
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem; // empty: reads back as the runs
    };
    // Cases left with a stale checksum show what is checked before it: the counts of runs and
    // frames are refused first, so a wild count is never used to reach for poses. Some patches by
    // numbers: 0x0f, 0xa1 is 41231, one past the finish of 41230; a 1 in the sixth byte of a frame
    // count is 2^40; four 0xff bytes are read unsigned, as 4294967295 ms. The last row shows that
    // the encoder keeps the order it is given and the decoder objects to it.
    const Case cases[] = {
        {"whole", good, ""},
        {"empty", {}, "empty file"},
        {"garbage", garbage, "not a record file"},
        {"magic only, cut short", {good.begin(), good.begin() + 8}, "cut short (8 bytes)"},
        {"cut inside the run table", {good.begin(), good.begin() + 50}, "cut short (50 bytes)"},
        {"one byte short", {good.begin(), good.end() - 1}, "cut short (195 bytes, 196 expected)"},
        {"a byte too many", longer, "197 bytes, 196 expected: something follows the record"},
        {"a pose bit flipped", patched(good, poses + 2, {0x41}, false), "checksum does not match"},
        {"checksum changed", patched(good, good.size() - 1, {0}, false), "checksum does not match"},
        {"newer version", patched(good, 8, {3}, true),
         "format version 3, newer than this program's 2"},
        {"version zero", patched(good, 8, {0}, true), "unknown format version 0"},
        {"no runs", patched(good, 20, {0}, false), "holds no runs"},
        {"six runs", patched(good, 20, {6}, false),
         "claims 6 runs, more than the 5 a record keeps"},
        {"2^40 frames", patched(good, run2 + 16, {0, 0, 0, 0, 0, 1}, false),
         "run 2 claims 1099511627776 frames, more than the 4194304 a record may hold"},
        {"no frames", patched(good, run1 + 16, {0}, false), "run 1 holds no frames"},
        {"another scene", patched(good, 12, {0}, true), "belongs to another scene"},
        {"split after the finish", patched(good, run1 + 4, {0x0f, 0xa1}, true),
         "run 1: impossible times: split 41.231 s, finish 41.230 s"},
        {"finish beyond an int", patched(good, run2, {0xff, 0xff, 0xff, 0xff}, true),
         "run 2: impossible times: split 20.000 s, finish 4294967.295 s"},
        {"a best time of 0 ms", patched(good, run1, {0, 0, 0, 0}, true),
         "run 1: impossible times: split 18.004 s, finish 0.000 s"},
        {"a nan position", patched(good, poses + 20 * 2 + 4, nanBits, true),
         "run 1: a pose that is not a finite number"},
        {"an infinite heading", patched(good, run2Poses + 12, infinityBits, true),
         "run 2: a pose that is not a finite number"},
        {"runs out of order", encodeRecord({runs[1], runs[0]}, testKey),
         "run 2: faster than the run before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument dates runs whose file holds no date. These files are version 2, so the
        // 0 must not appear: expectSameRun wants the stored date back.
        const DecodedRecord decoded = decodeRecord(c.bytes.data(), c.bytes.size(), testKey, 0);
        EXPECT_EQ(decoded.problem, c.problem);
        // Either there is a problem and no runs, or runs and no problem. A refused file never
        // hands over the runs that were read before the fault was met.
        EXPECT_EQ(decoded.runs.empty(), !decoded.problem.empty());
        if (decoded.runs.empty())
            continue;
        EXPECT_EQ(decoded.version, 2u);
        ASSERT_EQ(decoded.runs.size(), 2u);
        expectSameRun(decoded.runs[0], runs[0]);
        expectSameRun(decoded.runs[1], runs[1]);
    }
}

TEST(RecordFile, TheLeadAloneDecidesTheSizeAndTheLargestRunReadsBack)
{
    const std::vector<unsigned char> good = encodeRecord({runOf(500, 100, 2)}, testKey);
    // The header check gets the first recordLeadBytes and the file's size as a number. That is why
    // files of a terabyte and more can be judged below without existing.
    EXPECT_EQ(recordHeaderProblem(good.data(), recordLeadBytes, good.size()), "");
    // A file as large as a 2^40-frame record would be, with a lead that says so.
    const std::vector<unsigned char> huge = patched(good, 24 + 16, {0, 0, 0, 0, 0, 1}, false);
    // 52 is header, one run entry and checksum, 24 + 24 + 4. The size agrees with the claimed 2^40
    // frames of 20 bytes, so the frame limit has to refuse it, not the size.
    EXPECT_EQ(recordHeaderProblem(huge.data(), recordLeadBytes, 52 + (20ull << 40)),
              "claims 1099511627776 frames, more than the 4194304 a record may hold");
    EXPECT_EQ(recordHeaderProblem(good.data(), recordLeadBytes, 1ull << 40),
              "1099511627776 bytes, 92 expected: something follows the record");
    // Exactly the largest frame count, with its size.
    const KeptRun largest = runOf(int(maxRunFrames), 7, maxRunFrames);
    const std::vector<unsigned char> bytes = encodeRecord({largest}, testKey);
    ASSERT_EQ(bytes.size(), 52 + 20 * maxRunFrames);
    const DecodedRecord decoded = decodeRecord(bytes.data(), bytes.size(), testKey, 0);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.runs.front().poses.size(), maxRunFrames);
    EXPECT_EQ(decoded.runs.front().poses.back().raceMs, int(maxRunFrames));
}

std::vector<unsigned char> version1Fixture()
{
    // The folder macro must expand to a string literal, since it is joined to the path at compile
    // time. A fixture that cannot be opened gives an empty vector, which both callers catch with
    // an ASSERT.
    std::ifstream in(SKYVARN_SOURCE_DIR "/tests/fixtures/version1.record", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture is a record that the program wrote with version 1, from a race driven through it.
constexpr std::uint64_t fixtureKey = 0x8ac123d6f7dce585ull;

TEST(RecordFile, AVersion1RecordIsReadAsOneRunDatedByTheCallerAndWrittenAgainAsVersion2)
{
    const std::vector<unsigned char> v1 = version1Fixture();
    // Version 1 has a 36-byte header that includes the run's time, split and frame count, then
    // poses of 16 bytes without a race time, then the checksum.
    ASSERT_EQ(v1.size(), 36u + 838 * 16 + 4);
    const DecodedRecord decoded = decodeRecord(v1.data(), v1.size(), fixtureKey, lastEvening);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.version, 1u);
    ASSERT_EQ(decoded.runs.size(), 1u);
    const KeptRun& run = decoded.runs.front();
    EXPECT_EQ(run.timeMs, 3987);
    EXPECT_EQ(run.splitMs, 1845);
    EXPECT_EQ(run.finishedAt, lastEvening);
    ASSERT_EQ(run.poses.size(), 838u);
    EXPECT_EQ(run.poses.front().position.x, -40);
    EXPECT_EQ(run.poses.front().position.z, 30);
    EXPECT_EQ(run.poses.front().heading, 180);
    EXPECT_GE(run.poses.back().position.x, 45);
    // Version 1 kept no frame times: they are spread evenly, the last at the finish.
    EXPECT_EQ(run.poses[0].raceMs, 3987 / 838);
    EXPECT_EQ(run.poses[418].raceMs, 3987 * 419 / 838);
    EXPECT_EQ(run.poses.back().raceMs, 3987);

    const std::vector<unsigned char> v2 = encodeRecord(decoded.runs, fixtureKey);
    EXPECT_EQ(v2.size(), 52u + 838 * 20);
    // Decoded with date 0 on purpose: the date given when version 1 was read is now in the file,
    // and the comparison below fails if the caller's 0 replaces it.
    const DecodedRecord again = decodeRecord(v2.data(), v2.size(), fixtureKey, 0);
    ASSERT_EQ(again.problem, "");
    EXPECT_EQ(again.version, 2u);
    expectSameRun(again.runs.front(), run);
}

TEST(RecordFile, AVersion1FileIsCheckedAsBefore)
{
    const std::vector<unsigned char> v1 = version1Fixture();
    // Has to be fatal: the cases take iterators 30 bytes into the fixture and patch it by offset,
    // which an empty vector does not allow.
    ASSERT_FALSE(v1.empty());
    const std::vector<unsigned char> nanBits = {0x00, 0x00, 0xC0, 0x7F};
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem;
    } cases[] = {
        {"cut inside the header", {v1.begin(), v1.begin() + 30}, "cut short (30 bytes)"},
        {"one byte short", {v1.begin(), v1.end() - 1}, "cut short (13447 bytes, 13448 expected)"},
        {"no frames", patched(v1, 28, {0, 0}, false), "holds no frames"},
        {"a pose bit flipped", patched(v1, 500, {0x41}, false), "checksum does not match"},
        {"another scene", patched(v1, 12, {0}, true), "belongs to another scene"},
        {"a best time of 0 ms", patched(v1, 20, {0, 0, 0, 0}, true),
         "impossible times: split 1.845 s, finish 0.000 s"},
        {"split equal to the best", patched(v1, 24, {0x93, 0x0f}, true), ""},
        {"a nan heading", patched(v1, 36 + 16 * 5 + 12, nanBits, true),
         "a pose that is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeRecord(c.bytes.data(), c.bytes.size(), fixtureKey, 0).problem, c.problem);
    }
}

} // namespace
