// SPDX-License-Identifier: MIT
// Screenshot files written with plain system calls, so that every failure has its errno: a new
// file is created exclusively and removed again when anything fails.
#include "screenshot/shotFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Copies of one second beyond this many are refused: something other than F12 makes them.
constexpr int maxCopiesPerSecond = 1000;
// Names tried for the new file beside a replaced one, in case files that crashed runs left take
// the first.
constexpr int maxPartNames = 100;

// Writes the bytes into a file that must not exist yet. Returns errno of the failing call, 0 when
// the whole file is written and closed; a file that was created is removed again on failure.
int writeNewFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return errno;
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
    if (error != 0)
        unlink(path.c_str());
    return error;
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
    // Beside the path, so that the rename stays on its file system; named for this process so
    // that two programs writing the same path never share one.
    const std::string stem = path + ".part-" + std::to_string(getpid());
    std::string part = stem;
    int error = writeNewFile(part, bytes);
    for (int other = 2; error == EEXIST && other <= maxPartNames; ++other) {
        part = stem + "-" + std::to_string(other); // left by an earlier process of the same id
        error = writeNewFile(part, bytes);
    }
    if (error != 0)
        return error;
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = errno;
        unlink(part.c_str());
    }
    return error;
}
