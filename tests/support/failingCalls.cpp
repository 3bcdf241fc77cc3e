// SPDX-License-Identifier: MIT
// Preloaded into a program to make one system call fail on regular files, as a full disk would:
// SKYVARN_FAILING_CALL names it, "write" or "fsync"; "fsync-folder" makes fsync fail on folders
// only. Pipes and terminals work as usual, so the program can still say what went wrong.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failing(const char* call, int fd)
{
    const char* chosen = std::getenv("SKYVARN_FAILING_CALL");
    struct stat info;
    if (!chosen || fstat(fd, &info) != 0)
        return false;
    if (std::strcmp(chosen, "fsync-folder") == 0)
        return std::strcmp(call, "fsync") == 0 && S_ISDIR(info.st_mode);
    return std::strcmp(chosen, call) == 0 && S_ISREG(info.st_mode);
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t size)
{
    static const auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (failing("write", fd)) {
        errno = ENOSPC;
        return -1;
    }
    return realWrite(fd, bytes, size);
}

extern "C" int fsync(int fd)
{
    static const auto realFsync = next<int (*)(int)>("fsync");
    if (failing("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    return realFsync(fd);
}
