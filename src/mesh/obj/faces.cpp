// SPDX-License-Identifier: MIT
// The slow paths of face lines: corner parts in any number syntax, and why a line lost triangles.
#include "mesh/obj/faces.h"

#include "mesh/obj/numbers.h"

#include <algorithm>
#include <vector>

namespace {

// Turns a file index into a list index: 1 is the first element, -1 the last one read so far.
// 0, a relative index before the first element, or no number at all give -1. A relative index,
// which "%i" also makes of a number too large for an int, sets fromEnd.
int listIndex(std::string_view part, int listLength, bool& fromEnd)
{
    int number = 0;
    if (part.empty() || !scanInteger(part, number) || number == 0)
        return -1;
    if (number > 0)
        return number - 1;
    fromEnd = true;
    const long long index = static_cast<long long>(listLength) + number;
    return index < 0 ? -1 : int(index);
}

} // namespace

void readCornerParts(std::string_view token, const int (&listLengths)[3], Corner& corner)
{
    const char* at = token.data();
    const char* const end = at + token.size();
    for (int k = 0; k < 3; ++k) {
        const char* slash = std::find(at, end, '/');
        corner.index[k] = listIndex(std::string_view(at, std::size_t(slash - at)), listLengths[k],
                                    corner.fromEnd);
        if (slash == end)
            return;
        at = slash + 1;
    }
}

void describeFaceLine(std::string_view line, const int (&listLengths)[3], long lineNumber,
                      LineProblem (&problems)[faceProblemCount])
{
    const std::size_t commentAt = std::min(line.find('#'), line.size());
    struct Reference {
        Corner corner;
        std::size_t begin, end; // the token's place in the line
    };
    std::vector<Reference> references;
    Tokens tokens(line, IsFaceDelimiter());
    std::string_view token;
    tokens.next(token);
    bool pointInside = false;
    while (tokens.next(token)) {
        Reference reference;
        readCorner(token, listLengths, reference.corner);
        reference.begin = std::size_t(token.data() - line.data());
        reference.end = reference.begin + token.size();
        const bool touchesPoint = (reference.begin > 0 && line[reference.begin - 1] == '.') ||
                                  (reference.end < line.size() && line[reference.end] == '.');
        pointInside = pointInside || (touchesPoint && reference.end <= commentAt);
        references.push_back(reference);
    }
    // Why a reference names no vertex, judged from its text alone.
    const auto cause = [&](const Reference& r) {
        if (r.begin >= commentAt)
            return faceComment;
        if ((r.begin > 0 && line[r.begin - 1] == '.') ||
            (r.end < line.size() && line[r.end] == '.'))
            return facePoint;
        const std::string_view text = line.substr(r.begin, r.end - r.begin);
        int number = 0;
        const bool isNumber = scanInteger(text.substr(0, text.find('/')), number) && number != 0;
        return isNumber ? faceBeyondList : faceNotANumber;
    };
    long leftOut[faceProblemCount] = {};
    for (std::size_t k = 2; k < references.size(); ++k) {
        for (const Reference* r : {&references[0], &references[k - 1], &references[k]}) {
            const int vertex = r->corner.index[0];
            if (vertex < 0 || vertex >= listLengths[0]) {
                ++leftOut[cause(*r)];
                break;
            }
        }
    }
    for (int p = 0; p < faceProblemCount; ++p)
        if (leftOut[p] > 0 || (p == facePoint && pointInside))
            problems[p].add(lineNumber, leftOut[p]);
}
