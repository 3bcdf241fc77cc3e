// SPDX-License-Identifier: MIT
// Where the records live and how a scene's record file is read and replaced. A replacement is
// whole or not at all: a temporary file in the same folder, synced, renamed over the record, and
// the folder synced. Every problem is named once on the given stream; the race runs on regardless.
#pragma once

#include "records/recordFile.h"

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

struct RecordStore {
    std::string folder;           // empty when no folder can be named
    std::uint64_t key = 0;        // the scene's key
    std::string path;             // the scene's record file in folder
    bool keepBadCopy = false;     // the file at path was bad: it moves to path + ".bad" first
    std::set<std::string> spoken; // the messages already written, each said once
};

// The records folder: "$XDG_STATE_HOME/skyvarn" when that variable is an absolute path, else
// "$HOME/.local/state/skyvarn"; empty when neither gives one. Either argument may be null.
std::string recordFolder(const char* xdgStateHome, const char* home);

// The store of the scene with this key in folder (as recordFolder gives it). Touches no file.
RecordStore openRecordStore(const std::string& folder, std::uint64_t key);

// The scene's runs, fastest first. No file is no runs; a file that cannot be read or is not a
// whole record of this scene is named on err and ignored.
std::vector<KeptRun> loadRecord(RecordStore& store, std::ostream& err);

// The runs in the record file at path, of the scene with this key, or why there are none: the
// file is checked as the scene's own record is, and a file that is no record is named the same.
DecodedRecord readRecordFile(const std::string& path, std::uint64_t key);

// Makes the folder if need be and replaces the scene's record with runs (1 to maxKeptRuns,
// fastest first). False, with a message, when it is not saved; whatever was there before is then
// left as it was. A bad file that cannot be kept aside as .bad is said so and replaced anyway.
bool saveRecord(RecordStore& store, const std::vector<KeptRun>& runs, std::ostream& err);
