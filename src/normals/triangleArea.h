// SPDX-License-Identifier: MIT
// The area of a triangle, which weights its share of a corner normal; other folders and tests
// may call it.
#pragma once

#include "mesh/vec3.h"

// Half the length of (a - b) x (a - c), every step in single precision; 0 for a degenerate
// triangle.
float triangleArea(Vec3 a, Vec3 b, Vec3 c);
