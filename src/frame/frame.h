// SPDX-License-Identifier: MIT
// The per-frame routine, installed as both the display and the idle callback.
#pragma once

// Work shorter than this many milliseconds is followed by a sleep as long as the work took.
constexpr float pacingThresholdMs = 15;

// The pacing decision: firstElapsedMs decides whether to sleep, secondElapsedMs (read just
// after) how long. The clock start of a frame is kept as a float, so after hours of running
// rounding can make the difference negative; such a reading, or one beyond the threshold,
// never becomes a sleep.
int pacingSleepMilliseconds(float firstElapsedMs, float secondElapsedMs);

void displayFrame();
