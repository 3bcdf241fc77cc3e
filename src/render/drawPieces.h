// SPDX-License-Identifier: MIT
// A model's draw cut into pieces, for display lists recorded a few pieces a frame: drawn one after
// another, the pieces make exactly the calls of Model::drawModel(), except that each range of
// triangles or lines has a glBegin and glEnd of its own.
#pragma once

#include "mesh/model.h"

#include <cstddef>
#include <vector>

enum class DrawPieceKind {
    opening,          // transform, material, texture, colour
    triangles,        // triangles [first, end)
    normalLinesBegin, // the normal lines' emission, colour and width
    normalLines,      // the normal lines of triangles [first, end)
    normalLinesEnd,   // emission back to none
    edgeLinesBegin,   // the edge lines' width, emission and colour
    edgeLines,        // the edge lines of triangles [first, end)
    closing,          // the transform popped
};

struct DrawPiece {
    DrawPieceKind kind;
    std::size_t first; // triangle range of the triangle and line pieces; 0 and 0 for the others
    std::size_t end;
};

// The pieces of the model's draw with its current switches, ranges of trianglesPerPiece.
std::vector<DrawPiece> drawPieces(const Model& model, std::size_t trianglesPerPiece);
void drawPiece(const Model& model, const DrawPiece& piece);
