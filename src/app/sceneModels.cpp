// Where the scene comes from (--scene, the working directory or the installed scene) and the
// reading of the seven scene files into their models, with a line on standard error for each file
// that gives trouble.
#include "app/sceneModels.h"

#include "mesh/objLineReader.h"
#include "mesh/objLoader.h"
#include "mesh/scene.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

struct SceneFile {
    Model* model;
    const char* name;
};

const SceneFile sceneFiles[] = {
    {&hcarModel, "hcar.obj"},     {&buildingsModel, "buildings.obj"},
    {&groundModel, "ground.obj"}, {&roadsModel, "roads.obj"},
    {&skyModel, "sky.obj"},       {&concarModel, "concar.obj"},
    {&saucerModel, "saucer.obj"},
};

std::string scenePath(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

// Any entry of one of the seven names counts, even one that cannot be read: its model reports it.
bool workingDirectoryHoldsSceneFile()
{
    for (const SceneFile& file : sceneFiles) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(file.name, error)))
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

std::string counted(long count, const char* thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// What is wrong with a loaded file, for a user; empty when nothing is.
std::string problemText(const ObjReport& report, const Model& model)
{
    if (report.openError != 0)
        return std::string("cannot be opened: ") + std::strerror(report.openError);
    if (report.isDirectory)
        return "is a directory";
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : "; ") + part;
    };
    if (model.faces.empty())
        add(counted(report.lineCount, "line") + " read but no triangles");
    if (report.skippedTriangles > 0)
        add(counted(report.skippedTriangles, "triangle") +
            " skipped for vertex indices out of range");
    if (report.cutLineCount > 0)
        add(counted(report.cutLineCount, "line") + " longer than " + std::to_string(maxLineLength) +
            " characters cut");
    return text;
}

} // namespace

std::string chooseSceneFolder(const std::string& sceneOption)
{
    if (!sceneOption.empty() || workingDirectoryHoldsSceneFile())
        return sceneOption;
    return installedSceneFolder();
}

void loadSceneModels(const std::string& folder)
{
    for (const SceneFile& file : sceneFiles) {
        const std::string path = scenePath(folder, file.name);
        const ObjReport report = loadObjReporting(*file.model, path.c_str());
        const std::string problem = problemText(report, *file.model);
        if (!problem.empty())
            std::fprintf(stderr, "skyvarn: %s: %s\n", path.c_str(), problem.c_str());
    }
}
