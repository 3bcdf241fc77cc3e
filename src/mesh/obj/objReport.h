// SPDX-License-Identifier: MIT
// What loading one OBJ file met that a user should hear about: the report the loader hands back
// beside the model, and the kinds of trouble it counts.
#pragma once

#include <cstddef>
#include <cstdint>

// Lines are handled as if read into a 1024-character buffer: at most 1023 characters of a line
// count, and a NUL ends the text early, as it ends a C string.
constexpr std::size_t maxLineLength = 1023;

// A file kind that is never read as a scene file: reading a device or a socket could block or
// never end.
enum class UnreadKind { none, characterDevice, blockDevice, socket };

// One kind of trouble the lines of a file met: how many lines had it, the first of them (1 is
// the file's first line, 0 while there is none), and what it cost.
struct LineProblem {
    long lineCount = 0;
    long firstLine = 0;
    long count = 0; // triangles left out, vertices or lines cut, as the problem counts

    void add(long line, long counted) { add(LineProblem{1, line, counted}); }
    void add(const LineProblem& other)
    {
        if (other.lineCount == 0)
            return;
        if (lineCount == 0 || other.firstLine < firstLine)
            firstLine = other.firstLine;
        lineCount += other.lineCount;
        count += other.count;
    }
};

// Why fan triangles of face lines were left out, by the reference that named no vertex.
enum FaceProblem {
    faceComment,    // a '#' comment after the corners, read as more corners
    facePoint,      // a '.' inside a reference, which splits it; counted even when nothing is
                    // left out, as the split references name other corners
    faceBeyondList, // an index past the vertices defined before the line (or before the first)
    faceNotANumber, // a vertex reference that is 0, empty or no number
    faceProblemCount
};

// What loading one file met. It only describes the file: the model's lists are the same whether
// anyone looks at it or not.
struct ObjReport {
    int openError = 0;                    // errno of a failed open, 0 when the file was opened
    bool isDirectory = false;             // the path names a directory, which reads as no lines
    UnreadKind unread = UnreadKind::none; // a device or socket, left unread
    long lineCount = 0;        // lines read; the empty rest after a final line feed is none
    long skippedTriangles = 0; // fan triangles left out for a vertex index out of range
    LineProblem cutLines;      // lines longer than the maxLineLength characters that count
    LineProblem faces[faceProblemCount]; // count: triangles left out for that reason
    LineProblem nonFiniteVertices;       // "v" lines with a nan or infinite coordinate
    std::uint64_t contentHash = 0;       // fingerprint of every byte read (contentHash.h)
};
