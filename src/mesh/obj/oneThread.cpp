// SPDX-License-Identifier: MIT
// The one-thread reading: every line goes into the model as it is read; the face normals and the
// per-vertex triangle lists are worked out once the triangles are all known.
#include "mesh/obj/oneThread.h"

#include "mesh/faceNormals.h"
#include "mesh/listMemory.h"
#include "mesh/obj/contentHash.h"
#include "mesh/obj/lines.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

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
    void addVertex(Vec3 v, long, unsigned) { model.vertices.push_back(v); }
    void addTexCoord(TexCoord t, long, unsigned) { model.texCoords.push_back(t); }
    void addFileNormal(Vec3 n, long, unsigned) { model.fileNormals.push_back(n); }
    void faceLineProblems(std::string_view line, const int (&lengths)[3], long lineNumber,
                          LineProblem (&problems)[faceProblemCount]) const
    {
        describeFaceLine(line, lengths, lineNumber, problems);
    }
    void addTriangle(const Corner& a, const Corner& b, const Corner& c)
    {
        model.faces.push_back(partTriple(a, b, c, 0));
        if (hasPart(a, b, c, 1))
            model.texCoordIndices.push_back(partTriple(a, b, c, 1));
        const bool hasNormals = hasPart(a, b, c, 2);
        keepNormalOwner(model.fileNormalTriangles, model.fileNormalIndices.size(),
                        model.faces.size() - 1, hasNormals);
        if (hasNormals)
            model.fileNormalIndices.push_back(partTriple(a, b, c, 2));
    }
};

// Another source's bytes, with the fingerprint of all of them.
class HashedSource : public ByteSource {
public:
    explicit HashedSource(ByteSource& in) : in_(in) {}

    std::size_t read(char* to, std::size_t count) override
    {
        const std::size_t got = in_.read(to, count);
        hash_.add(to, got);
        return got;
    }

    std::uint64_t contentHash() const { return hash_.value(); }

private:
    ByteSource& in_;
    ContentHash hash_;
};

// A stream's bytes; a failed read extracts fewer than asked for, as the end does.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}

    std::size_t read(char* to, std::size_t count) override
    {
        in_.read(to, std::streamsize(count));
        return std::size_t(in_.gcount());
    }

private:
    std::istream& in_;
};

// Room in each long list for the whole file, backed by huge pages: a large file then loads an
// eighth faster on one core, for at most one part-filled huge page (2 MiB) per list.
void reserveForFile(Model& model, std::uint64_t fileBytes)
{
    const std::size_t entries = roomForText(fileBytes);
    if (entries == 0)
        return;
    reserveRoom([&](auto& list) { reserveLarge(list, entries); }, model.vertices, model.texCoords,
                model.fileNormals, model.faces, model.texCoordIndices, model.fileNormalIndices);
}

} // namespace

DescriptorSource::DescriptorSource(int descriptor, bool isPipe, std::uint64_t totalBytes,
                                   const ObjReadOptions& options)
    : descriptor_(descriptor), isPipe_(isPipe), options_(options)
{
    progress_.totalBytes = totalBytes;
}

std::size_t DescriptorSource::read(char* to, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = readSome(to + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    if (options_.progress) {
        progress_.bytesRead += done;
        progress_.waiting = false;
        options_.progress(progress_);
    }
    return done;
}

// One read(): 0 at the end of the text or on an error. A pipe without data is waited for.
std::size_t DescriptorSource::readSome(char* to, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(descriptor_, to, count);
        if (got >= 0)
            return std::size_t(got);
        if (errno == EINTR)
            continue;
        if (!isPipe_ || (errno != EAGAIN && errno != EWOULDBLOCK))
            return 0;
        // A writer holds the pipe open but has sent nothing yet: wait for data or its close.
        pollfd waitFor{descriptor_, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, toldWaiting_ ? -1 : pipeQuietSeconds * 1000);
        if (ready == 0) {
            toldWaiting_ = true;
            if (options_.progress) {
                progress_.waiting = true;
                options_.progress(progress_);
            }
        }
    }
}

void readObjFromStart(Model& model, ByteSource& source, ObjReport& report, std::uint64_t sizeHint)
{
    reserveForFile(model, sizeHint);
    HashedSource hashed(source);
    LineReader reader(hashed);
    ModelSink sink{model};
    NumberSlots slots;
    readLines(sink, reader, 1, slots, report);
    model.faceNormals.resize(model.faces.size());
    triangleNormals(model.vertices.data(), model.faces.data(), model.faces.size(),
                    model.faceNormals.data());
    model.vertexFaces.build(model.faces, model.vertices.size());
    report.lineCount = reader.lineCount();
    report.contentHash = hashed.contentHash();
}

void readObjFromStream(Model& model, std::istream& in, ObjReport& report)
{
    StreamSource source(in);
    readObjFromStart(model, source, report);
}
