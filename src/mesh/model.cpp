// SPDX-License-Identifier: MIT
// Model construction, and meshes built by hand a vertex and a triangle at a time.
#include "mesh/model.h"

#include <algorithm>

// Builds a mesh and keeps its lists in step: addVertex gives the new vertex an empty face list,
// and addTriangle appends a face and its normal under one index, then enters that index for its
// corners. The corners are read unchecked, so their vertices must be added first.
Model::Model(const char* path)
{
    loadObj(path);
}

void Model::addVertex(Vec3 p)
{
    vertices.push_back(p);
    vertexFaces.addList();
}

void Model::addTriangle(int a, int b, int c)
{
    faces.push_back(IndexTriple{{a, b, c}});
    faceNormals.push_back(triangleNormal(vertices[a], vertices[b], vertices[c]));
    const int f = int(faceNormals.size()) - 1;
    vertexFaces.addTriangle(a, b, c, f);
}

void Model::clearMesh()
{
    // Swapping with an empty temporary releases the storage, which clear() would keep as capacity.
    std::vector<Vec3>().swap(vertices);
    vertexFaces.clear();
    std::vector<Vec3>().swap(fileNormals);
    std::vector<TexCoord>().swap(texCoords);
    std::vector<Vec3>().swap(faceNormals);
    std::vector<IndexTriple>().swap(faces);
    std::vector<IndexTriple>().swap(fileNormalIndices);
    std::vector<int>().swap(fileNormalTriangles);
    std::vector<IndexTriple>().swap(texCoordIndices);
}

int fileNormalEntry(const Model& m, std::size_t f)
{
    if (m.fileNormalIndices.size() == m.faces.size())
        return f < m.faces.size() ? int(f) : -1;
    const std::vector<int>& owners = m.fileNormalTriangles;
    // With owners 0, 2, 5, f = 2 gives entry 1, while f = 3 lands on 5 and gives -1.
    const auto at = std::lower_bound(owners.begin(), owners.end(), int(f));
    if (at == owners.end() || *at != int(f) ||
        std::size_t(at - owners.begin()) >= m.fileNormalIndices.size())
        return -1;
    return int(at - owners.begin());
}
