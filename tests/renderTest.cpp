// SPDX-License-Identifier: MIT
// Material presets on the seven scene models: values, untouched fields and alpha, no display.
#include "mesh/scene.h"
#include "render/materials.h"
#include "texture/textures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

namespace {

constexpr float poisonColor = 0.77f; // a value no preset writes
// Exactly representable in binary, so the alpha check can compare with plain equality. It differs
// from poisonColor, and a preset that stored a full four-component colour with alpha 0 or 1 would
// be caught.
constexpr float poisonAlpha = 0.25f;
// Doubles as an expected result: the sky row lists it as its scale because the design preset
// leaves that field alone.
constexpr float poisonScale = 7;
constexpr Vec3 poisonPosition = {1, 2, 3};
constexpr Vec3 poisonRotation = {10, 20, 30};

// Byte i becomes seed * (i + 1) modulo 256. With seed 3 the chain starts 3, 6, 9 and wraps at i =
// 85, where 258 becomes 2. Different seeds give chains that differ from the first byte, so a model
// given the wrong texture fails the comparison.
void fillChain(TextureMipChain& chain, unsigned seed)
{
    for (std::size_t i = 0; i < chain.bytes.size(); ++i)
        chain.bytes[i] = static_cast<unsigned char>((i * seed + seed) & 0xFF);
}

// Every field a preset may or may not touch gets a value that no preset writes.
void poison(Model& m)
{
    // The arrays decay to pointers here, so the loop writes into the model itself and not into
    // copies.
    for (float* colour : {m.specular, m.diffuse, m.emission, m.ambient}) {
        colour[0] = colour[1] = colour[2] = poisonColor;
        colour[3] = poisonAlpha;
    }
    m.color[0] = m.color[1] = m.color[2] = poisonColor;
    m.shininess = 99;
    m.scale = poisonScale;
    m.position = poisonPosition;
    m.rotation = poisonRotation;
    m.creaseAngle = 15;
    // The flags start at values that expose a write: texturingOn and magnifySmooth are false, so a
    // row expecting true passes only if the preset set it. minifySmooth starts true, so it shows
    // only a preset that turns it off.
    m.texturingOn = false;
    m.minifySmooth = true;
    m.magnifySmooth = false;
    m.textureReplace = true;
    m.showNormals = true;
    m.showEdges = true;
    m.weightedNormals = true;
    // A fill that matches none of the three chains, whose first bytes are 3, 5 and 7, so a preset
    // that skips the texture copy is noticed.
    m.texture.bytes.fill(0xEE);
}

// Models, textures and SceneList are globals shared by the tests, so each test starts by
// overwriting them: recognisable bytes in the textures, poison in the models, and all the scene
// models in the list.
class Presets : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillChain(brownGrainTexture, 3);
        fillChain(greenTexture, 5);
        fillChain(creamTexture, 7);
        for (const SceneModel& entry : sceneModels) {
            SceneList.push_back(entry.model);
            poison(*entry.model);
        }
    }
    // Without this the next SetUp would append to the old entries and each model would be listed
    // twice.
    void TearDown() override { SceneList.clear(); }
};

// Compares three components only, within the few units in the last place that EXPECT_FLOAT_EQ
// allows; alpha has its own check. The trace adds the colour's name to a failure, since the three
// lines are shared by all callers.
void expectRgb(const float* actual, float r, float g, float b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(actual[0], r);
    EXPECT_FLOAT_EQ(actual[1], g);
    EXPECT_FLOAT_EQ(actual[2], b);
}

void expectAlphasUntouched(const Model& m)
{
    for (const float* colour : {m.specular, m.diffuse, m.emission, m.ambient})
        EXPECT_EQ(colour[3], poisonAlpha);
}

// Rows are filled by position, so reordering these members means reordering each row of the table
// as well.
struct DesignRow {
    const char* name;
    Model* model;
    float color[3], ambient[3], diffuse[3], specular[3], emission[3];
    int shininess;
    float scale; // poisonScale where the preset leaves it
    bool placed; // moved to (-62, 0, 62)
    const TextureMipChain* texture;
    bool texturingOn;
    bool filtersSet; // minifySmooth and magnifySmooth turned on
};

// Written out by hand from the designed materials; each row in two lines: name, model, color,
// ambient, diffuse, specular, emission; then shininess, scale, placed, texture, texturingOn,
// filtersSet.
// clang-format off
const DesignRow designRows[] = {
    {"hcar",      &hcarModel,      {0, 0, 0},       {0.3f, 0.3f, 0.3f}, {0.6f, 0.8f, 0.9f},
                  {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f},
                  64,  0.3f,        false, &creamTexture,      false, false},
    {"buildings", &buildingsModel, {0.8235294f, 0.4117647f, 0.11764706f}, {0.3f, 0.3f, 0.3f},
                  {0.8f, 0.52f, 0.247f}, {0.5f, 0.4f, 0.3f}, {0, 0, 0},
                  64,  2,           true,  &brownGrainTexture, true,  true},
    {"ground",    &groundModel,    {0, 0, 0},       {0.3f, 0.3f, 0.3f}, {0, 0.7f, 0.1f},
                  {0, 0, 0},          {0, 0, 0},
                  2,   2,           true,  &greenTexture,      true,  true},
    {"roads",     &roadsModel,     {0, 0, 0},       {0.1f, 0.1f, 0.1f}, {1, 0.9f, 0.7f},
                  {0.1f, 0.1f, 0.1f}, {0, 0, 0},
                  64,  2,           true,  &creamTexture,      true,  true},
    {"sky",       &skyModel,       {0, 0, 0},       {0, 0, 0},          {0, 0, 0},
                  {0, 0, 0},          {0.529f, 0.807f, 0.98f},
                  64,  poisonScale, false, &greenTexture,      false, false},
    {"concar",    &concarModel,    {0, 0, 0},       {0, 0, 0},          {0.8f, 0.6f, 0.3f},
                  {0, 0, 0},          {0, 0, 0},
                  32,  0.35f,       false, &creamTexture,      false, false},
    {"saucer",    &saucerModel,    {0, 0, 0},       {0, 0, 0},          {0.1f, 0.8f, 0.1f},
                  {0, 0, 0},          {0.5f, 0, 0.5f},
                  128, 0.9f,        false, &greenTexture,      true,  false},
};
// clang-format on

