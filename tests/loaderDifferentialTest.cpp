// SPDX-License-Identifier: MIT
// The loader that reads a file in parts on several threads against the reading from start to
// end: every list of the model, every report field and the fingerprint must come out the same,
// bit for bit, on every input and wherever the parts are cut.
#include "mesh/model.h"
#include "mesh/obj/parallelReader.h"
#include "mesh/obj/readObj.h"
#include "support/sameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

class TempFile {
public:
    explicit TempFile(const std::string& text)
    {
        static int fileCount = 0;
        path_ = ::testing::TempDir() + "loaderDifferential-" + std::to_string(::getpid()) + "-" +
                std::to_string(++fileCount) + ".obj";
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

// Loads the file once from start to end and once in parts of `chunkBytes` on `threads` threads
// (one thread runs every step of the reading in parts without starting any), and says where they
// differ.
std::string compareReadings(const char* path, std::size_t chunkBytes, int threads)
{
    ObjReadOptions sequential;
    sequential.threads = 1;
    const auto whole = std::make_unique<Model>();
    const ObjReport wholeReport = readObj(*whole, path, sequential);
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return "no file";
    const auto parts = std::make_unique<Model>();
    ObjReport partsReport;
    ObjReadOptions options;
    options.chunkBytes = chunkBytes;
    const bool read = readObjInParallel(*parts, descriptor, std::uint64_t(status.st_size), threads,
                                        options, partsReport);
    ::close(descriptor);
    if (!read)
        return "no reading in parts";
    return difference(*whole, wholeReport, *parts, partsReport);
}

std::string compareText(const std::string& text, std::size_t chunkBytes, int threads)
{
    const TempFile file(text);
    return compareReadings(file.path(), chunkBytes, threads);
}

// Small texts with the reader's quirks: number slots carried across lines and kinds, relative
// indices (written or made by an overflowing number), faces before their vertices, every corner
// form, NULs, cut lines, CR line ends, bad numbers, comments and points in faces.
const std::string quirks[] = {
    "",
    "\n",
    "v 1 2 3",
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
    "v 1 2 3\nvt 4\nv 7\nvn\nvt x 9\nv\nvn 5 x\nvp 1 2\nv1 2 3\nv 1 x 3\n",
    "vn 5 6 7\nvp 1 2\nv 1 x 3\nf 1 2 3\n",
    "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf -3 -2 -1\nf -4 1 2\nv 1 1 1\nf -1 -2 -3 -4\n",
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4//1\nf 1/1 2/2 3/3 4\nf 1//1 2//1 3//1\nf 1/-1/-1 2/-2/1 3/1/-1\n"
    "f 1/1/1/5 2/2/2/6/7 3/3/3/\nf 01/0x10/1 2/017/2 3/3/3\nf 1/word 2/2 3/3\n",
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3 4 # quad\nf 1.0 2.0 3.0\nf 1.5 2 3\nf 1 2 x 3\n",
    "v 1 2\0 3\nv 4 5 6\n\0v 7 8 9\nf 1 2 3\0 4\n"s,
    "v 1 2 3\r\nvn\t1\t2\t3\r\nvt 32 64\r\nf 1 1 1\r\n",
    "v 1e40 -1e40 0x1p3\nv nan 1 2\nv -inf inf 0\nv 1e-50 -0 0\nv 0.1 16777217 1e-45\n"
    "vt inf nan\nvn 1e40 1e40 1e40\nv 1 x\nf 1 2 3 4 5 6\n",
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3" + std::string(3000, ' ') + "4\nv 7 8 " +
        std::string(5000, '9') + "\nf 1 2 " + std::string(1017, ' ') + "3\n" +
        std::string(1100, '#') + "\nf 1 2 3",
    "v 1 2 3\nf 1 2 99999999999 -2147483648 3\nf 2147483647 1 1\nf 0 0 0\nf / // ///\n",
    // Texture indices too large for an int, which "%i" reads as counting back from the end.
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 1 1\nf 1/1 2/1 3/999999999930\nf 1/1 2/1 3/4294967295\n",
};

// A larger file with every face form and relative indices throughout, vertices interleaved with
// faces so that parts start in the middle of both.
std::string generatedMix(int rows)
{
    std::string text = "# generated\no mix\n";
    const char* const forms[] = {"%d", "%d/%d", "%d/%d/%d", "%d//%d"};
    for (int r = 0; r < rows; ++r) {
        text += "v " + std::to_string(r) + ".5 " + std::to_string(r % 7) + " -" +
                std::to_string(r * 3) + "e-2\n";
        if (r % 3 == 0)
            text += "vt " + std::to_string(r % 32) + " 16\n";
        if (r % 5 == 0)
            text += "vn 0 " + (r % 10 == 0 ? "x"s : "1") + " 0\n";
        if (r < 4)
            continue;
        char corner[64];
        std::string face = "f";
        const int cornerCount = 3 + r % 4;
        for (int c = 0; c < cornerCount; ++c) {
            const int form = (r + c) % 4;
            const int vertex = r % 2 == 0 ? r - c : -1 - c; // absolute and relative
            const int other = (r + c) % 2 == 0 ? 1 + c : -1;
            std::snprintf(corner, sizeof corner, forms[form], vertex, other, other);
            face += " " + std::string(corner);
        }
        if (r % 11 == 0)
            face += " # note";
        if (r % 13 == 0)
            face += std::string(1200, ' ') + "9";
        text += face + "\n";
    }
    return text;
}

} // namespace

TEST(LoaderDifferential, QuirksAgreeAtEveryCutOfSmallParts)
{
    // Every text shifted by 0 to 23 bytes of comment, in parts of 8 and 24 bytes: each part
    // boundary falls on every byte of every line.
    for (const std::string& text : quirks) {
        for (std::size_t chunk : {8, 24}) {
            for (std::size_t shift = 0; shift < 24; ++shift) {
                const std::string shifted =
                    shift == 0 ? text : "#" + std::string(shift - 1, 'c') + text;
                // Every fourth shift on three threads, the others on one.
                const std::string found = compareText(shifted, chunk, shift % 4 == 0 ? 3 : 1);
                if (!found.empty()) {
                    ADD_FAILURE() << found << " differ, part size " << chunk << ", shift " << shift
                                  << ", text:\n"
                                  << shifted.substr(0, 200);
                    break;
                }
            }
        }
    }
}

// Every regular file of the folders, but their notes.
std::vector<std::string> filesIn(std::initializer_list<const char*> folders)
{
    std::vector<std::string> paths;
    for (const char* folder : folders) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() != ".md" &&
                entry.path().extension() != ".png")
                paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Compares the readings of every file in parts of 8, 24, 4096 and 100000 bytes, on one to four
// threads in turn.
void compareInEveryPartSize(const std::vector<std::string>& paths)
{
    int threads = 0;
    for (const std::string& path : paths) {
        for (const std::size_t chunk : {8, 24, 4096, 100000}) {
            threads = threads % 4 + 1;
            EXPECT_EQ(compareReadings(path.c_str(), chunk, threads), "")
                << path << ", parts of " << chunk << " on " << threads;
        }
    }
}

// The regression corpus: the inputs the loader's fuzz target keeps, the quirk texts and the
// shipped scene.
TEST(LoaderDifferential, RegressionCorpusAgreesInEveryPartSize)
{
    std::vector<std::string> paths =
        filesIn({SKYVARN_SOURCE_DIR "/fuzz/corpus/loaderFuzz", SKYVARN_SOURCE_DIR "/assets"});
    std::vector<std::unique_ptr<TempFile>> texts;
    for (const std::string& text : quirks) {
        texts.push_back(std::make_unique<TempFile>(text));
        paths.push_back(texts.back()->path());
    }
    ASSERT_GT(paths.size(), std::size(quirks) + 7);
    compareInEveryPartSize(paths);
}

TEST(LoaderDifferential, SamplesAgreeInEveryPartSize)
{
    const std::vector<std::string> paths = filesIn({SKYVARN_SHARED_DIR "/obj-samples"});
    if (paths.empty())
        GTEST_SKIP() << "no sample files in " SKYVARN_SHARED_DIR "/obj-samples";
    compareInEveryPartSize(paths);
}

TEST(LoaderDifferential, GeneratedMixAgreesForManyPartSizesAndThreads)
{
    const std::string text = generatedMix(3000);
    for (const std::size_t chunk : {8, 40, 1000, 4096, 65536, 1 << 20})
        for (const int threads : {1, 2, 5, 16})
            EXPECT_EQ(compareText(text, chunk, threads), "") << chunk << " " << threads;
}

TEST(LoaderDifferential, LargeFilesGoInPartsByDefault)
{
    // A file above the default threshold, loaded with the default options, matches the reading
    // from start to end and gives the same fingerprint as the stream reading.
    const std::string text = generatedMix(60000);
    ASSERT_GT(text.size(), ObjReadOptions().parallelFromBytes);
    const TempFile file(text);
    ObjReadOptions sequential;
    sequential.threads = 1;
    ObjReadOptions parallel;
    parallel.threads = 4;
    const auto whole = std::make_unique<Model>();
    const auto parts = std::make_unique<Model>();
    const ObjReport wholeReport = readObj(*whole, file.path(), sequential);
    const ObjReport partsReport = readObj(*parts, file.path(), parallel);
    EXPECT_EQ(difference(*whole, wholeReport, *parts, partsReport), "");
    EXPECT_GT(parts->faces.size(), 100000u);
}

// A file rewritten after its parts were read once, while a part that needed the lengths before
// it (here for its relative indices) reads it again: the reading finds the change, and the file
// is read again from the start, just as one thread reads what it holds now.
TEST(LoaderDifferential, FileChangedWhileReadIsReadAgainAsOneThreadReadsIt)
{
    std::string before;
    for (int k = 0; k < 200; ++k)
        before += "v " + std::to_string(k) + " 1 2\nvt 1 " + std::to_string(k) + "\nvn 0 0 1\n";
    for (int k = 3; k <= 200; ++k)
        before += "f 1/1/1 " + std::to_string(k - 1) + "/2/1 " + std::to_string(k) + "/3/1\n";
    before += "f -1 -2 -3\n";
    std::string after = before; // as long, but with other counts of every kind
    for (std::size_t at = 0; (at = after.find("vt 1", at)) != std::string::npos;)
        after.replace(at, 4, "vn 1");
    after.replace(after.find("f 1/1/1 2/2/1 3/3/1"), 2, "v ");
    const TempFile file(before);
    ObjReadOptions options;
    options.threads = 2;
    options.parallelFromBytes = 0; // one part, as the file is small: read on this thread alone
    int calls = 0;
    options.progress = [&](const ObjProgress&) {
        if (calls++ == 0) // after the part was read once
            std::ofstream(file.path(), std::ios::binary) << after;
    };
    const auto changed = std::make_unique<Model>();
    const ObjReport changedReport = readObj(*changed, file.path(), options);
    ASSERT_GE(calls, 2); // the part, then the reading from the start

    ObjReadOptions oneThread;
    oneThread.threads = 1;
    const auto expected = std::make_unique<Model>();
    const ObjReport expectedReport = readObj(*expected, file.path(), oneThread);
    EXPECT_EQ(difference(*expected, expectedReport, *changed, changedReport), "");
    EXPECT_EQ(changed->vertices.size(), 201u);
    EXPECT_EQ(changed->texCoords.size(), 0u);
}

TEST(LoaderDifferential, ThreadCountComesFromTheOptionOrTheUsableCores)
{
    cpu_set_t usable;
    ASSERT_EQ(::sched_getaffinity(0, sizeof usable, &usable), 0);
    EXPECT_EQ(objReadThreads(ObjReadOptions()), CPU_COUNT(&usable));
    ObjReadOptions three;
    three.threads = 3;
    EXPECT_EQ(objReadThreads(three), 3);
}
