// Reads the OBJ subset the scene files use into a model: "v", "vt", "vn" and polygon faces cut
// into triangle fans, everything else skipped. Lines come from objLineReader, faces are read in
// objFaces, and objFile opens the file or pipe.
#include "mesh/objLoader.h"

#include "mesh/objFaces.h"
#include "mesh/objLineReader.h"
#include "mesh/objNumbers.h"
#include "mesh/objTokens.h"

#include <cmath>

namespace {

// The three number slots that "v", "vt" and "vn" lines share: a number that cannot be read
// leaves its slot as the last line of any of these kinds set it.
struct NumberSlots {
    float value[3] = {0, 0, 0};
};

void readLine(Model& model, std::string_view line, long lineNumber, NumberSlots& slots,
              ObjReport& report)
{
    constexpr float texelsToUnits = 0.03125f; // texture coordinates are written in 32-texel units
    if (line.empty())
        return;
    if (line[0] == 'f') {
        const int leftOut = readFaceLine(model, line);
        report.skippedTriangles += leftOut;
        if (leftOut > 0 || line.find('.') != std::string_view::npos)
            describeFaceLine(model, line, lineNumber, report.faces);
        return;
    }
    if (line[0] != 'v')
        return;
    float* s = slots.value;
    const char kind = line.size() > 1 ? line[1] : '\0';
    if (kind == 'n') {
        scanFloats(line.substr(2), 3, s);
        model.fileNormals.push_back(Vec3{s[0], s[1], s[2]});
    } else if (kind == 't') {
        scanFloats(line.substr(2), 2, s);
        model.texCoords.push_back(TexCoord{s[0] * texelsToUnits, s[1] * texelsToUnits});
    } else {
        scanFloats(line.substr(1), 3, s);
        model.addVertex(Vec3{s[0], s[1], s[2]});
        if (!std::isfinite(s[0]) || !std::isfinite(s[1]) || !std::isfinite(s[2]))
            report.nonFiniteVertices.add(lineNumber, 1);
    }
}

} // namespace

std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters)
{
    const auto isDelimiter = [&delimiters](char c) {
        return delimiters.find(c) != std::string::npos;
    };
    Tokens tokens(text, isDelimiter);
    std::vector<std::string> result;
    std::string_view token;
    while (tokens.next(token))
        result.emplace_back(token);
    return result;
}

void readObj(Model& model, std::istream& in)
{
    ObjReport ignored;
    readObj(model, in, ignored);
}

void readObj(Model& model, std::istream& in, ObjReport& report)
{
    LineReader reader(in);
    NumberSlots slots;
    std::string_view line;
    while (reader.next(line)) {
        if (reader.cutLineCount() != report.cutLines.lineCount)
            report.cutLines.add(reader.lineCount(), 1);
        readLine(model, line, reader.lineCount(), slots, report);
    }
    report.lineCount = reader.lineCount();
    report.contentHash = reader.contentHash();
}
