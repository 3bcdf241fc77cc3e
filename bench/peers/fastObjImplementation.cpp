// SPDX-License-Identifier: MIT
// The single-threaded peer reader compiled from its unchanged header with our compiler and flags.
#define FAST_OBJ_IMPLEMENTATION
#include <fast_obj.h>
