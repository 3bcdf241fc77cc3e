// SPDX-License-Identifier: MIT
// The OBJ reader's parts that tests and fuzz targets reach directly.
#pragma once

#include "mesh/model.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Splits text at the characters of `delimiters`. A run of delimiters separates two tokens once;
// a delimiter at the very start yields one empty first token; delimiters at the end yield none.
std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters);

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

// What loading one file met that a user should hear about. It only describes the file: the
// model's lists are the same whether anyone looks at it or not.
struct ObjReport {
    int openError = 0;                    // errno of a failed open, 0 when the file was opened
    bool isDirectory = false;             // the path names a directory, which reads as no lines
    UnreadKind unread = UnreadKind::none; // a device or socket, left unread
    long lineCount = 0;        // lines read; the empty rest after a final line feed is none
    long skippedTriangles = 0; // fan triangles left out for a vertex index out of range
    LineProblem cutLines;      // lines longer than the 1023 characters that count
    LineProblem faces[faceProblemCount]; // count: triangles left out for that reason
    LineProblem nonFiniteVertices;       // "v" lines with a nan or infinite coordinate
    std::uint64_t contentHash = 0;       // fingerprint of every byte read (contentHash.h)
};

// Reads OBJ text from an open stream into the model's lists, line by line to the end of the
// stream or the first read error; loadObj opens the file and hands it here.
void readObj(Model& model, std::istream& in);
void readObj(Model& model, std::istream& in, ObjReport& report);

// How a regular file is read: large files in parts on several threads, the rest from start to
// end. The result is the same either way; tests set these to reach both ways on small files.
struct ObjReadOptions {
    int threads = 0;                          // 0: SKYVARN_THREADS, else every usable core
    std::size_t chunkBytes = 0;               // size of a part, rounded up to 8; 0: chosen
    std::size_t parallelFromBytes = 8u << 20; // smaller files are read on one thread
};

// Model::loadObj with what it met: opens the file or pipe, prints the loader's message on
// standard output when it cannot, and reads it.
ObjReport loadObjReporting(Model& model, const char* path,
                           const ObjReadOptions& options = ObjReadOptions());
