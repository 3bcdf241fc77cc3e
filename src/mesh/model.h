// SPDX-License-Identifier: MIT
// One mesh read from an OBJ file with everything needed to draw it.
#pragma once

#include "mesh/vec3.h"
#include "mesh/vertexFaceLists.h"
#include "texture/textureMipChain.h"

#include <cstdint>
#include <vector>

struct IndexTriple {
    int corner[3] = {-1, -1, -1}; // 0-based indices for corners 0, 1, 2; -1 means absent

    int operator[](int k) const { return corner[k]; }
    int& operator[](int k) { return corner[k]; }
};

struct TexCoord {
    float u = 0; // already scaled by 1/32 from the file's texel units
    float v = 0;
};

// What a second draw of a model may change, handed to the draw as a value so that the model is
// never changed for it: where the model stands, how opaque its lit colour is and how its texture
// meets that colour. A model's own look is its fields (Model::ownLook).
struct ModelLook {
    Vec3 position;               // translation in the scene
    Vec3 rotation;               // degrees about X, then Y, then Z
    float alpha = 1;             // the diffuse material's alpha, which lit fragments take
    bool textureReplace = false; // GL_REPLACE instead of GL_MODULATE
};

// Crease angles closer together than this count as the same, so setting one changes nothing;
// within it of 0, a model is drawn with its face normals (flat).
constexpr float creaseToleranceDegrees = 0.0001f;

struct Model {
    Vec3 position;                       // translation in the scene
    float scale = 1;                     // uniform on all three axes
    Vec3 rotation;                       // degrees about X, then Y, then Z
    float creaseAngle = 0;               // degrees; within 0.0001 of 0 means per-face normals
    bool showNormals = false;            // draw the normal-visualisation lines
    bool weightedNormals = false;        // corner normals weighted by triangle area
    bool showEdges = false;              // draw the edge lines
    bool minifySmooth = false;           // GL_NEAREST_MIPMAP_NEAREST instead of GL_NEAREST
    bool magnifySmooth = false;          // GL_LINEAR instead of GL_NEAREST
    bool texturingOn = false;            // drawn textured
    bool textureReplace = false;         // GL_REPLACE instead of GL_MODULATE
    bool useFileNormals = false;         // triangles with "vn" normals drawn with those
    float normalLineLength = 0.5f;       // model units, so the lines scale with the model
    std::uint32_t textureName = 0;       // GL texture object; 0 until a context exists
    float color[3] = {0.5f, 0.5f, 0.5f}; // current colour set before the triangles, RGB
    float specular[4] = {0, 0, 0, 0};    // material colours, RGBA; alpha is never written
    float diffuse[4] = {0, 0, 0, 0};
    float emission[4] = {0, 0, 0, 0};
    float ambient[4] = {0, 0, 0, 0};
    std::uint8_t shininess = 0; // specular exponent 0..255

    std::vector<Vec3> vertices;      // "v" lines in file order
    VertexFaceLists vertexFaces;     // per vertex: triangles using it, in creation order
    std::vector<Vec3> fileNormals;   // "vn" lines as read; shade only with useFileNormals
    std::vector<TexCoord> texCoords; // "vt" lines, scaled
    std::vector<Vec3> faceNormals;   // one unit (or zero) normal per triangle
    std::vector<IndexTriple> faces;  // per triangle: vertex indices of its corners
    std::vector<IndexTriple> fileNormalIndices; // per triangle whose three corners have them
    std::vector<int> fileNormalTriangles;       // its triangle, per fileNormalIndices entry
    std::vector<IndexTriple> texCoordIndices;   // per triangle whose three corners have them
    std::vector<Vec3> cornerNormals[3];         // cornerNormals[k][f]: corner k of triangle f
    TextureMipChain texture;                    // the model's own copy

    Model() = default; // an empty model, for code that builds meshes by hand
    explicit Model(const char* path);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The methods live with the code they belong to, so that mesh needs neither folder above it:
    // loading and building here in mesh (obj/readObj.cpp, model.cpp), the corner normals in
    // normals/vertexNormals.cpp, drawing in render/drawModel.cpp. A program calling the last
    // three links the normals or render library.
    void loadObj(const char* path);              // obj/readObj.cpp
    void addVertex(Vec3 position);               // model.cpp
    void addTriangle(int a, int b, int c);       // model.cpp
    void clearMesh();                            // model.cpp: every list loading writes, freed
    void computeNormals();                       // normals/vertexNormals.cpp
    void setCreaseAngle(float angle);            // normals/vertexNormals.cpp
    void drawModel() const;                      // render/drawModel.cpp: drawModel(ownLook())
    void drawModel(const ModelLook& look) const; // render/drawModel.cpp

    ModelLook ownLook() const { return {position, rotation, diffuse[3], textureReplace}; }
};

// The fileNormalIndices entry of triangle f, or -1 when its corners lack normals; found in the
// ascending fileNormalTriangles, which a model whose every triangle has them may leave empty.
int fileNormalEntry(const Model& m, std::size_t f);
