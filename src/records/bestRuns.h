// SPDX-License-Identifier: MIT
// The records of the program's run: the scene's five best runs as read at start-up and replaced
// by the finishes that place, the run given with --ghost, and how a finished run is kept.
#pragma once

#include "records/recordStore.h"
#include "records/run.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct BestRuns {
    // start-up: app/main.cpp opens them once (openBestRuns, loadFriendRun)
    bool saving = false; // a placing run is written to the store; off with --no-records
    RecordStore store;
    std::optional<KeptRun> friendRun; // the best run of the --ghost file, raced instead of ours

    // the scene's best complete runs, fastest first: start-up reads them, a finish that places
    // replaces them (keepRun)
    std::vector<KeptRun> runs;
};

extern BestRuns bestRuns;

// Reads the scene's runs from the records folder (as recordFolder gives it) and saves placing
// runs there; a bad file or folder is named on err.
void openBestRuns(BestRuns& best, const std::string& folder, std::uint64_t sceneKey,
                  std::ostream& err);

// Races the best run of the record file at path from now on; a file that is not a record of
// this scene is named on err ("skyvarn: PATH: REASON; raced without it") and changes nothing.
bool loadFriendRun(BestRuns& best, const std::string& path, std::uint64_t sceneKey,
                   std::ostream& err);

// The run a race is driven against: the --ghost run, else the scene's best; none without either.
const KeptRun* ghostRun(const BestRuns& best);

// Where a finished run went, and whether the records on disk say so too.
struct Placing {
    std::optional<std::size_t> place; // 0 for a new best; none when it placed nowhere
    bool saved = false;               // written to the store (never without saving)
};

// Puts a complete run among the best and saves them when it placed; a run no real run can be
// (see runProblem) places nowhere.
Placing keepRun(BestRuns& best, KeptRun run, std::ostream& err);
