// SPDX-License-Identifier: MIT
// Material presets: plain values written into the models, no GL calls. Only the red, green and
// blue components are ever written; every alpha keeps whatever it had.
#include "render/materials.h"

#include "mesh/rgb.h"
#include "mesh/scene.h"
#include "texture/textures.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// One model's row of the Design preset. Scale, position and the filter switches are only
// written where the row says so.
struct DesignMaterial {
    Model* model;
    Rgb color;
    Rgb ambient;
    Rgb diffuse;
    Rgb specular;
    Rgb emission;
    std::uint8_t shininess;
    bool setsScale;
    float scale;
    bool setsPosition; // the static scenery sits at sceneryPosition; the rest is placed per frame
    const TextureMipChain* texture;
    bool texturingOn;
    bool setsFilters; // minifySmooth and magnifySmooth both turned on
};

constexpr Vec3 sceneryPosition = {-62, 0, 62};
constexpr Rgb dim = {0.1f, 0.1f, 0.1f};
constexpr Rgb grey = {0.3f, 0.3f, 0.3f};
constexpr Rgb buildingsColor = {210.0f / 255.0f, 105.0f / 255.0f, 30.0f / 255.0f};
constexpr Rgb skyEmission = {0.529f, 0.807f, 0.98f};
constexpr Rgb saucerGlow = {0.5f, 0, 0.5f}; // animated by the frame while Design is on

// Each row in two lines: model, color, ambient, diffuse, specular, emission, shininess; then
// setsScale, scale, setsPosition, texture, texturingOn, setsFilters.
// clang-format off
const DesignMaterial designTable[] = {
    {&hcarModel,      black,          grey,  {0.6f, 0.8f, 0.9f},    dim,               dim,
                      64,  true,  0.3f,  false, &creamTexture,      false, false},
    {&buildingsModel, buildingsColor, grey,  {0.8f, 0.52f, 0.247f}, {0.5f, 0.4f, 0.3f}, black,
                      64,  true,  2,     true,  &brownGrainTexture, true,  true},
    {&groundModel,    black,          grey,  {0, 0.7f, 0.1f},       black,             black,
                      2,   true,  2,     true,  &greenTexture,      true,  true},
    {&roadsModel,     black,          dim,   {1, 0.9f, 0.7f},       dim,               black,
                      64,  true,  2,     true,  &creamTexture,      true,  true},
    {&skyModel,       black,          black, black,                 black,             skyEmission,
                      64,  false, 1,     false, &greenTexture,      false, false},
    {&concarModel,    black,          black, {0.8f, 0.6f, 0.3f},    black,             black,
                      32,  true,  0.35f, false, &creamTexture,      false, false},
    {&saucerModel,    black,          black, {0.1f, 0.8f, 0.1f},    black,             saucerGlow,
                      128, true,  0.9f,  false, &greenTexture,      true,  false},
};
// clang-format on
static_assert(std::size(designTable) == std::size(sceneModels), "one Design row per scene model");

// The model view's model: a light neutral grey that shows its shape, untextured until Texturing
// is turned on, then with the UV check. The framing places it, so the row sets no placement.
constexpr Rgb viewedGrey = {0.6f, 0.6f, 0.6f};
const DesignMaterial viewedDesign = {&viewedModel,    viewedGrey, grey,  viewedGrey, grey,
                                     black,           32,         false, 1,          false,
                                     &uvCheckTexture, false,      true};

void setRgb(float* target, Rgb value)
{
    target[0] = value.red;
    target[1] = value.green;
    target[2] = value.blue;
}

void applyDesign(const DesignMaterial& row)
{
    Model& m = *row.model;
    setRgb(m.color, row.color);
    setRgb(m.ambient, row.ambient);
    setRgb(m.diffuse, row.diffuse);
    setRgb(m.specular, row.specular);
    setRgb(m.emission, row.emission);
    m.shininess = row.shininess;
    if (row.setsScale)
        m.scale = row.scale;
    if (row.setsPosition)
        m.position = sceneryPosition;
    m.texture = *row.texture; // the model's own copy of all six levels
    m.texturingOn = row.texturingOn;
    if (row.setsFilters) {
        m.minifySmooth = true;
        m.magnifySmooth = true;
    }
}

void applyPreset(Model& m, Rgb diffuse, Rgb emission, Rgb specular)
{
    setRgb(m.diffuse, diffuse);
    setRgb(m.emission, emission);
    setRgb(m.specular, specular);
}

} // namespace

void applyDesignMaterials()
{
    for (std::size_t i = 0; i < std::size(designTable); ++i)
        applyDesign(designTable[i]);
    applyDesign(viewedDesign);
}

void applyDiffuseMaterial(Model& model)
{
    applyPreset(model, white, black, black);
}

void applySpecularMaterial(Model& model)
{
    applyPreset(model, white, black, white);
}

void applyDiffuseMaterials()
{
    for (Model* model : SceneList)
        applyDiffuseMaterial(*model);
}

void applySpecularMaterials()
{
    for (Model* model : SceneList)
        applySpecularMaterial(*model);
}
