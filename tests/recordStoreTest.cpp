// SPDX-License-Identifier: MIT
// Race records on disk: the folder, bad files kept aside, folders that cannot be made, writes
// that fail, version 1 files carried over, and replacements that a kill -9 at any moment leaves
// whole.
#include "records/recordStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Drives the record store through real files in a throwaway folder, checking return values, bytes
// on disk, folder listings and message text. Most tests save through one store and load through a
// newly opened one, so that what is compared has come back from the disk. Numbered records make
// the expected content computable from a single integer. Failures of system calls are produced in
// a separate saver process, and sudden death by forking a writer and killing it. That saver and
// these tests must use the same scene key, or they would look at different record files.
constexpr std::uint64_t testSceneKey = 0x5eed5eed5eed5eedull; // as tests/support/recordSaver

// A file that is missing or cannot be opened reads as an empty vector, so callers that need the
// file to exist must check for that themselves.
std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller goes on to use it.
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
}

// Sorted, because readdir gives names in no fixed order and the tests compare whole lists. A
// folder that does not exist gives an empty list, the same as an empty one.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Record number n of a scene: its runs, their sizes and every pose follow from n (the split of
// each run), so a file mixed from two records cannot pass for either.
std::vector<KeptRun> numberedRecord(int n, std::size_t frames)
{
    std::vector<KeptRun> runs;
    // One to three runs, by n % 3: numbers 9000 and 5001 give one run, 4000 gives two, 9002 gives
    // three.
    for (int r = 0; r <= n % 3; ++r) {
        // The time is at least the number of frames, so the race times of successive poses below
        // rise by at least 1 ms. Later runs are slower by 1 ms each, which keeps the table fastest
        // first.
        KeptRun run{int(frames) + n + r, n, n, {}};
        // Multiplying before dividing puts the last pose exactly at the run's time. For
        // numberedRecord(5001, 3) the time is 5004 and the poses fall at 1668, 3336 and 5004 ms.
        for (std::size_t i = 0; i < frames; ++i)
            run.poses.push_back(
                {{float(n), float(i), -float(r)},
                 float(i % 360),
                 int((long long)run.timeMs * (long long)(i + 1) / (long long)frames)});
        runs.push_back(std::move(run));
    }
    return runs;
}

bool sameRecord(const std::vector<KeptRun>& a, const std::vector<KeptRun>& b)
{
    // Compares the encoded bytes, so runs, dates and poses are covered without a comparison
    // operator for each type. The key is the same on both sides and cannot make a difference.
    return encodeRecord(a, 0) == encodeRecord(b, 0);
}

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "recordStoreXXXXXX";
        // mkdtemp replaces the X's in place, so the string is the real folder name afterwards and
        // must be copied to base only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        // Two levels below base, neither of them made here: a first save has to make the parent as
        // well.
        folder = base + "/state/skyvarn";
        path = folder + "/" + recordFileName(testSceneKey);
    }
    void TearDown() override
    {
        // The test may have left a read-only folder or a named pipe: rm copes with both.
        const std::string command = "chmod -R u+rwx '" + base + "' && rm -rf '" + base + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string base;   // private to the test
    std::string folder; // the records folder, not made yet
    std::string path;   // the test scene's record file
};

// Each variable counts only when it holds an absolute path. Null, empty and relative values are
// passed over alike, and the answer is an empty string when neither variable will do.
TEST(RecordFolder, StateHomeWhenAbsoluteElseHomeElseNone)
{
    struct Case {
        const char* stateHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/s", "/h", "/s/skyvarn"},
        {nullptr, "/h", "/h/.local/state/skyvarn"},
        {"", "/h", "/h/.local/state/skyvarn"},
        {"relative/state", "/h", "/h/.local/state/skyvarn"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"relative", "relative", ""},
    };
    for (const Case& c : cases) {
        // The null checks are needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.stateHome ? c.stateHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(recordFolder(c.stateHome, c.home), c.folder);
    }
}

