// SPDX-License-Identifier: MIT
// Face lines: polygon corners read into index triples and cut into triangle fans.
#pragma once

#include "mesh/model.h"
#include "mesh/obj/numbers.h"
#include "mesh/obj/objReport.h"
#include "mesh/obj/tokens.h"

#include <string_view>

// Vertex, texture-coordinate and normal index of one polygon corner, 0-based, -1 when absent.
struct Corner {
    int index[3] = {-1, -1, -1};
    bool fromEnd = false; // an index was counted back from a list's length, now or before
};

// Reads one corner reference ("12", "12/7", "12/7/9", "12//9", ...) into the corner, given the
// lengths of the vertex, texture-coordinate and normal lists at this line (relative indices
// count back from them). Only the parts the token has are written, so a shorter token keeps the
// later indices of the corner it overwrites; parts after the third are ignored.
// Reads "v", "v/t", "v/t/n", "v//n" ... part by part, with any number syntax "%i" takes.
void readCornerParts(std::string_view token, const int (&listLengths)[3], Corner& corner);

// Face-line tokens are cut at blanks and at '.': "1.5" names the corners 1 and 5.
struct IsFaceDelimiter {
    bool operator()(char c) const
    {
        // Corner text is mostly digits and '/', all above ' ', so one test settles those.
        if (c > ' ')
            return c == '.';
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }
};

// Reads the corner whose text starts at `at` and ends at the next face delimiter or `end`, and
// returns that end. The usual plain "12", "12/7", "12/7/9" and "12//9" are read in the same pass
// that finds the end; anything else goes to readCornerParts with the whole token, which writes
// what the fast reading would have.
inline const char* readNextCorner(const char* at, const char* end, const int (&listLengths)[3],
                                  Corner& corner)
{
    const IsFaceDelimiter isDelimiter;
    const char* p = at;
    for (int k = 0; k < 3; ++k) {
        if (k == 1 && p < end && *p == '/') { // no texture coordinate
            corner.index[1] = -1;
            ++p;
            continue;
        }
        int number = 0;
        const char* const digitsEnd = readPlainInteger(p, end, number);
        if (digitsEnd == p)
            break;
        p = digitsEnd;
        if (p == end || isDelimiter(*p)) {
            corner.index[k] = number - 1;
            return p;
        }
        if (*p != '/' || k == 2)
            break;
        corner.index[k] = number - 1;
        ++p;
    }
    while (p < end && !isDelimiter(*p))
        ++p;
    readCornerParts(std::string_view(at, std::size_t(p - at)), listLengths, corner);
    return p;
}

// Reads one corner token, which holds no face delimiter.
inline void readCorner(std::string_view token, const int (&listLengths)[3], Corner& corner)
{
    readNextCorner(token.data(), token.data() + token.size(), listLengths, corner);
}

// A polygon r1, r2, ..., rn becomes the fan (r1, r2, r3), (r1, r3, r4), ..., (r1, rn-1, rn). The
// references are the tokens after the keyword, cut as splitTokens cuts them at " \t.\r\n": the
// point separates too, so "1.5" names the corners 1 and 5. Each triangle whose three vertex
// indices lie below listLengths[0] goes to sink.addTriangle(a, b, c), the others are left out.
// Returns the number left out.
template <class Sink>
int readFaceLine(std::string_view line, const int (&listLengths)[3], Sink& sink)
{
    const IsFaceDelimiter isDelimiter;
    const char* p = line.data();
    const char* const end = p + line.size();
    const auto nextCorner = [&](Corner& corner) {
        while (p < end && isDelimiter(*p))
            ++p;
        if (p == end)
            return false;
        p = readNextCorner(p, end, listLengths, corner);
        return true;
    };
    while (p < end && !isDelimiter(*p)) // the keyword: a face line starts with "f"
        ++p;
    Corner first;
    Corner previous;
    Corner current;
    if (!nextCorner(first) || !nextCorner(previous))
        return 0;
    const unsigned vertexCount = unsigned(listLengths[0]);
    int leftOut = 0;
    while (nextCorner(current)) {
        // A negative index, -1 included, is far above any list length as unsigned.
        if (unsigned(first.index[0]) < vertexCount && unsigned(previous.index[0]) < vertexCount &&
            unsigned(current.index[0]) < vertexCount)
            sink.addTriangle(first, previous, current);
        else
            ++leftOut;
        previous = current;
    }
    return leftOut;
}

// Adds why the face line left triangles out, or holds a '.' inside a reference, to `problems`.
// Called after readFaceLine on the same line, only when it left something out or the line has a
// '.', so that the common line costs nothing more.
void describeFaceLine(std::string_view line, const int (&listLengths)[3], long lineNumber,
                      LineProblem (&problems)[faceProblemCount]);

// A triangle's texture-coordinate and normal triples are kept when all three corners have one.
inline bool hasPart(const Corner& a, const Corner& b, const Corner& c, int part)
{
    return a.index[part] != -1 && b.index[part] != -1 && c.index[part] != -1;
}

// Which triangle each normal triple belongs to is kept from the first triangle without one on:
// while every triangle has its triple, the n-th triple is the n-th triangle's and the list stays
// empty. Called for each triangle in turn, numbered `triangle`, with `triplesBefore` triples kept
// before it.
template <class IntList>
void keepNormalOwner(IntList& owners, std::size_t triplesBefore, std::size_t triangle,
                     bool hasTriple)
{
    const bool allBefore = triplesBefore == triangle;
    if (hasTriple && !allBefore)
        owners.push_back(int(triangle));
    else if (!hasTriple && allBefore)
        for (std::size_t t = 0; t < triangle; ++t)
            owners.push_back(int(t));
}

inline IndexTriple partTriple(const Corner& a, const Corner& b, const Corner& c, int part)
{
    return IndexTriple{{a.index[part], b.index[part], c.index[part]}};
}
