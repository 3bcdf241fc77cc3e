// SPDX-License-Identifier: MIT
#include "app/loadProgress.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace {

// A load shorter than this shows no line.
constexpr std::chrono::milliseconds quietLoad{500};

constexpr std::uint64_t bytesPerMegabyte = 1000000;

} // namespace

std::string progressText(const std::string& path, const ObjProgress& progress)
{
    // Whole-number division drops the fraction: 48900000 bytes give "48".
    const std::string read = std::to_string(progress.bytesRead / bytesPerMegabyte);
    // A total of 0 means the length is unknown, and returning here also keeps the division below
    // from dividing by zero.
    if (progress.totalBytes == 0)
        return "skyvarn: " + path + ": " + read + " MB read";
    // Keeps the percentage at 100 or less if more bytes are read than the total announced.
    const std::uint64_t done = std::min(progress.bytesRead, progress.totalBytes);
    const auto percent = std::uint64_t(100.0 * double(done) / double(progress.totalBytes));
    return "skyvarn: " + path + ": " + std::to_string(percent) + "% (" + read + " of " +
           std::to_string(progress.totalBytes / bytesPerMegabyte) + " MB)";
}

std::string waitingText(const std::string& path)
{
    return "skyvarn: " + path + ": still waiting for data from the pipe";
}

// The members are initialized in their declared order, so clock_ must stay declared before start_,
// which calls it.
ProgressLine::ProgressLine(std::string path, std::FILE* out, bool isTerminal, Clock clock)
    : path_(std::move(path)), out_(out), isTerminal_(isTerminal), clock_(std::move(clock)),
      start_(clock_())
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::clear()
{
    // update sets shown_ only on a terminal, so no escape codes reach a redirected log from here.
    if (shown_.empty())
        return;
    std::fputs("\r\033[K", out_);
    std::fflush(out_);
    shown_.clear();
}

void ProgressLine::update(const ObjProgress& progress)
{
    // Comes before the terminal and time tests so that a log gets it too. The progress line is
    // erased first, as this text ends in a newline and stays.
    if (progress.waiting) {
        clear();
        std::fprintf(out_, "%s\n", waitingText(path_).c_str());
        std::fflush(out_);
        return;
    }
    if (!isTerminal_ || clock_() - start_ < quietLoad)
        return;
    std::string text = progressText(path_, progress);
    if (text == shown_)
        return;
    // Erasing after the text removes the tail of a longer earlier one.
    std::fprintf(out_, "\r%s\033[K", text.c_str());
    std::fflush(out_);
    shown_ = std::move(text);
}

ObjReport readModelFile(Model& model, const std::string& path)
{
    ProgressLine line(path, stderr, ::isatty(STDERR_FILENO) == 1);
    ObjReadOptions options;
    options.threads = loaderThreads(std::getenv("SKYVARN_THREADS"));
    // Holds line by reference, so the options must not be used after this function returns.
    options.progress = [&line](const ObjProgress& progress) { line.update(progress); };
    return readObj(model, path.c_str(), options);
}

int loaderThreads(const char* environmentValue)
{
    if (environmentValue == nullptr)
        return 0;
    char* end = nullptr;
    const long number = std::strtol(environmentValue, &end, 10);
    // Refuses text without digits, trailing characters such as "8x", and zero or negative numbers.
    if (end == environmentValue || *end != '\0' || number <= 0)
        return 0;
    // Limited while still a long, so the conversion to int cannot overflow.
    return int(std::min(number, 1024L));
}