TEST_F(RecordStoreTest, SavesIntoAFolderItMakesAndReadsItBack)
{
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    // A record that does not exist yet is not a problem: the load gives no runs and, as the check
    // after the save shows, no message.
    EXPECT_TRUE(loadRecord(store, messages).empty());
    EXPECT_TRUE(folderEntries(base).empty()) << "reading makes no folder";

    const std::vector<KeptRun> record = numberedRecord(9002, 50);
    ASSERT_TRUE(saveRecord(store, record, messages));
    EXPECT_EQ(messages.str(), "");
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The folder is open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The record is the sole entry, so the save has left neither a temporary file nor a .bad copy
    // behind.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{recordFileName(testSceneKey)});

    RecordStore again = openRecordStore(folder, testSceneKey);
    const std::vector<KeptRun> read = loadRecord(again, messages);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(sameRecord(read, record));
    // Another scene has its own file and no record yet.
    RecordStore other = openRecordStore(folder, testSceneKey + 1);
    EXPECT_TRUE(loadRecord(other, messages).empty());
    EXPECT_EQ(messages.str(), "");
}

// Each damaged file must give its own message, be loaded as no record, and survive byte for byte
// under .bad once a save takes its place.
TEST_F(RecordStoreTest, BadFileIsNamedOnceIgnoredAndKeptAsBadBeforeItIsReplaced)
{
    // One run of three frames.
    const std::vector<unsigned char> good = encodeRecord(numberedRecord(5001, 3), testSceneKey);
    std::vector<unsigned char> flipped = good;
    // One bit changes while the length and the version byte stay as they were, which leaves the
    // checksum to notice it.
    flipped[60] ^= 1;
    std::vector<unsigned char> newer = good;
    // Byte 8 holds the format version. The checksum no longer fits either, so the expected message
    // also requires the version to be judged before the checksum.
    newer[8] = 3;
    std::vector<unsigned char> huge = good;
    // The frame count is stored low byte first from byte 40. Clearing its lowest byte, which held
    // 3, and setting the sixth to 1 gives 256^5 = 2^40. The checksum is stale here too, so the
    // count must be refused before the checksum is reported.
    huge[24 + 16] = 0;
    huge[24 + 21] = 1; // 2^40 frames
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* problem;
    };
    const Case cases[] = {
        {"cut short", {good.begin(), good.end() - 5}, "cut short (107 bytes, 112 expected)"},
        {"bad checksum", flipped, "checksum does not match"},
        {"newer version", newer, "format version 3, newer than this program's 2"},
        {"2^40 frames", huge,
         "claims 1099511627776 frames, more than the 4194304 a record may hold"},
        {"garbage", std::vector<unsigned char>(300, 0xff), "not a record file"},
        {"another scene's record", encodeRecord(numberedRecord(5000, 3), 7),
         "belongs to another scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty folder, so a .bad copy from the case before cannot
        // satisfy the checks.
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        writeFile(path, c.bytes);
        RecordStore store = openRecordStore(folder, testSceneKey);
        std::ostringstream messages;
        EXPECT_TRUE(loadRecord(store, messages).empty());
        // The second load through the same store must stay silent: the message is expected once
        // for both.
        EXPECT_TRUE(loadRecord(store, messages).empty());
        EXPECT_EQ(linesOf(messages.str()),
                  std::vector<std::string>{"skyvarn: " + path + ": " + c.problem +
                                           "; the record is ignored"});

        const std::vector<KeptRun> record = numberedRecord(4000, 2);
        ASSERT_TRUE(saveRecord(store, record, messages));
        EXPECT_EQ(fileBytes(path + ".bad"), c.bytes);
        RecordStore again = openRecordStore(folder, testSceneKey);
        EXPECT_TRUE(sameRecord(loadRecord(again, messages), record));
        // A good record is replaced without a copy, by this store or by the first one again:
        // the .bad copy stays the bad file's.
        ASSERT_TRUE(saveRecord(again, numberedRecord(3000, 2), messages));
        ASSERT_TRUE(saveRecord(store, numberedRecord(2000, 2), messages));
        EXPECT_EQ(fileBytes(path + ".bad"), c.bytes);
        // Still the one line from the first load: neither the saves nor the later loads added a
        // message.
        EXPECT_EQ(linesOf(messages.str()).size(), 1u);
    }
}

