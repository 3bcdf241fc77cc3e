// SPDX-License-Identifier: MIT
// The per-vertex triangle lists, counted and then filled in triangle order.
#include "mesh/vertexFaceLists.h"

#include "mesh/listMemory.h"
#include "mesh/model.h"

#include <cstring>

// Keeps every vertex's triangle indices in one flat array, with starts_ holding one offset per
// list plus a closing one equal to the entry count. A mesh either grows by hand through addList
// and then addTriangle, or is laid out in one pass by build, which discards what was there.
std::size_t VertexFaceLists::heldBytes() const
{
    return starts_.capacity() * sizeof(std::uint32_t) + entries_.capacity() * sizeof(int);
}

void VertexFaceLists::addList()
{
    if (starts_.empty())
        starts_.push_back(0);
    starts_.push_back(starts_.back());
}

void VertexFaceLists::addTriangle(int a, int b, int c, int f)
{
    for (const int vertex : {a, b, c}) {
        const std::size_t end = starts_[std::size_t(vertex) + 1];
        // Inserting at the list's end keeps the order of addition, and a vertex given as two
        // corners gets f twice. The vertex must already have its list.
        entries_.insert(entries_.begin() + std::ptrdiff_t(end), f);
        for (std::size_t v = std::size_t(vertex) + 1; v < starts_.size(); ++v)
            ++starts_[v];
    }
}

bool VertexFaceLists::build(const std::vector<IndexTriple>& faces, std::size_t vertexCount)
{
    clear();
    // Three entries per triangle then keep every offset within 32 bits, and f within int.
    if (faces.size() > maxTriangles)
        return false;
    reserveLarge(starts_, vertexCount + 1);
    starts_.assign(vertexCount + 1, 0);
    // Each list's length, then where it begins.
    for (const IndexTriple& t : faces)
        for (int k = 0; k < 3; ++k)
            ++starts_[std::size_t(t[k])];
    std::uint32_t total = 0;
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const std::uint32_t length = starts_[v];
        starts_[v] = total;
        total += length;
    }
    starts_[vertexCount] = total;
    reserveLarge(entries_, total);
    entries_.resize(total);
    // Filling moves each list's start to its end, which is where the next list starts.
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < 3; ++k)
            entries_[starts_[std::size_t(faces[f][k])]++] = int(f);
    // With lengths 2, 1, 3 the starts 0, 2, 3 have become 2, 3, 6 by now; shifting them up one
    // place and zeroing the first gives 0, 2, 3, 6.
    std::memmove(starts_.data() + 1, starts_.data(), vertexCount * sizeof(std::uint32_t));
    starts_[0] = 0;
    return true;
}

void VertexFaceLists::clear()
{
    // Swapping with a temporary gives the memory back, which vector's own clear would not.
    std::vector<std::uint32_t>().swap(starts_);
    std::vector<int>().swap(entries_);
}
