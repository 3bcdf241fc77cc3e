// SPDX-License-Identifier: MIT
// The peer OBJ reader compiled from its header with the same compiler and flags as ours.
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
