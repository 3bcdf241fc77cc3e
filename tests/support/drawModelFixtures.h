// SPDX-License-Identifier: MIT
// Small hand-built models for the drawing tests: the traced probe program and the in-process
// GL tests draw the same ones.
#pragma once

#include "mesh/model.h"

// The triangle (0, 0, 0), (3, 0, 0), (0, 3, 0) facing +z.
inline void makeOneTriangle(Model& m)
{
    m.vertices = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    m.faces = {IndexTriple{{0, 1, 2}}};
    m.faceNormals = {{0, 0, 1}};
}

// Transform, a full material, a textured triangle and both line passes with face normals.
inline void makeFlatModel(Model& m)
{
    makeOneTriangle(m);
    m.position = {1, 2, 3};
    m.rotation = {10, 20, 30};
    m.scale = 0.5f;
    const float specular[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float diffuse[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    const float emission[4] = {0.9f, 0.75f, 0.25f, 0.5f};
    const float ambient[4] = {0.125f, 0.375f, 0.625f, 0.875f};
    for (int i = 0; i < 4; ++i) {
        m.specular[i] = specular[i];
        m.diffuse[i] = diffuse[i];
        m.emission[i] = emission[i];
        m.ambient[i] = ambient[i];
    }
    m.shininess = 64;
    m.color[0] = 0.25f;
    m.color[1] = 0.5f;
    m.color[2] = 0.75f;
    m.texCoords = {{0.5f, 0.25f}, {1, 2}};
    m.texCoordIndices = {IndexTriple{{1, 0, 1}}};
    m.texturingOn = true;
    m.textureReplace = true;
    m.minifySmooth = true;
    m.showNormals = true;
    m.showEdges = true;
}

// One triangle with three different corner normals, untextured, with normal lines.
inline void makeCornerModel(Model& m, float creaseAngle)
{
    makeOneTriangle(m);
    m.cornerNormals[0] = {{1, 0, 0}};
    m.cornerNormals[1] = {{0, 1, 0}};
    m.cornerNormals[2] = {{0, 0, -1}};
    m.creaseAngle = creaseAngle;
    m.showNormals = true;
}

// Lists shorter than the faces and indices outside their lists, all with exact capacity so
// that a read past any of them leaves the allocation.
inline void makeShortListsModel(Model& m)
{
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m.faces = {IndexTriple{{0, 1, 2}}, IndexTriple{{1, 3, 2}}, IndexTriple{{0, 99, 2}},
               IndexTriple{{2, 1, 0}}};
    m.faceNormals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}};
    m.texCoords = {{0, 0}, {1, 1}};
    m.texCoordIndices = {IndexTriple{{0, 5, -1}}, IndexTriple{{1, 1, 1}}};
    m.creaseAngle = 25;
    m.cornerNormals[0] = {{0, 0, 1}, {0, 0, 1}};
    m.cornerNormals[1] = {{0, 0, 1}, {0, 0, 1}};
    m.cornerNormals[2] = {{0, 0, 1}}; // triangle 1 lacks its third corner normal
    m.showNormals = true;
    m.showEdges = true;
}
