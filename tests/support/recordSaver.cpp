// SPDX-License-Identifier: MIT
// Saves one record of a test scene into a folder with the program's own store, its messages on
// standard error: recordSaver FOLDER BEST_MS. Exit status 0 when saved, 1 when not.
#include "records/recordStore.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: recordSaver FOLDER BEST_MS\n";
        return 2;
    }
    constexpr std::uint64_t testSceneKey = 0x5eed5eed5eed5eedull;
    RecordStore store = openRecordStore(argv[1], testSceneKey);
    loadRecord(store, std::cerr);
    const int bestMs = std::atoi(argv[2]);
    const KeptRun run{
        bestMs, bestMs / 2, 0, {{{-40, 2, 30}, 180, bestMs / 2}, {{47, 2, -47}, 90, bestMs}}};
    return saveRecord(store, {run}, std::cerr) ? 0 : 1;
}
