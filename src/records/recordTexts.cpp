// SPDX-License-Identifier: MIT
// Texts of the records, made with the C library's formatting; dates are always UTC.
#include "records/recordTexts.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The date in UTC as strftime's format writes it.
std::string utcText(std::int64_t date, const char* format)
{
    const std::time_t t = std::time_t(date);
    std::tm day;
    char text[48];
    // Three ways to fail: time_t is too narrow for the date, so the round trip differs; the year
    // does not fit an int, so gmtime_r gives null; or the text does not fit the buffer, so
    // strftime gives 0 and the buffer must not be read.
    if (std::int64_t(t) != date || gmtime_r(&t, &day) == nullptr ||
        std::strftime(text, sizeof text, format, &day) == 0)
        return "unknown date";
    return text;
}

} // namespace

std::string secondsText(long long ms)
{
    char text[32];
    // The sign is written apart because integer division drops it below one second: -420 / 1000 is
    // 0, yet the text must be "-0.420".
    std::snprintf(text, sizeof text, "%s%lld.%03lld", ms < 0 ? "-" : "", std::llabs(ms) / 1000,
                  std::llabs(ms) % 1000);
    return text;
}

std::string gapText(long long gapMs)
{
    // Only the magnitude goes to secondsText, so a minus is not written twice; 0 takes the plus.
    return (gapMs < 0 ? "-" : "+") + secondsText(std::llabs(gapMs));
}

std::string dayText(std::int64_t date)
{
    return utcText(date, "%Y-%m-%d");
}

std::string dayAndTimeText(std::int64_t date)
{
    return utcText(date, "%Y-%m-%d %H:%M UTC");
}

std::vector<std::string> tableLines(const std::vector<KeptRun>& runs,
                                    std::optional<std::size_t> marked)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        char line[80];
        // An empty marked equals no index, so then no line gets the ">". The width 7 keeps the
        // columns straight up to 999.999 s.
        std::snprintf(line, sizeof line, "%s%zu. %7s  %s", marked == i ? "> " : "  ", i + 1,
                      secondsText(runs[i].timeMs).c_str(), dayText(runs[i].finishedAt).c_str());
        lines.push_back(line);
    }
    return lines;
}

std::string recordsListing(const std::vector<KeptRun>& runs)
{
    if (runs.empty())
        return "No runs kept for this scene yet.\n";
    std::string listing = "Best runs of this scene:\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%zu. %8s s  split %8s s  %s\n", i + 1,
                      secondsText(runs[i].timeMs).c_str(), secondsText(runs[i].splitMs).c_str(),
                      dayAndTimeText(runs[i].finishedAt).c_str());
        listing += line;
    }
    return listing;
}
