// SPDX-License-Identifier: MIT
// The program's side of loading a model file: the loader's thread count from SKYVARN_THREADS,
// and the progress line on standard error.
#include "app/loadProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Time = std::chrono::steady_clock::time_point;

// What was written to a temporary file.
std::string contents(std::FILE* file)
{
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

ObjProgress progressAt(std::uint64_t read, std::uint64_t total, bool waiting = false)
{
    ObjProgress progress;
    progress.bytesRead = read;
    progress.totalBytes = total;
    progress.waiting = waiting;
    return progress;
}

} // namespace

TEST(LoaderThreads, APositiveWholeNumberOrEveryCore)
{
    struct Case {
        const char* value;
        int threads;
    };
    const Case cases[] = {{nullptr, 0}, {"3", 3},  {"1", 1}, {"0", 0},       {"-2", 0},
                          {"x", 0},     {"4x", 0}, {"", 0},  {"99999", 1024}};
    for (const Case& c : cases)
        EXPECT_EQ(loaderThreads(c.value), c.threads) << (c.value ? c.value : "unset");
}

TEST(ProgressLine, TextGivesPercentAndMegabytesRoundedDown)
{
    EXPECT_EQ(progressText("statue.obj", progressAt(48000000, 105000000)),
              "skyvarn: statue.obj: 45% (48 of 105 MB)");
    EXPECT_EQ(progressText("a/b.obj", progressAt(0, 500000)), "skyvarn: a/b.obj: 0% (0 of 0 MB)");
    EXPECT_EQ(progressText("b.obj", progressAt(999999, 1000000)),
              "skyvarn: b.obj: 99% (0 of 1 MB)");
    EXPECT_EQ(progressText("b.obj", progressAt(2000000, 2000000)),
              "skyvarn: b.obj: 100% (2 of 2 MB)");
    EXPECT_EQ(progressText("pipe.obj", progressAt(48500000, 0)), "skyvarn: pipe.obj: 48 MB read");
}

// On a terminal: nothing during the first half second, then one line rewritten in place, and
// cleared at the end. Elsewhere nothing but the word about a waiting pipe, on a line of its own.
TEST(ProgressLine, ShowsOnATerminalAfterHalfASecondAndIsClearedAtTheEnd)
{
    for (const bool terminal : {true, false}) {
        SCOPED_TRACE(terminal);
        std::FILE* const out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        Time now{};
        {
            ProgressLine line("m.obj", out, terminal, [&now] { return now; });
            now += std::chrono::milliseconds(499);
            line.update(progressAt(10000000, 100000000));
            EXPECT_EQ(contents(out), "");
            now += std::chrono::milliseconds(1);
            line.update(progressAt(20000000, 100000000));
            line.update(progressAt(20000001, 100000000)); // the same text is not written again
            line.update(progressAt(30000000, 100000000));
            line.update(progressAt(30000000, 0, true));
            line.update(progressAt(40000000, 100000000));
        }
        const std::string waiting = "skyvarn: m.obj: still waiting for data from the pipe\n";
        if (terminal)
            EXPECT_EQ(contents(out), "\rskyvarn: m.obj: 20% (20 of 100 MB)\033[K"
                                     "\rskyvarn: m.obj: 30% (30 of 100 MB)\033[K"
                                     "\r\033[K" +
                                         waiting +
                                         "\rskyvarn: m.obj: 40% (40 of 100 MB)\033[K"
                                         "\r\033[K");
        else
            EXPECT_EQ(contents(out), waiting);
        std::fclose(out);
    }
}
