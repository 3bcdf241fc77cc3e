// Geometry helpers of the normal generation that other folders and tests may call.
#pragma once

#include "mesh/vec3.h"

// Half the length of (a - b) x (a - c), every step in single precision; 0 for a degenerate
// triangle.
float triangleArea(Vec3 a, Vec3 b, Vec3 c);
