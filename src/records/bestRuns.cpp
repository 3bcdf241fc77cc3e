// SPDX-License-Identifier: MIT
// The program run's records: read once, replaced whole at each placing finish.
#include "records/bestRuns.h"

#include <utility>

BestRuns bestRuns;

void openBestRuns(BestRuns& best, const std::string& folder, std::uint64_t sceneKey,
                  std::ostream& err)
{
    best.saving = true;
    best.store = openRecordStore(folder, sceneKey);
    best.runs = loadRecord(best.store, err);
}

bool loadFriendRun(BestRuns& best, const std::string& path, std::uint64_t sceneKey,
                   std::ostream& err)
{
    DecodedRecord decoded = readRecordFile(path, sceneKey);
    if (decoded.runs.empty()) {
        err << "skyvarn: " << path << ": " << decoded.problem << "; raced without it\n"
            << std::flush;
        return false;
    }
    best.friendRun = std::move(decoded.runs.front());
    return true;
}

const KeptRun* ghostRun(const BestRuns& best)
{
    if (best.friendRun)
        return &*best.friendRun;
    return best.runs.empty() ? nullptr : &best.runs.front();
}

Placing keepRun(BestRuns& best, KeptRun run, std::ostream& err)
{
    Placing placing;
    if (!runProblem(run).empty())
        return placing;
    placing.place = placeRun(best.runs, std::move(run));
    // A placing is rare, so the frame that makes it may wait for the disk.
    if (placing.place && best.saving)
        placing.saved = saveRecord(best.store, best.runs, err);
    return placing;
}
