// SPDX-License-Identifier: MIT
// A model drawn from a GL display list: the same calls as its immediate-mode draw, recorded once
// and replayed each frame, and recorded again whenever the model's look changes.
#pragma once

#include "mesh/model.h"

#include <vector>

struct ModelList {
    unsigned listName = 0;           // GL display list; 0 until the first compile
    std::vector<unsigned char> look; // the look it holds: modelLook of the model compiled
    int compileCount = 0;            // compiles so far, for tests and benchmarks
};

// Every value the model's draw reads besides its mesh, as bytes: placement, switches, crease
// angle and weighting (which decide the corner normals), material and texture.
std::vector<unsigned char> modelLook(const Model& model);

// Records the model's draw into the list when the list holds no look or another one; draws
// nothing. Needs a current GL context.
void updateModelList(ModelList& list, const Model& model);
// Replays the list: the picture of model.drawModel() with the look it was recorded with.
void callModelList(const ModelList& list);
