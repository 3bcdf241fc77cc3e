// Model construction, and the only writers of vertices, triangles, face normals and the
// per-vertex triangle lists.
#include "mesh/model.h"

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
    vertexFaces[a].push_back(f);
    vertexFaces[b].push_back(f);
    vertexFaces[c].push_back(f);
}
