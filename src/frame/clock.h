// SPDX-License-Identifier: MIT
// The millisecond wall clock shared by the frame pacing and the race stopwatch.
#pragma once

// Milliseconds since program start; keeps counting while the program sleeps.
int elapsedMilliseconds();

void sleepMilliseconds(int milliseconds);