void expectDesignRow(const DesignRow& row)
{
    SCOPED_TRACE(row.name);
    const Model& m = *row.model;
    expectRgb(m.color, row.color[0], row.color[1], row.color[2], "color");
    expectRgb(m.ambient, row.ambient[0], row.ambient[1], row.ambient[2], "ambient");
    expectRgb(m.diffuse, row.diffuse[0], row.diffuse[1], row.diffuse[2], "diffuse");
    expectRgb(m.specular, row.specular[0], row.specular[1], row.specular[2], "specular");
    expectRgb(m.emission, row.emission[0], row.emission[1], row.emission[2], "emission");
    EXPECT_EQ(m.shininess, row.shininess);
    EXPECT_FLOAT_EQ(m.scale, row.scale);
    const Vec3 position = row.placed ? Vec3{-62, 0, 62} : poisonPosition;
    EXPECT_EQ(m.position.x, position.x);
    EXPECT_EQ(m.position.y, position.y);
    EXPECT_EQ(m.position.z, position.z);
    // Compares contents, not addresses: the model holds its own bytes, and a copy that stopped
    // early would leave 0xEE behind.
    EXPECT_TRUE(m.texture.bytes == row.texture->bytes) << "texture copy";
    EXPECT_EQ(m.texturingOn, row.texturingOn);
    EXPECT_EQ(m.minifySmooth, true); // set by the row, or left at its poisoned value
    EXPECT_EQ(m.magnifySmooth, row.filtersSet);
    // Never touched by the preset.
    expectAlphasUntouched(m);
    // One combined check: poison set all four to true, so a preset that clears one of them fails
    // here.
    EXPECT_TRUE(m.textureReplace && m.showNormals && m.showEdges && m.weightedNormals);
    EXPECT_EQ(m.creaseAngle, 15);
    EXPECT_EQ(m.rotation.y, poisonRotation.y);
}

} // namespace

TEST_F(Presets, DesignAfterDiffuseGivesBackTheWholeTable)
{
    applyDesignMaterials();
    // Puts white diffuse, black specular and black emission over the design, so the second design
    // call has to write those colours again. The saucer's emission, for example, goes from (0.5,
    // 0, 0.5) to black and back.
    applyDiffuseMaterials();
    applyDesignMaterials();
    for (const DesignRow& row : designRows)
        expectDesignRow(row);
}

TEST_F(Presets, DiffuseAndSpecularChangeOnlyTheirThreeColours)
{
    struct Case {
        const char* name;
        void (*apply)();
        // Expected value of each specular component, the one result in which the two presets
        // differ.
        float specular;
    };
    const Case cases[] = {{"diffuse", applyDiffuseMaterials, 0},
                          {"specular", applySpecularMaterials, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the table before each case, so the specular pass does not start from what the
        // diffuse pass left.
        applyDesignMaterials();
        c.apply();
        for (const DesignRow& row : designRows) {
            SCOPED_TRACE(row.name);
            const Model& m = *row.model;
            expectRgb(m.diffuse, 1, 1, 1, "diffuse");
            expectRgb(m.emission, 0, 0, 0, "emission");
            expectRgb(m.specular, c.specular, c.specular, c.specular, "specular");
            // From here on the expected values come from the design row, because neither preset
            // may change these fields.
            expectRgb(m.ambient, row.ambient[0], row.ambient[1], row.ambient[2], "ambient");
            expectRgb(m.color, row.color[0], row.color[1], row.color[2], "color");
            EXPECT_EQ(m.shininess, row.shininess);
            EXPECT_EQ(m.texturingOn, row.texturingOn);
            EXPECT_FLOAT_EQ(m.scale, row.scale);
            expectAlphasUntouched(m);
        }
    }
}

TEST_F(Presets, DiffuseAndSpecularWalkOnlyTheSceneList)
{
    // Replaces the full list with the sky alone. No design preset has run, so a model outside the
    // list must still hold the poison colour 0.77.
    SceneList.assign({&skyModel});
    applySpecularMaterials();
    expectRgb(skyModel.specular, 1, 1, 1, "sky in the list");
    expectRgb(hcarModel.specular, poisonColor, poisonColor, poisonColor, "car not in the list");
}
