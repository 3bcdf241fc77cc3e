// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the OBJ reader and checks that the lists it builds stay consistent:
// every triangle names loaded vertices and every adjacency entry names a triangle. The same bytes
// are then read in parts on several threads, with a part size taken from the input, and must
// give the same model and report bit for bit.
#include "mesh/model.h"
#include "mesh/obj/oneThread.h"
#include "mesh/obj/parallelReader.h"
#include "support/sameModel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "loaderFuzz: %s\n", what);
    std::abort();
}

void checkLists(const Model& model)
{
    const std::size_t vertexCount = model.vertices.size();
    const std::size_t faceCount = model.faces.size();
    require(model.vertexFaces.size() == vertexCount, "one adjacency list per vertex");
    require(model.faceNormals.size() == faceCount, "one face normal per triangle");
    require(model.texCoordIndices.size() <= faceCount, "texture triples only for triangles");
    require(model.fileNormalIndices.size() <= faceCount, "normal triples only for triangles");
    std::size_t listed = 0;
    for (std::size_t v = 0; v < vertexCount; ++v)
        for (const int f : model.vertexFaces[v]) {
            require(f >= 0 && std::size_t(f) < faceCount, "adjacency names a triangle");
            const IndexTriple& corners = model.faces[std::size_t(f)];
            require(corners[0] == int(v) || corners[1] == int(v) || corners[2] == int(v),
                    "adjacency names a triangle at that vertex");
            ++listed;
        }
    require(listed == 3 * faceCount, "three adjacency entries per triangle");
    for (const IndexTriple& corners : model.faces)
        for (int k = 0; k < 3; ++k)
            require(corners[k] >= 0 && std::size_t(corners[k]) < vertexCount,
                    "triangle corners are loaded vertices");
    for (const IndexTriple& t : model.texCoordIndices)
        require(t[0] >= 0 && t[1] >= 0 && t[2] >= 0, "texture triples have all three indices");
    for (const IndexTriple& t : model.fileNormalIndices)
        require(t[0] >= 0 && t[1] >= 0 && t[2] >= 0, "normal triples have all three indices");
}

// The input as a file in memory, which the parallel reader reads like a regular file.
class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : descriptor_(::memfd_create("loaderFuzz", MFD_CLOEXEC))
    {
        require(descriptor_ >= 0, "memfd_create");
        for (std::size_t done = 0; done < size;) {
            const ssize_t written = ::write(descriptor_, data + done, size - done);
            require(written > 0, "write to the memory file");
            done += std::size_t(written);
        }
    }
    ~MemoryFile() { ::close(descriptor_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    Model model;
    ObjReport report;
    readObjFromStream(model, in, report);
    checkLists(model);

    // Parts of 8 to 256 bytes, so that the part boundaries fall inside the short lines of the
    // input, larger for long inputs. Mostly on this thread alone, which runs every step of the
    // parallel reading but starts no thread (starting threads under the sanitizers would slow the
    // run a hundredfold), and on two threads for one input in eight.
    const unsigned choice = size > 0 ? data[size - 1] : 0;
    // At most about 64 parts, as each costs a few reads of the file.
    const std::size_t partBytes = std::max<std::size_t>(8 * (1 + choice % 32), size / 64 / 8 * 8);
    const int threads = choice / 32 == 0 ? 2 : 1;
    const MemoryFile file(data, size);
    Model parts;
    ObjReport partsReport;
    ObjReadOptions options;
    options.chunkBytes = partBytes;
    const bool read =
        readObjInParallel(parts, file.descriptor(), size, threads, options, partsReport);
    require(read, "the parallel reader reads an unchanging file");
    const std::string found = difference(model, report, parts, partsReport);
    if (!found.empty()) {
        std::fprintf(stderr, "loaderFuzz: %s differ between the two readings\n", found.c_str());
        std::abort();
    }
    return 0;
}
