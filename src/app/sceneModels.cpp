// The scene list and the seven models, built before main in this order and filled from their
// files by main once it knows the scene folder; only the program links this file, so test
// programs do not read scene files when they start.
#include "app/sceneModels.h"

#include "mesh/scene.h"

#include <filesystem>
#include <system_error>

// Defined first so that it is constructed before the models and destroyed after them.
std::vector<Model*> SceneList;

Model hcarModel;
Model buildingsModel;
Model groundModel;
Model roadsModel;
Model skyModel;
Model concarModel;
Model saucerModel;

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

} // namespace

std::string chooseSceneFolder(const std::string& sceneOption)
{
    if (!sceneOption.empty() || workingDirectoryHoldsSceneFile())
        return sceneOption;
    return installedSceneFolder();
}

void loadSceneModels(const std::string& folder)
{
    for (const SceneFile& file : sceneFiles)
        file.model->loadObj(scenePath(folder, file.name).c_str());
}
