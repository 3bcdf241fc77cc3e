// SPDX-License-Identifier: MIT
// One OBJ line read into whatever collects the lists: the model itself when the file is read
// from start to end, or one part of it when parts of a large file are read side by side.
#pragma once

#include "mesh/obj/faces.h"
#include "mesh/obj/lineReader.h"
#include "mesh/obj/numbers.h"
#include "mesh/obj/objReport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>

constexpr float texelsToUnits = 0.03125f; // texture coordinates are written in 32-texel units

// The entries a long list gets room for before `bytes` bytes of lines are read: as many as they
// could hold at about the shortest lines real files have ("v 0.1 0.2 0.3", "f 1/1/1 2/2/2
// 3/3/3"), so that the lists seldom move while they grow. Room never written is never mapped
// into memory.
inline std::size_t roomForText(std::uint64_t bytes)
{
    constexpr std::uint64_t bytesPerEntry = 24;
    return std::size_t(
        std::min<std::uint64_t>(bytes / bytesPerEntry, std::numeric_limits<int>::max()));
}

// reserve(list) for each list in turn; where the system will not give that much, the lists that
// got none grow as they fill.
template <class Reserve, class... Lists> void reserveRoom(const Reserve& reserve, Lists&... lists)
{
    try {
        (reserve(lists), ...);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// The three number slots that "v", "vt" and "vn" lines share: a number that cannot be read
// leaves its slot as the last line of any of these kinds set it.
struct NumberSlots {
    float value[3] = {0, 0, 0};
    unsigned unknown = 0; // bit k: slot k is not yet set by any line of this part of the file
};

// The collector of the lists (the sink) offers:
//   int listLength(int list)                     vertices, texture coordinates, normals so far
//   void addVertex(Vec3, long line, unsigned fromBefore)
//   void addTexCoord(TexCoord, long line, unsigned fromBefore)
//   void addFileNormal(Vec3, long line, unsigned fromBefore)
//   void addTriangle(const Corner&, const Corner&, const Corner&)
//   void faceLineProblems(line, lengths, long line, LineProblem (&)[faceProblemCount])
//                                                why a face line lost triangles or has a '.'
// where fromBefore has bit k set when slot k was not read on the line and holds the value of a
// line before this part of the file, which its collector puts in later.
template <class Sink>
void readLine(Sink& sink, std::string_view line, long lineNumber, NumberSlots& slots,
              ObjReport& report)
{
    if (line.empty())
        return;
    if (line[0] == 'f') {
        const int lengths[3] = {sink.listLength(0), sink.listLength(1), sink.listLength(2)};
        const int leftOut = readFaceLine(line, lengths, sink);
        report.skippedTriangles += leftOut;
        if (leftOut > 0 || std::memchr(line.data(), '.', line.size()) != nullptr)
            sink.faceLineProblems(line, lengths, lineNumber, report.faces);
        return;
    }
    if (line[0] != 'v')
        return;
    float* s = slots.value;
    const char kind = line.size() > 1 ? line[1] : '\0';
    const int count = kind == 't' ? 2 : 3;
    const int read = scanFloats(line.substr(kind == 'n' || kind == 't' ? 2 : 1), count, s);
    const unsigned readMask = (1u << read) - 1;
    const unsigned fromBefore = slots.unknown & ((1u << count) - 1) & ~readMask;
    slots.unknown &= ~readMask;
    if (kind == 'n') {
        sink.addFileNormal(Vec3{s[0], s[1], s[2]}, lineNumber, fromBefore);
    } else if (kind == 't') {
        sink.addTexCoord(TexCoord{s[0] * texelsToUnits, s[1] * texelsToUnits}, lineNumber,
                         fromBefore);
    } else {
        sink.addVertex(Vec3{s[0], s[1], s[2]}, lineNumber, fromBefore);
        const bool finite = std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2]);
        if (!finite && fromBefore == 0) // otherwise judged once the slots are put in
            report.nonFiniteVertices.add(lineNumber, 1);
    }
}

// Reads every line of the reader; line numbers count on from firstLine - 1.
template <class Sink>
void readLines(Sink& sink, LineReader& reader, long firstLine, NumberSlots& slots,
               ObjReport& report)
{
    std::string_view line;
    long cutSeen = 0;
    while (reader.next(line)) {
        const long number = firstLine - 1 + reader.lineCount();
        if (reader.cutLineCount() != cutSeen) {
            cutSeen = reader.cutLineCount();
            report.cutLines.add(number, 1);
        }
        readLine(sink, line, number, slots, report);
    }
}
