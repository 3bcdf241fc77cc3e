// SPDX-License-Identifier: MIT
// Model construction, and the only writers of vertices, triangles, face normals and the
// per-vertex triangle lists.
#include "mesh/model.h"

#include <algorithm>

namespace {

// A vertex list starts with room for six triangles, what an inner vertex of a regular mesh
// needs: one allocation where growing from one entry takes four, and no more memory than one
// entry, as the allocator's smallest block holds six ints anyway.
constexpr std::size_t firstListCapacity = 6;

void addToList(std::vector<int>& list, int f)
{
    if (list.capacity() == 0)
        list.reserve(firstListCapacity);
    list.push_back(f);
}

} // namespace

Model::Model(const char* path)
{
    loadObj(path);
}

void Model::addVertex(Vec3 p)
{
    vertices.push_back(p);
    vertexFaces.emplace_back();
}

void Model::addTriangle(int a, int b, int c)
{
    faces.push_back(IndexTriple{{a, b, c}});
    faceNormals.push_back(triangleNormal(vertices[a], vertices[b], vertices[c]));
    const int f = int(faceNormals.size()) - 1;
    addToList(vertexFaces[a], f);
    addToList(vertexFaces[b], f);
    addToList(vertexFaces[c], f);
}

int fileNormalEntry(const Model& m, std::size_t f)
{
    if (m.fileNormalIndices.size() == m.faces.size())
        return f < m.faces.size() ? int(f) : -1;
    const std::vector<int>& owners = m.fileNormalTriangles;
    const auto at = std::lower_bound(owners.begin(), owners.end(), int(f));
    if (at == owners.end() || *at != int(f) ||
        std::size_t(at - owners.begin()) >= m.fileNormalIndices.size())
        return -1;
    return int(at - owners.begin());
}
