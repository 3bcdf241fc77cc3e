// SPDX-License-Identifier: MIT
// The record files on disk, with POSIX calls: errno says what went wrong, and fsync is the only
// way to know the bytes are on the disk before the rename makes them the record.
#include "records/recordStore.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t folderMode = 0700;                // state is the user's own
constexpr const char* temporarySuffix = ".XXXXXX"; // mkstemp's pattern after the record's name

// Writes "skyvarn: what: text" once per run.
void say(RecordStore& store, const std::string& what, const std::string& text, std::ostream& err)
{
    const std::string line = "skyvarn: " + what + ": " + text;
    if (store.spoken.insert(line).second)
        err << line << '\n' << std::flush;
}

std::string lastError(const std::string& doing)
{
    return doing + ": " + std::strerror(errno);
}

// Reads up to size bytes; fewer only at the end of the file. -1 on a read error.
long long readUpTo(int fd, unsigned char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return (long long)done;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

struct FolderProblem {
    std::string folder; // empty when there is none
    std::string text;
};

// Makes each missing folder of the path, from the top down.
FolderProblem makeFolders(const std::string& folder)
{
    const std::string doing = "cannot make the records folder";
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), folderMode) != 0 && errno != EEXIST)
            return {part, lastError(doing)};
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return {folder, lastError(doing)};
    if (!S_ISDIR(info.st_mode))
        return {folder, doing + ": a file of that name is in the way"};
    return {};
}

// The file's runs once its header and size have been checked, or the problem. A version 1 file's
// run is dated by the file's last change, which its save was.
DecodedRecord readOpenRecord(int fd, std::uint64_t key)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return {{}, lastError("cannot read the record")};
    if (!S_ISREG(info.st_mode))
        return {{}, "not a regular file"};
    unsigned char lead[recordLeadBytes];
    const std::size_t wanted =
        std::uint64_t(info.st_size) < sizeof lead ? std::size_t(info.st_size) : sizeof lead;
    const long long got = readUpTo(fd, lead, wanted);
    if (got < 0)
        return {{}, lastError("cannot read the record")};
    const std::string problem =
        recordHeaderProblem(lead, std::size_t(got), std::uint64_t(info.st_size));
    if (!problem.empty())
        return {{}, problem};
    // The header vouches for the size: only now is room made for the whole file.
    std::vector<unsigned char> bytes(std::size_t(info.st_size));
    std::memcpy(bytes.data(), lead, std::size_t(got));
    const long long rest = readUpTo(fd, bytes.data() + got, bytes.size() - std::size_t(got));
    if (rest < 0)
        return {{}, lastError("cannot read the record")};
    bytes.resize(std::size_t(got) + std::size_t(rest));
    return decodeRecord(bytes.data(), bytes.size(), key, std::int64_t(info.st_mtime));
}

// Removes the temporary files that a program killed while writing this scene's record left
// behind. A writer holds a lock on its file, so one still writing is left alone.
void sweepTemporaries(const RecordStore& store)
{
    DIR* dir = opendir(store.folder.c_str());
    if (!dir)
        return;
    const std::string record = store.path.substr(store.folder.size() + 1);
    const std::size_t length = record.size() + std::strlen(temporarySuffix);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != length || name.compare(0, record.size() + 1, record + ".") != 0 ||
            name == record + ".bad")
            continue;
        const std::string path = store.folder + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

// Writes the bytes to a new file beside the record and syncs it: its name, or empty with the
// message said.
std::string writeTemporary(RecordStore& store, const std::vector<unsigned char>& bytes,
                           std::ostream& err)
{
    std::string name = store.path + temporarySuffix;
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        say(store, store.folder, lastError("cannot write in the records folder"), err);
        return "";
    }
    // Held until the file is closed or the program ends, however it ends.
    flock(fd, LOCK_EX);
    // The first failure's errno is the one told.
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    const std::string problem = written ? "" : lastError("cannot write the record");
    const bool closed = close(fd) == 0;
    if (written && closed)
        return name;
    say(store, store.path, written ? lastError("cannot write the record") : problem, err);
    unlink(name.c_str());
    return "";
}

} // namespace

std::string recordFolder(const char* xdgStateHome, const char* home)
{
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/skyvarn";
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/skyvarn";
    return "";
}

RecordStore openRecordStore(const std::string& folder, std::uint64_t key)
{
    RecordStore store;
    store.folder = folder;
    store.key = key;
    if (!folder.empty())
        store.path = folder + "/" + recordFileName(key);
    return store;
}

DecodedRecord readRecordFile(const std::string& path, std::uint64_t key)
{
    // Not blocking: a named pipe in its place is refused, not waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {{}, lastError("cannot read the record")};
    DecodedRecord decoded = readOpenRecord(fd, key);
    close(fd);
    return decoded;
}

std::vector<KeptRun> loadRecord(RecordStore& store, std::ostream& err)
{
    if (store.path.empty())
        return {};
    // No file, or no folder for it: no record yet.
    if (access(store.path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return {};
    DecodedRecord decoded = readRecordFile(store.path, store.key);
    if (!decoded.runs.empty())
        return std::move(decoded.runs);
    say(store, store.path, decoded.problem + "; the record is ignored", err);
    store.keepBadCopy = true;
    return {};
}

bool saveRecord(RecordStore& store, const std::vector<KeptRun>& runs, std::ostream& err)
{
    if (store.folder.empty()) {
        say(store, "records",
            "no folder for them: neither XDG_STATE_HOME nor HOME names an absolute folder", err);
        return false;
    }
    const FolderProblem folderProblem = makeFolders(store.folder);
    if (!folderProblem.folder.empty()) {
        say(store, folderProblem.folder, folderProblem.text, err);
        return false;
    }
    sweepTemporaries(store);
    const std::string temporary = writeTemporary(store, encodeRecord(runs, store.key), err);
    if (temporary.empty())
        return false;
    // The bad file is only a copy for the curious: the save goes on without it.
    const std::string badCopy = store.path + ".bad";
    if (store.keepBadCopy && rename(store.path.c_str(), badCopy.c_str()) != 0 && errno != ENOENT)
        say(store, badCopy,
            lastError("cannot keep the bad record here") + "; it is replaced without a copy", err);
    if (rename(temporary.c_str(), store.path.c_str()) != 0) {
        say(store, store.path, lastError("cannot write the record"), err);
        unlink(temporary.c_str());
        return false;
    }
    store.keepBadCopy = false;
    // The rename is on the disk only once the folder is.
    const int folderFd = open(store.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || fsync(folderFd) != 0)
        say(store, store.folder, lastError("cannot sync the records folder"), err);
    if (folderFd >= 0)
        close(folderFd);
    return true;
}