// Opening a named pipe for reading normally blocks until a writer appears, so a loader that simply
// opened the path would hang here instead of failing.
TEST_F(RecordStoreTest, WhatIsNoFileAtAllIsRefusedWithoutWaitingAndKeptAside)
{
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    struct Case {
        const char* what;
        const char* make; // shell command making the record's path
        const char* problem;
    };
    const Case cases[] = {
        {"folder", "mkdir '%s'", "not a regular file"},
        {"named pipe", "mkfifo '%s'", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + path + "' '" + path + ".bad'").c_str()), 0);
        char command[4096];
        // The case's command is itself the format string, and its %s takes the record's path.
        std::snprintf(command, sizeof command, c.make, path.c_str());
        ASSERT_EQ(std::system(command), 0);
        RecordStore store = openRecordStore(folder, testSceneKey);
        std::ostringstream messages;
        EXPECT_TRUE(loadRecord(store, messages).empty());
        EXPECT_EQ(messages.str(),
                  "skyvarn: " + path + ": " + c.problem + "; the record is ignored\n");
        ASSERT_TRUE(saveRecord(store, numberedRecord(4000, 2), messages));
        struct stat info;
        // lstat looks at the entry without opening it, so the check works for a pipe as well as
        // for a folder.
        EXPECT_EQ(lstat((path + ".bad").c_str(), &info), 0);
        RecordStore again = openRecordStore(folder, testSceneKey);
        EXPECT_FALSE(loadRecord(again, messages).empty());
    }
}

// The obstacle makes the folder's creation fail with "Not a directory". Loading treats it as
// having no record and says nothing; the two failed saves share a single message.
TEST_F(RecordStoreTest, FolderThatCannotBeMadeIsNamedOnceAndNothingIsSaved)
{
    writeFile(base + "/state", {'x'}); // a file where the folder's parent should be
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    EXPECT_TRUE(loadRecord(store, messages).empty());
    EXPECT_EQ(messages.str(), "");
    EXPECT_FALSE(saveRecord(store, numberedRecord(4000, 2), messages));
    EXPECT_FALSE(saveRecord(store, numberedRecord(3000, 2), messages));
    EXPECT_EQ(messages.str(),
              "skyvarn: " + folder + ": cannot make the records folder: Not a directory\n");

    // Set but empty, or relative, is as good as unset.
    RecordStore nowhere = openRecordStore(recordFolder("", "home"), testSceneKey);
    std::ostringstream noFolder;
    EXPECT_TRUE(loadRecord(nowhere, noFolder).empty());
    // The empty folder name makes saving fail as well, and the load and both saves together give
    // one message.
    EXPECT_FALSE(saveRecord(nowhere, numberedRecord(4000, 2), noFolder));
    EXPECT_FALSE(saveRecord(nowhere, numberedRecord(3000, 2), noFolder));
    EXPECT_EQ(noFolder.str(), "skyvarn: records: no folder for them: neither XDG_STATE_HOME nor "
                              "HOME names an absolute folder\n");
}

