// Feeds arbitrary bytes to the OBJ reader and checks that the lists it builds stay consistent:
// every triangle names loaded vertices and every adjacency entry names a triangle.
#include "mesh/model.h"
#include "mesh/objLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "loaderFuzz: %s\n", what);
    std::abort();
}

void checkLists(const Model& model)
{
    const std::size_t vertexCount = model.vertices.size();
    const std::size_t faceCount = model.faces.size();
    require(model.vertexFaces.size() == vertexCount, "one adjacency list per vertex");
    require(model.faceNormals.size() == faceCount, "one face normal per triangle");
    require(model.texCoordIndices.size() <= faceCount, "texture triples only for triangles");
    require(model.fileNormalIndices.size() <= faceCount, "normal triples only for triangles");
    std::size_t listed = 0;
    for (std::size_t v = 0; v < vertexCount; ++v)
        for (const int f : model.vertexFaces[v]) {
            require(f >= 0 && std::size_t(f) < faceCount, "adjacency names a triangle");
            const IndexTriple& corners = model.faces[std::size_t(f)];
            require(corners[0] == int(v) || corners[1] == int(v) || corners[2] == int(v),
                    "adjacency names a triangle at that vertex");
            ++listed;
        }
    require(listed == 3 * faceCount, "three adjacency entries per triangle");
    for (const IndexTriple& corners : model.faces)
        for (int k = 0; k < 3; ++k)
            require(corners[k] >= 0 && std::size_t(corners[k]) < vertexCount,
                    "triangle corners are loaded vertices");
    for (const IndexTriple& t : model.texCoordIndices)
        require(t[0] >= 0 && t[1] >= 0 && t[2] >= 0, "texture triples have all three indices");
    for (const IndexTriple& t : model.fileNormalIndices)
        require(t[0] >= 0 && t[1] >= 0 && t[2] >= 0, "normal triples have all three indices");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Model model;
    readObj(model, in);
    checkLists(model);
    return 0;
}
