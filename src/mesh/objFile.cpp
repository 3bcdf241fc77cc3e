// SPDX-License-Identifier: MIT
// Opens the OBJ file a model is loaded from: a regular file through a stream, a named pipe
// without waiting for a writer; a device or a socket is never read. A path that cannot be opened
// gets the loader's one message, sent at once so that it is seen while the program runs.
#include "mesh/objLoader.h"

#include "mesh/objParallel.h"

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

// Reads a descriptor through the stream interface the loader uses.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override
    {
        ssize_t count;
        do
            count = ::read(descriptor_, buffer_, sizeof buffer_);
        while (count < 0 && errno == EINTR);
        if (count <= 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + count);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    int descriptor_;
    char buffer_[1 << 16];
};

// Opening a named pipe for reading normally waits for a writer, which would stop start-up for
// good. Opening it without waiting and then reading in blocking mode reads whatever a writer
// sends until it closes, and ends at once when there is no writer: an empty model.
void readFifo(Model& model, const char* path, ObjReport& report)
{
    errno = 0;
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reportUnopenable(path, report);
        return;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    DescriptorBuffer buffer(descriptor);
    std::istream in(&buffer);
    readObj(model, in, report);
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

// Regular files are read through their descriptor, large ones in parts on several threads.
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
        readObjInParallel(model, descriptor, size, threads, options.chunkBytes, report)) {
        ::close(descriptor);
        return;
    }
    if (::lseek(descriptor, 0, SEEK_SET) == 0 || !regular) {
        DescriptorBuffer buffer(descriptor);
        std::istream in(&buffer);
        readObj(model, in, report);
    }
    ::close(descriptor);
}

} // namespace

ObjReport loadObjReporting(Model& model, const char* path, const ObjReadOptions& options)
{
    ObjReport report;
    struct stat status;
    const bool found = ::stat(path, &status) == 0;
    if (found)
        report.unread = unreadKind(status);
    if (report.unread != UnreadKind::none)
        return report;
    if (found && S_ISFIFO(status.st_mode)) {
        readFifo(model, path, report);
        return report;
    }
    // A directory opens on this system and reads as an empty file.
    report.isDirectory = found && S_ISDIR(status.st_mode);
    readRegularFile(model, path, options, report);
    return report;
}

void Model::loadObj(const char* path)
{
    loadObjReporting(*this, path);
}
