// SPDX-License-Identifier: MIT
// Where the model view puts the user's model and its first eye: plain arithmetic on the model's
// bounding box, no GL.
#pragma once

#include "mesh/model.h"
#include "mesh/vec3.h"

// The perspective of both views, loaded once at start-up; its aspect is always 1.
constexpr double fieldOfViewDegrees = 65; // vertical
constexpr double nearPlane = 0.1;         // world units
constexpr double farPlane = 1000;

// The axis-aligned box around the corners of a model's triangles, in model units.
struct Bounds {
    bool empty = true; // no triangle with finite corners
    Vec3 lowest;       // smallest x, y and z
    Vec3 highest;      // largest x, y and z
};

// Every model is shown at one size in the world, so that the eye's steps, its limits, the
// perspective and the ground and sky of the scene fit every model alike, from a speck of 10^-3
// units to a city of 10^6.
constexpr float framedRadius = 60;      // world units: the bounding sphere's radius once placed
constexpr float groundClearance = 0.1f; // world units between the ground and the lowest point,
                                        // as the roads keep, so a flat model never fights it

// The model's placement in the world and the first view of it.
struct Framing {
    Vec3 position;   // the model's translation: box centred over the origin, resting on the ground
    float scale = 1; // uniform, model units to world units
    Vec3 centre;     // the box's centre in the world: the orbit's centre
    Vec3 eye;        // the first overview eye
};

// Corners of triangles whose three vertex indices are valid; non-finite vertices are passed over.
Bounds triangleBounds(const Model& model);

// Moves every vertex by the same amount, so that the box's middle is at the origin, and returns
// the box that leaves. Far off the origin a float's steps are coarse: subtracting a nearby middle
// is exact, where scaling first and translating back would lose the model's shape.
Bounds centreOnOrigin(Model& model);

// The bounding sphere (the box's circumsphere) fills about 60 % of the view's height, seen from
// the city's first direction (80 up, 150 back). A box whose projection would cover less than half
// the view, such as a rod pointing at the eye, is seen from nearer, but never so near that the
// sphere leaves the view. An empty box keeps the city's view of the origin.
Framing frameBounds(const Bounds& bounds);
