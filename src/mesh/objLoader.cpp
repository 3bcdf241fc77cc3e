// SPDX-License-Identifier: MIT
// Reads the OBJ subset the scene files use into a model: "v", "vt", "vn" and polygon faces cut
// into triangle fans, everything else skipped. Lines come from objLineReader, faces are read in
// objFaces, and objFile opens the file or pipe.
#include "mesh/objLoader.h"

#include "mesh/objLines.h"
#include "mesh/objTokens.h"

namespace {

// The whole file read into the model in file order.
struct ModelSink {
    Model& model;

    int listLength(int list) const
    {
        const std::size_t lengths[3] = {model.vertices.size(), model.texCoords.size(),
                                        model.fileNormals.size()};
        return int(lengths[list]);
    }
    void addVertex(Vec3 v, long, unsigned) { model.addVertex(v); }
    void addTexCoord(TexCoord t, long, unsigned) { model.texCoords.push_back(t); }
    void addFileNormal(Vec3 n, long, unsigned) { model.fileNormals.push_back(n); }
    void addTriangle(const Corner& a, const Corner& b, const Corner& c)
    {
        model.addTriangle(a.index[0], b.index[0], c.index[0]);
        if (hasPart(a, b, c, 1))
            model.texCoordIndices.push_back(partTriple(a, b, c, 1));
        if (hasPart(a, b, c, 2))
            model.fileNormalIndices.push_back(partTriple(a, b, c, 2));
    }
};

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
    StreamSource source(in);
    LineReader reader(source);
    ModelSink sink{model};
    NumberSlots slots;
    readLines(sink, reader, 1, slots, report);
    report.lineCount = reader.lineCount();
    report.contentHash = source.contentHash();
}
