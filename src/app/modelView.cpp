// SPDX-License-Identifier: MIT
// Start-up of the model view: reading, texture coordinates as exported, framing.
#include "app/modelView.h"

#include "app/sceneModels.h"
#include "frame/framing.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"

#include <filesystem>
#include <system_error>

namespace {

// The loader divides every "vt" value by 32, the city's texel units. A model's own map is made
// for 0..1 over the whole texture, so the model view takes that back; a power of two, so the
// file's values come back exactly.
constexpr float cityTexelUnits = 32;
// Normal lines are this share of the bounding sphere's radius, whatever the model's units.
constexpr float normalLineShare = 0.04f;

struct SceneryFile {
    Model* model;
    const char* fileName;
};
const SceneryFile sceneryFiles[] = {{&groundModel, "ground.obj"}, {&skyModel, "sky.obj"}};

// A ground or sky that is not there is no problem here: the model then stands on the clear
// colour. One that is there but gives trouble is named as in the city.
void loadScenery(const std::string& folder)
{
    for (const SceneryFile& file : sceneryFiles) {
        const std::string path = scenePath(folder, file.fileName);
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            loadReportedModel(*file.model, path);
    }
}

void useExportedTexCoords(Model& model)
{
    for (TexCoord& t : model.texCoords) {
        t.u *= cityTexelUnits;
        t.v *= cityTexelUnits;
    }
}

std::string baseName(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

} // namespace

std::string modelViewTitle(const std::string& path)
{
    return "Skyvarn - " + baseName(path);
}

void openModelView(const std::string& path, const std::string& sceneFolder, bool fileNormals)
{
    viewer.modelView = true;
    loadScenery(sceneFolder);
    const LoadedFile file = loadReportedModel(viewedModel, path);
    useExportedTexCoords(viewedModel);
    // Triangles whose corners lack file normals keep the program's own, so a file with none
    // looks as it does without the option.
    viewedModel.useFileNormals = fileNormals;
    if (viewedModel.faces.empty())
        viewer.notice = baseName(path) + ": " +
                        (file.fileProblem.empty() ? std::string("no triangles") : file.fileProblem);
    const Framing framing = frameBounds(centreOnOrigin(viewedModel));
    viewedModel.position = framing.position;
    viewedModel.scale = framing.scale;
    viewedModel.normalLineLength = normalLineShare * framedRadius / framing.scale;
    viewer.cameraTarget = framing.centre;
    viewer.cameraEye = framing.eye;
    viewer.homeEye = framing.eye;
}
