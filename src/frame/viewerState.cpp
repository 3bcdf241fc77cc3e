// SPDX-License-Identifier: MIT
// The one viewer state of the run.
#include "frame/viewerState.h"

ViewerState viewer;
