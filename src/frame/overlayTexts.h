// SPDX-License-Identifier: MIT
// The overlay's texts of a frame, worked out once from the viewer, the race and the records
// before the overlay draws them.
#pragma once

#include "race/overlayText.h"

// What the overlay shows at clock reading nowMs.
OverlayTexts overlayTexts(int nowMs);