// Runs tests/support/recordSaver with a preloaded system call that fails: its exit status and
// what it said on standard error.
struct SaverRun {
    // Stays -1 when no pipe could be made, and is also -1 when the saver was ended by a signal
    // instead of exiting.
    int status = -1;
    std::string messages;
};
// Forks, points the child's standard error at a pipe, and executes the saver there. The parent
// collects the text until the pipe closes, then takes the exit status.
SaverRun runSaverWithFailing(const char* call, const std::string& folder, int bestMs)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        // Set in the child, so the test program's own environment is untouched. The preload takes
        // effect at the execl below, when the new program is loaded.
        setenv("LD_PRELOAD", FAILING_CALLS, 1);
        setenv("SKYVARN_FAILING_CALL", call, 1);
        // A preloaded library comes before the sanitizer runtime in the sanitized build.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        const std::string best = std::to_string(bestMs);
        execl(RECORD_SAVER, RECORD_SAVER, folder.c_str(), best.c_str(), (char*)nullptr);
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers that the
        // child copied from the test program.
        _exit(127);
    }
    // The parent must give up its own write end, or the read loop would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    SaverRun run;
    char buffer[512];
    // Reads until end of file before waiting for the child; waiting first could deadlock if the
    // messages filled the pipe. An interrupted read is tried again, any other error ends the loop.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            run.messages.append(buffer, std::size_t(n));
        else if (errno != EINTR)
            break;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(RecordStoreTest, FailingWriteOrSyncIsNamedAndKeepsTheRecordThatWasThere)
{
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    ASSERT_TRUE(saveRecord(store, numberedRecord(9000, 40), messages));
    // The bytes to hold the failed saves against: a record of one run, 9040 ms long.
    const std::vector<unsigned char> held = fileBytes(path);
    struct Case {
        const char* call;
        const char* reason;
    };
    const Case cases[] = {{"write", "No space left on device"}, {"fsync", "Input/output error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const SaverRun run = runSaverWithFailing(c.call, folder, 4000);
        EXPECT_EQ(run.status, 1) << run.messages;
        EXPECT_EQ(run.messages,
                  "skyvarn: " + path + ": cannot write the record: " + c.reason + "\n");
        EXPECT_EQ(fileBytes(path), held);
        // The failed save has also removed its temporary file.
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{recordFileName(testSceneKey)});
    }
    // The same program without the failing call does save.
    const SaverRun run = runSaverWithFailing("none", folder, 4000);
    // This is the control: it shows that the failures above come from the chosen call and not from
    // preloading as such.
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_NE(fileBytes(path), held);
}

// A failure here comes after the new record is already in place, so the save counts as done: exit
// status 0 with a message, where a failing sync of the file itself gives 1.
TEST_F(RecordStoreTest, FailingSyncOfTheFolderOnlyIsNamedOnceAndTheRecordIsWhole)
{
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    ASSERT_TRUE(saveRecord(store, numberedRecord(9000, 40), messages));
    const SaverRun run = runSaverWithFailing("fsync-folder", folder, 4000);
    // The rename is done, but until the folder is on the disk a power cut may still undo it:
    // the record on the disk is then the one before, whole.
    EXPECT_EQ(run.status, 0) << run.messages;
    EXPECT_EQ(run.messages,
              "skyvarn: " + folder + ": cannot sync the records folder: Input/output error\n");
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{recordFileName(testSceneKey)});
    RecordStore again = openRecordStore(folder, testSceneKey);
    const std::vector<KeptRun> read = loadRecord(again, messages);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().timeMs, 4000);
    EXPECT_EQ(messages.str(), "");
}

TEST_F(RecordStoreTest, AFolderInThePlaceOfTheBadCopyNeverBlocksASave)
{
    // A plain file cannot be renamed over a folder, and the entry inside keeps the folder from
    // being removed as an empty one.
    ASSERT_EQ(std::system(("mkdir -p '" + path + ".bad/inside'").c_str()), 0);
    writeFile(path, {'b', 'a', 'd'});
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    EXPECT_TRUE(loadRecord(store, messages).empty());
    const std::vector<KeptRun> record = numberedRecord(4000, 2);
    EXPECT_TRUE(saveRecord(store, record, messages));
    const std::vector<std::string> said = linesOf(messages.str());
    // The first line is the load's complaint about the bad file, the second the save's about the
    // copy.
    ASSERT_EQ(said.size(), 2u);
    // rfind with position 0 is a prefix test. The system's reason that follows the prefix is left
    // open.
    EXPECT_EQ(said[1].rfind("skyvarn: " + path + ".bad: cannot keep the bad record here: ", 0), 0u)
        << said[1];
    EXPECT_NE(said[1].find("; it is replaced without a copy"), std::string::npos);
    RecordStore again = openRecordStore(folder, testSceneKey);
    EXPECT_TRUE(sameRecord(loadRecord(again, messages), record));
}

