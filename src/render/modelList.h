// SPDX-License-Identifier: MIT
// A model drawn from GL display lists: the calls of its immediate-mode draw, recorded and then
// replayed each frame, and recorded again whenever the model's look changes. Recording costs
// several times what sending the same calls costs, so a new look is recorded a share of the
// model per frame: until it is whole, the pieces not yet recorded are drawn call by call, and
// every frame shows the new look.
#pragma once

#include "mesh/model.h"
#include "render/drawPieces.h"

#include <cstddef>
#include <vector>

struct ModelList {
    // settings: fixed for the program; tests make them small to reach every piece boundary
    std::size_t trianglesPerPiece = 1 << 15; // the triangles (or their lines) of one list
    std::size_t trianglesPerFrame = 1 << 16; // how many of them one frame records at most

    // state: updateModelList writes, callModelList reads
    std::vector<unsigned char> look; // lookBytes of the model the pieces belong to
    std::vector<DrawPiece> pieces;   // the draw of that look
    std::vector<unsigned> listNames; // per piece: its display list, 0 while it has none
    std::vector<bool> recorded;      // per piece: the list holds that look's piece
    std::size_t recordedCount = 0;   // pieces recorded so far
    int lookCount = 0;               // looks recorded so far, for tests and benchmarks
};

// Every value the model's draw reads besides its mesh, as bytes: placement, switches, crease
// angle and weighting (which decide the corner normals), material and texture.
std::vector<unsigned char> lookBytes(const Model& model);

// Starts a new recording when the model's look is not the one the list holds, then records pieces
// in order, up to trianglesPerFrame triangles' worth; draws nothing. Needs a current GL context.
void updateModelList(ModelList& list, const Model& model);
// Draws the model: recorded pieces from their lists, the others call by call. The picture is
// model.drawModel()'s with the look the list holds.
void callModelList(const ModelList& list, const Model& model);
// Every piece of the look is recorded.
bool modelListComplete(const ModelList& list);
