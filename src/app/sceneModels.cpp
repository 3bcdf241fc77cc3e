// SPDX-License-Identifier: MIT
// Where the scene comes from (--scene, the working directory or the installed scene) and the
// reading of the seven scene files into their models, with a line on standard error for each file
// that gives trouble.
#include "app/sceneModels.h"

#include "app/loadProgress.h"
#include "mesh/obj/objReport.h"
#include "mesh/scene.h"
#include "records/recordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dirent.h>

namespace {

// Any entry of one of the seven names counts, even one that cannot be read: its model reports it.
bool folderHoldsSceneFile(const std::string& folder)
{
    for (const SceneModel& file : sceneModels) {
        std::error_code error;
        const std::string path = scenePath(folder, file.fileName);
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return true;
    }
    return false;
}

// The installed scene's folder relative to the folder of the running executable; empty when
// there is none there, as for a program run from its build tree.
std::string installedSceneFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder =
        std::filesystem::canonical(executable.parent_path() / SKYVARN_INSTALLED_SCENE, error);
    if (error || !std::filesystem::is_directory(folder, error))
        return {};
    return folder.string();
}

std::string counted(long count, const char* thing, const char* things = nullptr)
{
    if (count == 1)
        return "1 " + std::string(thing);
    return std::to_string(count) + " " + (things ? things : thing + std::string("s"));
}

std::string unreadText(UnreadKind kind)
{
    switch (kind) {
    case UnreadKind::characterDevice:
        return "is a character device, not read";
    case UnreadKind::blockDevice:
        return "is a block device, not read";
    case UnreadKind::socket:
        return "is a socket, not read";
    case UnreadKind::none:
        break;
    }
    return {};
}

// One message line of a file, after its path: ":LINE: " names the first line it concerns.
struct Problem {
    long line; // 0 for the file as a whole
    std::string text;
};

// Why face lines lost triangles, in the words of someone writing the file.
const char* const faceProblemTexts[faceProblemCount] = {
    "a '#' comment after the face corners is read as more corners",
    "a '.' inside a face reference splits it in two",
    "a vertex index beyond the vertices defined before its line",
    "a vertex reference that is 0 or not a whole number",
};

// What is wrong with a loaded file, for a user, one line per cause, the file as a whole first
// and then by the first line each cause concerns; empty when nothing is.
std::vector<Problem> fileProblems(const ObjReport& report, const Model& model)
{
    if (report.openError != 0)
        return {{0, std::string("cannot be opened: ") + std::strerror(report.openError)}};
    if (report.isDirectory)
        return {{0, "is a directory"}};
    if (report.unread != UnreadKind::none)
        return {{0, unreadText(report.unread)}};
    std::vector<Problem> problems;
    if (model.faces.empty())
        problems.push_back({0, counted(report.lineCount, "line") + " read but no triangles"});
    for (int p = 0; p < faceProblemCount; ++p) {
        const LineProblem& face = report.faces[p];
        if (face.lineCount > 0)
            problems.push_back({face.firstLine, std::string(faceProblemTexts[p]) + " (" +
                                                    counted(face.lineCount, "line") + ", " +
                                                    counted(face.count, "triangle") +
                                                    " left out)"});
    }
    if (report.nonFiniteVertices.lineCount > 0)
        problems.push_back({report.nonFiniteVertices.firstLine,
                            counted(report.nonFiniteVertices.count, "vertex", "vertices") +
                                " with a coordinate that is not a finite number (nan, inf or "
                                "too large)"});
    if (report.cutLines.lineCount > 0)
        problems.push_back({report.cutLines.firstLine,
                            counted(report.cutLines.lineCount, "line") + " longer than " +
                                std::to_string(maxLineLength) + " characters cut"});
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}
} // namespace

std::string scenePath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

LoadedFile loadReportedModel(Model& model, const std::string& path)
{
    const ObjReport report = readModelFile(model, path);
    LoadedFile loaded{report.contentHash, {}};
    for (const Problem& problem : fileProblems(report, model)) {
        const std::string line = problem.line > 0 ? ":" + std::to_string(problem.line) : "";
        std::fprintf(stderr, "skyvarn: %s%s: %s\n", path.c_str(), line.c_str(),
                     problem.text.c_str());
        if (problem.line == 0 && loaded.fileProblem.empty())
            loaded.fileProblem = problem.text;
    }
    return loaded;
}

std::string chooseSceneFolder(const std::string& sceneOption)
{
    if (!sceneOption.empty() || folderHoldsSceneFile(""))
        return sceneOption;
    return installedSceneFolder();
}

std::string checkSceneFolder(const std::string& folder)
{
    DIR* const directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        const int error = errno;
        return folder + ": " + std::strerror(error);
    }
    ::closedir(directory);
    return {};
}

std::uint64_t loadSceneModels(const std::string& folder)
{
    std::vector<std::uint64_t> fileHashes;
    for (const SceneModel& file : sceneModels)
        fileHashes.push_back(
            loadReportedModel(*file.model, scenePath(folder, file.fileName)).contentHash);
    return sceneKey(fileHashes);
}

std::string noSceneNotice(const std::string& folder)
{
    if (folderHoldsSceneFile(folder))
        return {};
    std::error_code error;
    const std::string shown =
        folder.empty() ? std::filesystem::current_path(error).string() : folder;
    return "No scene files in " + (shown.empty() ? std::string(".") : shown) +
           " (see skyvarn --help)";
}