TEST_F(RecordStoreTest, ATemporaryFileStillLockedByItsWriterIsLeftAlone)
{
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    // Both names have the shape of a save's temporary file: the record's path, a dot and six
    // characters. The lock is what tells them apart.
    const std::string writing = path + ".AbC123";
    const std::string abandoned = path + ".XyZ789";
    writeFile(writing, {'w'});
    writeFile(abandoned, {'a'});
    // Another program's save in progress holds its lock until it closes the file.
    const int held = open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file, not to the process, so the save's own attempt to
    // lock this file conflicts even though it runs in the same process.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    ASSERT_TRUE(saveRecord(store, numberedRecord(4000, 2), messages));
    close(held);
    // The unlocked leftover was swept away by the save, while the locked file is still there.
    EXPECT_EQ(folderEntries(folder),
              (std::vector<std::string>{recordFileName(testSceneKey),
                                        recordFileName(testSceneKey) + ".AbC123"}));
}

TEST_F(RecordStoreTest, AVersion1RecordIsReadDatedByItsFileAndSavedAsVersion2WithItsRun)
{
    constexpr std::uint64_t fixtureKey = 0x8ac123d6f7dce585ull;
    const std::vector<unsigned char> v1 =
        fileBytes(SKYVARN_SOURCE_DIR "/tests/fixtures/version1.record");
    // Guards against a fixture that was not found, which fileBytes would return as empty.
    ASSERT_FALSE(v1.empty());
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string v1Path = folder + "/" + recordFileName(fixtureKey);
    writeFile(v1Path, v1);
    constexpr std::int64_t savedAt = 1798700000; // 2026-12-31 07:33:20 UTC
    // Access and modification time are both set, giving the file a known date for the load to hand
    // on.
    const timeval times[2] = {{savedAt, 0}, {savedAt, 0}};
    ASSERT_EQ(utimes(v1Path.c_str(), times), 0);

    RecordStore store = openRecordStore(folder, fixtureKey);
    std::ostringstream messages;
    std::vector<KeptRun> runs = loadRecord(store, messages);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().timeMs, 3987);
    EXPECT_EQ(runs.front().finishedAt, savedAt);
    EXPECT_EQ(fileBytes(v1Path), v1) << "reading changes nothing";

    // The next save: a slower run joins the table, and the file is version 2 with both.
    KeptRun slower = runs.front();
    slower.timeMs = 5000;
    // Changed together with the run's time, so that the last pose still falls at the finish.
    slower.poses.back().raceMs = 5000;
    slower.finishedAt = savedAt + 60;
    runs.push_back(slower);
    ASSERT_TRUE(saveRecord(store, runs, messages));
    const std::vector<unsigned char> v2 = fileBytes(v1Path);
    ASSERT_GT(v2.size(), 12u);
    EXPECT_EQ(v2[8], 2);
    RecordStore again = openRecordStore(folder, fixtureKey);
    const std::vector<KeptRun> read = loadRecord(again, messages);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(sameRecord(read, runs));
    // The save has given the file a new modification time, so the old date can only have come from
    // inside the version 2 file.
    EXPECT_EQ(read.front().finishedAt, savedAt);
    EXPECT_EQ(messages.str(), "");
    // An older version is not a bad file: no .bad copy is made when it is replaced.
    EXPECT_EQ(folderEntries(folder), std::vector<std::string>{recordFileName(fixtureKey)});
}

