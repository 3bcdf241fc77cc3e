// SPDX-License-Identifier: MIT
// Opens the OBJ file a model is loaded from and chooses how it is read: a regular file in parts
// on several threads when it is large, else from start to end; a named pipe without waiting for
// a writer; a device or a socket never. A path that cannot be opened gets the loader's one
// message, sent at once so that it is seen while the program runs.
#include "mesh/obj/readObj.h"

#include "mesh/obj/oneThread.h"
#include "mesh/obj/parallelReader.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void reportUnopenable(const char* path, ObjReport& report)
{
    report.openError = errno != 0 ? errno : EIO; // errno is cleared before each open
    std::fputs("Error opening file \"", stdout);
    std::fputs(path, stdout);
    std::fputs("\"\n", stdout);
    std::fflush(stdout);
}

// Opening a named pipe for reading normally waits for a writer, which would stop start-up for
// good. Opened without waiting, it reads whatever a writer sends until it closes, and ends at
// once when there is no writer: an empty model.
void readFifo(Model& model, const char* path, const ObjReadOptions& options, ObjReport& report)
{
    errno = 0;
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reportUnopenable(path, report);
        return;
    }
    DescriptorSource source(descriptor, true, 0, options);
    readObjFromStart(model, source, report);
    ::close(descriptor);
}

// Devices such as /dev/zero never end, and sockets or terminals wait for input.
UnreadKind unreadKind(const struct stat& status)
{
    if (S_ISCHR(status.st_mode))
        return UnreadKind::characterDevice;
    if (S_ISBLK(status.st_mode))
        return UnreadKind::blockDevice;
    if (S_ISSOCK(status.st_mode))
        return UnreadKind::socket;
    return UnreadKind::none;
}

// Regular files are read through their descriptor, large ones in parts on several threads. A
// file that changed while it was read in parts is read again from the start.
void readRegularFile(Model& model, const char* path, const ObjReadOptions& options,
                     ObjReport& report)
{
    errno = 0;
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        reportUnopenable(path, report);
        return;
    }
    struct stat status;
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    const int threads = regular ? objReadThreads(options) : 1;
    const std::uint64_t size = regular ? std::uint64_t(status.st_size) : 0;
    if (threads > 1 && size >= options.parallelFromBytes &&
        readObjInParallel(model, descriptor, size, threads, options, report)) {
        ::close(descriptor);
        return;
    }
    if (::lseek(descriptor, 0, SEEK_SET) == 0 || !regular) {
        DescriptorSource source(descriptor, false, size, options);
        readObjFromStart(model, source, report, size);
    }
    ::close(descriptor);
}

} // namespace

ObjReport readObj(Model& model, const char* path, const ObjReadOptions& options)
{
    ObjReport report;
    struct stat status;
    const bool found = ::stat(path, &status) == 0;
    if (found)
        report.unread = unreadKind(status);
    if (report.unread != UnreadKind::none)
        return report;
    if (found && S_ISFIFO(status.st_mode)) {
        readFifo(model, path, options, report);
    } else {
        // A directory opens on this system and reads as an empty file.
        report.isDirectory = found && S_ISDIR(status.st_mode);
        readRegularFile(model, path, options, report);
    }
    // Past maxTriangles the per-vertex lists cannot be built; no machine holds such a model.
    if (model.vertexFaces.size() != model.vertices.size()) {
        model.clearMesh();
        report.openError = EFBIG;
    }
    return report;
}

void Model::loadObj(const char* path)
{
    readObj(*this, path);
}
