// SPDX-License-Identifier: MIT
// The rules of a kept run as arithmetic on its numbers.
#include "records/run.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

std::string seconds(long long ms)
{
    const long long magnitude = ms < 0 ? -ms : ms;
    // Adding 1000 keeps the leading zeros of the fraction: 12045 ms gives 1045, whose first digit
    // is cut off, so the text is "12.045".
    const std::string fraction = std::to_string(1000 + magnitude % 1000);
    return (ms < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction.substr(1);
}

bool finite(const Pose& p)
{
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) &&
           std::isfinite(p.position.z) && std::isfinite(p.heading);
}

} // namespace

std::string runProblem(const KeptRun& run)
{
    if (run.poses.empty())
        return "holds no frames";
    if (run.poses.size() > maxRunFrames)
        return "holds " + std::to_string(run.poses.size()) + " frames, more than the " +
               std::to_string(maxRunFrames) + " a run may hold";
    if (run.timeMs < 0 || run.splitMs < 0 || run.splitMs > run.timeMs)
        return "impossible times: split " + seconds(run.splitMs) + " s, finish " +
               seconds(run.timeMs) + " s";
    // timeMs is known not to be negative here, so the cast keeps its value. Five frames in 5 ms
    // pass, five in 4 ms do not.
    if (std::uint64_t(run.timeMs) < run.poses.size())
        return "impossible times: " + std::to_string(run.poses.size()) + " frames in " +
               seconds(run.timeMs) + " s, less than a millisecond each";
    // Starting from 0 also refuses a negative time in the first frame; equal neighbouring times
    // pass.
    int before = 0;
    for (const Pose& p : run.poses) {
        if (!finite(p))
            return "a pose that is not a finite number";
        if (p.raceMs < before || p.raceMs > run.timeMs)
            return "frame times out of order";
        before = p.raceMs;
    }
    // back() relies on the check for empty poses above.
    if (run.poses.back().raceMs != run.timeMs)
        return "the last frame is not at the finish time";
    return "";
}

std::optional<std::size_t> placeRun(std::vector<KeptRun>& runs, KeptRun run)
{
    std::size_t place = 0;
    // With <= a tie goes behind the older run: 12000 put into 10000, 12000, 13000 lands at index
    // 2.
    while (place < runs.size() && runs[place].timeMs <= run.timeMs)
        ++place;
    if (place >= maxKeptRuns)
        return std::nullopt;
    runs.insert(runs.begin() + std::ptrdiff_t(place), std::move(run));
    // The insertion can make six runs. The one cut off is the slowest old run, never the new one,
    // whose place is below maxKeptRuns.
    if (runs.size() > maxKeptRuns)
        runs.resize(maxKeptRuns);
    return place;
}
