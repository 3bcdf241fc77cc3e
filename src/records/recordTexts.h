// SPDX-License-Identifier: MIT
// The records' texts: gaps, dates, the table of the best runs on screen and on the terminal.
#pragma once

#include "records/run.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Milliseconds as seconds with three decimals: "12.345".
std::string secondsText(long long ms);

// A gap in seconds with three decimals and its sign: "-0.420" ahead, "+0.170" behind; a tie is
// not ahead and reads "+0.000".
std::string gapText(long long gapMs);

// The UTC day of a date in seconds since 1970: "2026-12-31"; and with the time of day,
// "2026-12-31 19:47 UTC". A date no calendar can show reads "unknown date".
std::string dayText(std::int64_t date);
std::string dayAndTimeText(std::int64_t date);

// The table of the overlay's finish display, best run first: "  1.  12.345  2026-12-31", and the
// run just driven, if it is one of them, marked "> 1. ...". All as wide, and short enough for the
// smallest window.
std::vector<std::string> tableLines(const std::vector<KeptRun>& runs,
                                    std::optional<std::size_t> marked);

// What --records prints: a heading and a line per run with its split and its date, or a line
// saying there are none.
std::string recordsListing(const std::vector<KeptRun>& runs);
