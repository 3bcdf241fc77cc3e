// SPDX-License-Identifier: MIT
// Screenshot files written with plain system calls, so that every failure has its errno: a new
// file is created exclusively and removed again when anything fails.
#include "screenshot/shotFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies of one second beyond this many are refused: something other than F12 makes them.
constexpr int maxCopiesPerSecond = 1000;
// Names tried for the new file beside a replaced one, in case files that crashed runs left take
// the first.
constexpr int maxPartNames = 100;

// Writes all the bytes to fd and closes it. Returns errno of the failing call, 0 on success.
int writeAndClose(int fd, const std::vector<unsigned char>& bytes)
{
    int error = 0;
    std::size_t written = 0;
    while (written < bytes.size() && error == 0) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += std::size_t(n);
        else if (n < 0 && errno != EINTR)
            error = errno;
    }
    // A network file system may report a failed write only when the file is closed.
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Writes the bytes into a file that must not exist yet. Returns errno of the failing call, 0 when
// the whole file is written and closed; a file that was created is removed again on failure.
int writeNewFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return errno;
    const int error = writeAndClose(fd, bytes);
    if (error != 0)
        unlink(path.c_str());
    return error;
}

// Writes the bytes into what path names as it is, from its start.
int writeInPlace(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    return writeAndClose(fd, bytes);
}

// What path names once its links are followed; path itself when that does not exist yet.
std::string linkTarget(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    const std::string target = resolved;
    std::free(resolved);
    return target;
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

std::string shotFileName(const std::tm& localTime, int copy)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    const std::string suffix = copy > 1 ? "-" + std::to_string(copy) : "";
    return std::string("skyvarn-") + stamp + suffix + ".png";
}

SavedShot saveNewShot(const std::string& folder, const std::tm& localTime,
                      const std::vector<unsigned char>& bytes)
{
    SavedShot shot;
    for (int copy = 1; copy <= maxCopiesPerSecond; ++copy) {
        shot.name = shotFileName(localTime, copy);
        shot.path = inFolder(folder, shot.name);
        shot.error = writeNewFile(shot.path, bytes);
        if (shot.error != EEXIST)
            return shot;
    }
    return shot;
}

int replaceFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Through a link the file it names is replaced, and the link stays.
    const std::string target = linkTarget(path);
    // A device, a pipe or a socket is written to as it is (/dev/stdout for a pipe): a file put in
    // its place would take it away, even /dev/null.
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return writeInPlace(target, bytes);
    // Beside the file, so that the rename stays on its file system; named for this process so
    // that two programs writing the same path never share one.
    const std::string stem = target + ".part-" + std::to_string(getpid());
    std::string part = stem;
    int error = writeNewFile(part, bytes);
    for (int other = 2; error == EEXIST && other <= maxPartNames; ++other) {
        part = stem + "-" + std::to_string(other); // left by an earlier process of the same id
        error = writeNewFile(part, bytes);
    }
    if (error != 0)
        return error;
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        error = errno;
        unlink(part.c_str());
    }
    return error;
}
