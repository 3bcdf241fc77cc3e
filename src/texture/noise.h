// SPDX-License-Identifier: MIT
// Improved gradient noise over a doubled reference permutation.
#pragma once

// Roughly within -1..1; exactly 0 wherever all three coordinates are whole numbers.
double improvedNoise(double x, double y, double z);
