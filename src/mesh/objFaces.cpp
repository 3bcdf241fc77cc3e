// Reads "f" lines: each corner's vertex, texture-coordinate and normal index, then the fan of
// triangles; a triangle naming a vertex that is not there is left out.
#include "mesh/objFaces.h"

#include "mesh/objNumbers.h"
#include "mesh/objTokens.h"

#include <algorithm>
#include <vector>

namespace {

// Vertex, texture-coordinate and normal index of one polygon corner, 0-based, -1 when absent.
struct Corner {
    int index[3] = {-1, -1, -1};
};

// Turns a file index into a list index: 1 is the first element, -1 the last one read so far.
// 0, a relative index before the first element, or no number at all give -1.
int listIndex(std::string_view part, int listLength)
{
    int number = 0;
    if (part.empty() || !scanInteger(part, number) || number == 0)
        return -1;
    if (number > 0)
        return number - 1;
    const long long fromEnd = static_cast<long long>(listLength) + number;
    return fromEnd < 0 ? -1 : int(fromEnd);
}

// Reads "v", "v/t", "v/t/n", "v//n" ... into the corner. Only the parts the token has are
// written, so a shorter token keeps the later indices of the corner it overwrites; parts after
// the third are ignored.
void readCornerParts(std::string_view token, const int (&listLengths)[3], Corner& corner)
{
    const char* at = token.data();
    const char* const end = at + token.size();
    for (int k = 0; k < 3; ++k) {
        const char* slash = std::find(at, end, '/');
        corner.index[k] = listIndex(std::string_view(at, std::size_t(slash - at)), listLengths[k]);
        if (slash == end)
            return;
        at = slash + 1;
    }
}

// Reads one corner reference. The usual "12/7/9" or "12//9" with plain parts is read in one pass
// here; any other token goes through readCornerParts from its start, which writes the same indices.
void readCorner(std::string_view token, const int (&listLengths)[3], Corner& corner)
{
    const char* p = token.data();
    const char* const end = p + token.size();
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
        if (p == end) {
            corner.index[k] = number - 1;
            return;
        }
        if (*p != '/' || k == 2)
            break;
        corner.index[k] = number - 1;
        ++p;
    }
    readCornerParts(token, listLengths, corner);
}

// False when the triangle names a vertex that is not there: it is then left out whole.
bool addFanTriangle(Model& model, const Corner& a, const Corner& b, const Corner& c)
{
    const int vertexCount = int(model.vertices.size());
    for (const Corner* corner : {&a, &b, &c}) {
        const int vertex = corner->index[0];
        if (vertex < 0 || vertex >= vertexCount)
            return false;
    }
    model.addTriangle(a.index[0], b.index[0], c.index[0]);
    if (a.index[1] != -1 && b.index[1] != -1 && c.index[1] != -1)
        model.texCoordIndices.push_back(IndexTriple{{a.index[1], b.index[1], c.index[1]}});
    if (a.index[2] != -1 && b.index[2] != -1 && c.index[2] != -1)
        model.fileNormalIndices.push_back(IndexTriple{{a.index[2], b.index[2], c.index[2]}});
    return true;
}

struct IsFaceDelimiter {
    bool operator()(char c) const
    {
        // Corner text is mostly digits and '/', all above ' ', so one test settles those.
        if (c > ' ')
            return c == '.';
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }
};

} // namespace

int readFaceLine(Model& model, std::string_view line)
{
    const int listLengths[3] = {int(model.vertices.size()), int(model.texCoords.size()),
                                int(model.fileNormals.size())};
    Tokens tokens(line, IsFaceDelimiter());
    std::string_view token;
    tokens.next(token); // the keyword: a face line starts with "f", so it is never empty
    Corner first;
    Corner previous;
    Corner current;
    if (!tokens.next(token))
        return 0;
    readCorner(token, listLengths, first);
    if (!tokens.next(token))
        return 0;
    readCorner(token, listLengths, previous);
    int leftOut = 0;
    while (tokens.next(token)) {
        readCorner(token, listLengths, current);
        leftOut += !addFanTriangle(model, first, previous, current);
        previous = current;
    }
    return leftOut;
}

void describeFaceLine(const Model& model, std::string_view line, long lineNumber,
                      LineProblem (&problems)[faceProblemCount])
{
    const int listLengths[3] = {int(model.vertices.size()), int(model.texCoords.size()),
                                int(model.fileNormals.size())};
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
