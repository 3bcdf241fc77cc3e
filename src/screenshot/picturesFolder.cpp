// SPDX-License-Identifier: MIT
// Reading the pictures folder out of user-dirs.dirs, the file the desktop keeps the user's folders
// in: lines of the form XDG_NAME_DIR="$HOME/Path" or XDG_NAME_DIR="/Path", # starting a comment.
#include "screenshot/picturesFolder.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The file is a few hundred bytes; more than this is not such a file and is not read on.
constexpr std::streamsize userDirsMaxBytes = 64 * 1024;

bool isAbsolute(const char* path)
{
    return path && path[0] == '/';
}

bool isFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::size_t skipBlanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at;
}

bool startsWith(const std::string& text, std::size_t at, const std::string& prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// The quoted text from just after the opening quote to the closing one, unescaped; nullopt when
// the quote is never closed.
std::optional<std::string> quoted(const std::string& line, std::size_t at)
{
    std::string text;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"')
            return text;
        if (c == '\\' && at + 1 < line.size() &&
            std::string("$`\"\\").find(line[at + 1]) != std::string::npos)
            ++at;
        text += line[at];
    }
    return std::nullopt;
}

std::optional<std::string> picturesFolderOnLine(const std::string& line, const char* home)
{
    const std::string name = "XDG_PICTURES_DIR";
    std::size_t at = skipBlanks(line, 0);
    if (!startsWith(line, at, name))
        return std::nullopt;
    at = skipBlanks(line, at + name.size());
    if (!startsWith(line, at, "="))
        return std::nullopt;
    at = skipBlanks(line, at + 1);
    if (!startsWith(line, at, "\""))
        return std::nullopt;
    ++at;
    std::string folder;
    if (startsWith(line, at, "$HOME/") || startsWith(line, at, "$HOME\"")) {
        if (!isAbsolute(home))
            return std::nullopt;
        folder = home;
        at += 5;
    } else if (!startsWith(line, at, "/")) {
        return std::nullopt;
    }
    const std::optional<std::string> rest = quoted(line, at);
    if (!rest)
        return std::nullopt;
    folder += *rest;
    // "$HOME/" and "/pictures/" name the same folders as "$HOME" and "/pictures".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string userDirsFile(const char* xdgConfigHome, const char* home)
{
    if (isAbsolute(xdgConfigHome))
        return std::string(xdgConfigHome) + "/user-dirs.dirs";
    if (isAbsolute(home))
        return std::string(home) + "/.config/user-dirs.dirs";
    return "";
}

std::optional<std::string> picturesFolderIn(const std::string& userDirs, const char* home)
{
    std::optional<std::string> folder;
    std::istringstream lines(userDirs);
    std::string line;
    while (std::getline(lines, line))
        if (std::optional<std::string> named = picturesFolderOnLine(line, home))
            folder = named; // the last line wins, as when a shell reads the file
    return folder;
}

std::string shotFolder(const char* xdgConfigHome, const char* home)
{
    const std::string path = userDirsFile(xdgConfigHome, home);
    // Only a regular file is read: a device or a pipe in its place could never end.
    if (path.empty() || !isRegularFile(path))
        return "";
    std::ifstream file(path, std::ios::binary);
    std::string text(std::size_t(userDirsMaxBytes), '\0');
    file.read(&text[0], userDirsMaxBytes);
    text.resize(std::size_t(file.gcount()));
    const std::optional<std::string> folder = picturesFolderIn(text, home);
    return folder && isFolder(*folder) ? *folder : "";
}
