// SPDX-License-Identifier: MIT
// The triangles around each vertex: one list per vertex, holding the index of every triangle that
// has the vertex as a corner, in the order the triangles were added, once for each corner at which
// the vertex stands. All lists share one array, so a million-vertex mesh costs two allocations
// rather than a million.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IndexTriple;

class VertexFaceLists {
public:
    // One vertex's triangles, valid until the lists change.
    class List {
    public:
        List(const int* begin, const int* end) : begin_(begin), end_(end) {}
        const int* begin() const { return begin_; }
        const int* end() const { return end_; }
        std::size_t size() const { return std::size_t(end_ - begin_); }
        bool empty() const { return begin_ == end_; }
        int operator[](std::size_t k) const { return begin_[k]; }

    private:
        const int* begin_;
        const int* end_;
    };

    // The most triangles the lists can hold: every list starts at a 32-bit offset.
    static constexpr std::size_t maxTriangles = std::size_t(UINT32_MAX) / 3;

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    List operator[](std::size_t vertex) const
    {
        const int* const at = entries_.data();
        return {at + starts_[vertex], at + starts_[vertex + 1]};
    }
    std::size_t entryCount() const { return entries_.size(); }
    // Bytes reserved for the lists, for memory accounting.
    std::size_t heldBytes() const;

    // Appends an empty list, for a new vertex.
    void addList();
    // Appends triangle f to the lists of a, b and c, in that order. The lists after a corner's
    // move along, so this suits meshes built a triangle at a time by hand; a loaded mesh gets all
    // its lists at once from build.
    void addTriangle(int a, int b, int c, int f);
    // Replaces the lists with those of `vertexCount` vertices under `faces`, whose vertex indices
    // all lie below vertexCount. False, with the lists empty, when there are more than
    // maxTriangles.
    bool build(const std::vector<IndexTriple>& faces, std::size_t vertexCount);
    void clear();

    friend bool operator==(const VertexFaceLists& a, const VertexFaceLists& b)
    {
        if (a.size() != b.size())
            return false;
        return a.size() == 0 || (a.starts_ == b.starts_ && a.entries_ == b.entries_);
    }
    friend bool operator!=(const VertexFaceLists& a, const VertexFaceLists& b) { return !(a == b); }

private:
    std::vector<std::uint32_t> starts_; // list v is entries_[starts_[v] .. starts_[v + 1])
    std::vector<int> entries_;
};
