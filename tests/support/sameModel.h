// SPDX-License-Identifier: MIT
// Whether two loads gave the same model and report, bit for bit: for the differential test of
// the loader and its fuzz target; and the per-vertex lists as plain lists, for tables.
#pragma once

#include "mesh/model.h"
#include "mesh/obj/objReport.h"

#include <cstring>
#include <string>
#include <vector>

template <class T> bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Every vertex's triangle list, to compare with a table.
inline std::vector<std::vector<int>> listsOf(const VertexFaceLists& lists)
{
    std::vector<std::vector<int>> out;
    for (std::size_t v = 0; v < lists.size(); ++v)
        out.emplace_back(lists[v].begin(), lists[v].end());
    return out;
}

inline bool sameProblem(const LineProblem& a, const LineProblem& b)
{
    return a.lineCount == b.lineCount && a.firstLine == b.firstLine && a.count == b.count;
}

// The first list or report field in which the two differ, or "" when there is none.
inline std::string difference(const Model& a, const ObjReport& ra, const Model& b,
                              const ObjReport& rb)
{
    if (!sameBytes(a.vertices, b.vertices))
        return "vertices";
    if (!sameBytes(a.texCoords, b.texCoords))
        return "texture coordinates";
    if (!sameBytes(a.fileNormals, b.fileNormals))
        return "file normals";
    if (!sameBytes(a.faces, b.faces))
        return "faces";
    if (!sameBytes(a.faceNormals, b.faceNormals))
        return "face normals";
    if (!sameBytes(a.texCoordIndices, b.texCoordIndices))
        return "texture-coordinate triples";
    if (!sameBytes(a.fileNormalIndices, b.fileNormalIndices))
        return "normal triples";
    if (!sameBytes(a.fileNormalTriangles, b.fileNormalTriangles))
        return "triangles of the normal triples";
    if (a.vertexFaces != b.vertexFaces)
        return "per-vertex triangle lists";
    if (ra.lineCount != rb.lineCount || ra.skippedTriangles != rb.skippedTriangles)
        return "line or left-out count";
    if (!sameProblem(ra.cutLines, rb.cutLines))
        return "cut lines";
    if (!sameProblem(ra.nonFiniteVertices, rb.nonFiniteVertices))
        return "non-finite vertices";
    for (int p = 0; p < faceProblemCount; ++p)
        if (!sameProblem(ra.faces[p], rb.faces[p]))
            return "face problem " + std::to_string(p);
    if (ra.contentHash != rb.contentHash)
        return "content hash";
    if (ra.openError != rb.openError || ra.isDirectory != rb.isDirectory || ra.unread != rb.unread)
        return "open result";
    return "";
}