// A child replaces the record in a loop, each time with the next numbered record, until it is
// killed; the parent kills it at random moments and reads what is left.
[[noreturn]] void replaceRecordsForever(const std::string& folder, std::size_t frames, int ready)
{
    std::ostringstream ignored;
    RecordStore store = openRecordStore(folder, testSceneKey);
    for (bool told = false;; told = true) {
        const std::vector<KeptRun> held = loadRecord(store, ignored);
        if (held.empty())
            _exit(3);
        // numberedRecord stores the record's number as the split, so each new writer carries on
        // from whatever the last one left.
        const int number = held.front().splitMs;
        // Record k has frames + (k - 1) % 7 poses per run: with 8000 frames, record 10 has 8002.
        // Sizes therefore differ between neighbours, and the parent repeats this formula to know
        // what to expect.
        if (!saveRecord(store, numberedRecord(number + 1, frames + std::size_t(number % 7)),
                        ignored))
            _exit(4);
        // Tells the parent once, after the first save has finished. The exit codes 3, 4 and 5 mark
        // which step failed and show up in the parent's message.
        if (!told && write(ready, "r", 1) != 1)
            _exit(5);
    }
}

TEST_F(RecordStoreTest, KillNineAtAnyMomentLeavesTheOldOrTheNewRecordWhole)
{
    constexpr int kills = 300;
    constexpr std::size_t frames = 8000; // 160 to 480 kB a record, so a write takes a while
    RecordStore store = openRecordStore(folder, testSceneKey);
    std::ostringstream messages;
    ASSERT_TRUE(saveRecord(store, numberedRecord(1, frames), messages));

    // The fixed seed repeats the same pauses in each run, though where a kill lands still depends
    // on the machine's timing.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> pauseUs(0, 4000);
    int torn = 0;
    int lastNumber = 1;
    int leftovers = 0;
    for (int k = 0; k < kills; ++k) {
        int readyPipe[2];
        ASSERT_EQ(pipe(readyPipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(readyPipe[0]);
            replaceRecordsForever(folder, frames, readyPipe[1]);
        }
        // Without this, a child that died before its first save would leave the parent waiting in
        // read for ever.
        close(readyPipe[1]);
        char ready = 0;
        // Blocks until the child has saved once, so the kill falls in a later round of its loop or
        // between two rounds.
        const bool started = read(readyPipe[0], &ready, 1) == 1;
        close(readyPipe[0]);
        usleep(useconds_t(pauseUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child must have reported a save and died by the signal. A writer that exited by
        // itself would make the kill meaningless.
        ASSERT_TRUE(started && WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);

        RecordStore reader = openRecordStore(folder, testSceneKey);
        std::ostringstream problems;
        const std::vector<KeptRun> read = loadRecord(reader, problems);
        // An unreadable or missing record counts as number 0, which is below lastNumber and so
        // fails the test for whole.
        const int number = read.empty() ? 0 : read.front().splitMs;
        // The number read from the file is enough to rebuild the full expected record. It may not
        // fall below the last one seen either, as that would mean a finished save was lost. The
        // order matters: number 0 stops at the first condition, before the formula would go
        // negative.
        const bool whole =
            number >= lastNumber &&
            sameRecord(read, numberedRecord(number, frames + std::size_t((number - 1) % 7)));
        if (!whole) {
            ++torn;
            ADD_FAILURE() << "after kill " << k << ": " << problems.str();
            break;
        }
        lastNumber = number;
        // A kill between making the temporary file and the rename leaves it behind, until the
        // next writer sweeps it away.
        const std::size_t entries = folderEntries(folder).size();
        // The record and at most one temporary file: leftovers must not pile up from kill to kill.
        EXPECT_LE(entries, 2u) << "after kill " << k;
        leftovers += int(entries) - 1;
    }
    EXPECT_EQ(torn, 0);
    // The count starts at 1 and grows by at least one per writer, so 300 kills must leave it at
    // 301 or more.
    EXPECT_GT(lastNumber, kills) << "every writer saved at least once before its kill";
    std::cout << "kill -9: " << kills << " kills, " << torn << " torn records, " << lastNumber - 1
              << " records written, " << leftovers
              << " kills left a temporary file for the next writer\n";
    // Puts the figures into the test's report as properties, besides the line printed above.
    RecordProperty("kills", kills);
    RecordProperty("torn", torn);
}

} // namespace
