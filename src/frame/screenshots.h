// SPDX-License-Identifier: MIT
// Screenshots of the frame just drawn: F12's into the pictures folder, named on the overlay for a
// moment; --screenshot's into its file, after which the program ends.
#pragma once

#include "frame/viewerState.h"

#include <iosfwd>
#include <string>

// How long "Saved NAME", or why nothing was saved, stays under the status lines.
constexpr int shotNoticeMs = 2000;

// Whether the frame being drawn is to be saved: F12 was pressed since the last frame, or
// --screenshot waits for its frame.
bool shotAsked(const ViewerState& v);

// Saves the picture just drawn, before the swap, as asked. F12's shot is named in a timed notice
// from clock reading nowMs on, and a failure also on err. --screenshot's ends the program: with
// status 0 when the file is written, otherwise with 1 after naming the failure on err.
void saveShot(ViewerState& v, int nowMs, std::ostream& err);
