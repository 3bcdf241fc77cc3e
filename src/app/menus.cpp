// SPDX-License-Identifier: MIT
// The menu tree as tables, and the settings each entry changes on every model of the scene.
#include "app/menus.h"

#include "frame/clock.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/race.h"
#include "render/materials.h"

#include <GL/freeglut.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr int noRaceNoticeMs = 3000; // how long Start Race says so in the model view

// The labels are shown as users know them, "Vizualization" included.
const MenuEntry texturingEntries[] = {{"On", texturingOnValue}, {"Off", texturingOffValue}};
const MenuEntry textureEntries[] = {{"Replace", textureReplaceValue}, {"Blend", textureBlendValue}};
// These values continue the numbering of the other three texturing sub-menus, because all four
// call onTexturingMenu, which is given a number and no hint of the sub-menu it came from. Two
// entries with one value would do the same thing.
const MenuEntry minificationEntries[] = {{"Simple", minificationSimpleValue},
                                         {"Smooth", minificationSmoothValue}};
const MenuEntry magnificationEntries[] = {{"Simple", magnificationSimpleValue},
                                          {"Smooth", magnificationSmoothValue}};
const MenuEntry materialsEntries[] = {{"Diffuse", diffuseMaterialsValue},
                                      {"Specular", specularMaterialsValue},
                                      {"Design", designMaterialsValue}};
const MenuEntry shadingEntries[] = {{"Flat", flatShadingValue}, {"Smooth", smoothShadingValue}};
const MenuEntry viewEntries[] = {{"Overview", overviewValue}, {"First Person", firstPersonValue}};
const MenuEntry edgesEntries[] = {{"ON", edgesShownValue}, {"OFF", edgesHiddenValue}};
// onNavigationMenu stores the value it gets as the target itself, with no table between, and
// accepts what lies from navCamera to navPlayer. An entry outside that range would be ignored.
const MenuEntry navigationEntries[] = {
    {"Camera", navCamera}, {"Light", navLight}, {"Player", navPlayer}};
// Per-Face Normals sends the value of the Crease Angle entry "Off", so both set an angle of 0. The
// two per-vertex entries change the weighting and leave the stored angle as it is.
const MenuEntry normalsEntries[] = {{"Per-Face Normals", creaseOffValue},
                                    {"Per-Vertex Normals", plainNormalsValue},
                                    {"Per-Vertex Weighted Normals", weightedNormalsValue}};
const MenuEntry vizualizationEntries[] = {{"ON", normalsShownValue}, {"OFF", normalsHiddenValue}};

// The Crease Angle entries and the angle each sets.
struct CreaseChoice {
    const char* label;
    int value;
    float degrees;
};
// One table feeds both sides: menuEntries takes the labels and values for the menu, onNormalsMenu
// looks up the degrees. A new row needs a value that normalsSwitches does not use, since that
// table is searched first.
constexpr CreaseChoice creaseChoices[] = {{"Off", creaseOffValue, 0},
                                          {"15 degrees", crease15Value, 15},
                                          {"25 degrees", crease25Value, 25},
                                          {"35 degrees", crease35Value, 35}};

template <std::size_t count>
constexpr std::array<MenuEntry, count> menuEntries(const CreaseChoice (&choices)[count])
{
    std::array<MenuEntry, count> entries{};
    for (std::size_t i = 0; i < count; ++i)
        entries[i] = {choices[i].label, choices[i].value};
    return entries;
}
// The sub-menu table keeps a pointer into this array, so it has to be a named object that lives as
// long as the program; a temporary would leave the pointer dangling.
constexpr std::array creaseEntries = menuEntries(creaseChoices);

// In the model view the menu shapes the model alone: its ground and sky keep their designed look.
template <typename Change> void forEachModel(Change change)
{
    if (viewer.modelView) {
        change(viewedModel);
        return;
    }
    for (std::size_t i = 0; i < SceneList.size(); ++i)
        change(*SceneList[i]);
}

void setCreaseAngleEverywhere(float angle)
{
    // In the model view this reaches the viewed model alone, yet the angle is recorded in the
    // viewer in either view.
    forEachModel([angle](Model& m) { m.setCreaseAngle(angle); });
    viewer.currentCreaseAngle = angle;
}

void setWeightingEverywhere(bool weighted)
{
    // The flag goes in before computeNormals, so that each model's normals are worked out with the
    // new choice already in place.
    forEachModel([weighted](Model& m) {
        m.weightedNormals = weighted;
        m.computeNormals();
    });
    viewer.weightedCreasing = weighted;
}

// An entry that turns one switch of every model on or off.
struct ModelSwitch {
    int value;
    // A pointer to member names a bool of Model without naming a model, which lets one row serve
    // whichever models forEachModel visits.
    bool Model::*field;
    bool on;
};
constexpr ModelSwitch texturingSwitches[] = {
    {texturingOnValue, &Model::texturingOn, true},
    {texturingOffValue, &Model::texturingOn, false},
    {textureReplaceValue, &Model::textureReplace, true},
    {textureBlendValue, &Model::textureReplace, false},
    {magnificationSimpleValue, &Model::magnifySmooth, false},
    {magnificationSmoothValue, &Model::magnifySmooth, true},
    {minificationSimpleValue, &Model::minifySmooth, false},
    {minificationSmoothValue, &Model::minifySmooth, true},
};
constexpr ModelSwitch normalsSwitches[] = {
    {normalsShownValue, &Model::showNormals, true},
    {normalsHiddenValue, &Model::showNormals, false},
    {edgesShownValue, &Model::showEdges, true},
    {edgesHiddenValue, &Model::showEdges, false},
};

// Sets the switch of the entry with this value on every model; false when no entry has it.
template <std::size_t count>
bool setSwitchEverywhere(const ModelSwitch (&switches)[count], int value)
{
    for (const ModelSwitch& entry : switches) {
        if (entry.value == value) {
            // Member access binds tighter than .*, so entry.field is read first and then applied
            // to the model. With textureBlendValue, 3, the fourth texturing row matches and
            // textureReplace becomes false.
            forEachModel([&entry](Model& m) { m.*entry.field = entry.on; });
            return true;
        }
    }
    return false;
}

// The count comes from the array's own type, so it cannot disagree with the entries. Only a
// pointer to them is kept, not a copy. The second overload does the same for the std::array of
// crease entries.
template <std::size_t count>
constexpr SubMenu subMenu(const char* label, void (*callback)(int),
                          const MenuEntry (&entries)[count])
{
    return {label, callback, entries, count};
}
template <std::size_t count>
constexpr SubMenu subMenu(const char* label, void (*callback)(int),
                          const std::array<MenuEntry, count>& entries)
{
    return {label, callback, entries.data(), count};
}

} // namespace

// The position in this table is also the index into menuIds in buildMenus. The order users see
// comes from mainMenuOrder.
const SubMenu subMenus[12] = {
    subMenu("Texturing", onTexturingMenu, texturingEntries),
    subMenu("Texture", onTexturingMenu, textureEntries),
    subMenu("Minification", onTexturingMenu, minificationEntries),
    subMenu("Magnification", onTexturingMenu, magnificationEntries),
    subMenu("Materials", onMaterialsMenu, materialsEntries),
    subMenu("Shading", onShadingMenu, shadingEntries),
    subMenu("View", onViewMenu, viewEntries),
    subMenu("Edges", onNormalsMenu, edgesEntries),
    subMenu("Navigation", onNavigationMenu, navigationEntries),
    subMenu("Normals", onNormalsMenu, normalsEntries),
    subMenu("Normal Vizualization", onNormalsMenu, vizualizationEntries),
    subMenu("Crease Angle", onNormalsMenu, creaseEntries),
};

const MenuEntry mainMenuEntries[3] = {{"Quit", quitValue},
                                      {"Show/Hide Instructions", instructionsValue},
                                      {"Start Race", startRaceValue}};

// buildMenus matches these names to the sub-menu labels by their text. A label spelt differently
// here matches nothing, and its sub-menu is silently missing from the main menu.
const char* const mainMenuOrder[12] = {"Crease Angle", "Normal Vizualization",
                                       "Normals",      "Navigation",
                                       "View",         "Shading",
                                       "Materials",    "Edges",
                                       "Texturing",    "Texture",
                                       "Minification", "Magnification"};

void buildMenus()
{
    int menuIds[std::size(subMenus)] = {};
    for (std::size_t i = 0; i < std::size(subMenus); ++i) {
        const SubMenu& sub = subMenus[i];
        // GLUT makes a newly created menu the current one, and glutAddMenuEntry adds to the
        // current menu, so each sub-menu is filled before the next is created.
        menuIds[i] = glutCreateMenu(sub.callback);
        for (std::size_t e = 0; e < sub.entryCount; ++e)
            glutAddMenuEntry(sub.entries[e].label, sub.entries[e].value);
    }
    // Created last, the main menu stays current for the rest of the function: its entries, its
    // sub-menus and the right button all go to it. The sub-menus must exist by then, as they are
    // attached by id.
    glutCreateMenu(onMainMenu);
    for (const MenuEntry& entry : mainMenuEntries)
        glutAddMenuEntry(entry.label, entry.value);
    for (const char* label : mainMenuOrder) {
        // The first name, "Crease Angle", is found at index 11, so menuIds[11] is attached first.
        for (std::size_t i = 0; i < std::size(subMenus); ++i) {
            if (std::strcmp(subMenus[i].label, label) == 0)
                glutAddSubMenu(label, menuIds[i]);
        }
    }
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

void onTexturingMenu(int value)
{
    // The table is applied before the sky is set back; in the other order, switching every model
    // on could undo the sky's exception.
    setSwitchEverywhere(texturingSwitches, value);
    if (value == texturingOnValue)
        skyModel.texturingOn = false; // the sky is never textured
}

void onMaterialsMenu(int value)
{
    switch (value) {
    case diffuseMaterialsValue:
        viewer.designMaterials = false;
        forEachModel(applyDiffuseMaterial);
        break;
    case specularMaterialsValue:
        viewer.designMaterials = false;
        forEachModel(applySpecularMaterial);
        break;
    case designMaterialsValue:
        viewer.designMaterials = true;
        // Called once and without a model, unlike the diffuse and specular functions, which
        // forEachModel runs for each model in view.
        applyDesignMaterials();
        break;
    default:
        break;
    }
}

void onShadingMenu(int value)
{
    // The shading model is OpenGL state rather than a setting of the models, so it holds for
    // whatever is drawn afterwards until it is changed again.
    glShadeModel(value == flatShadingValue ? GL_FLAT : GL_SMOOTH);
}

void onViewMenu(int value)
{
    // The view and the navigation target change together, so the keys steer what the new view is
    // about. The Navigation menu can still pick another target afterwards.
    switch (value) {
    case overviewValue:
        viewer.firstPerson = 0;
        viewer.navTarget = navCamera;
        break;
    case firstPersonValue:
        viewer.firstPerson = 1;
        viewer.navTarget = navPlayer;
        break;
    default:
        break;
    }
}

void onNavigationMenu(int value)
{
    if (value >= navCamera && value <= navPlayer)
        viewer.navTarget = value;
}

void onNormalsMenu(int value)
{
    // The value is tried as a switch, then as a crease angle, then as a weighting. For example 2
    // is no switch and sets 25 degrees, while 7 passes both tables and turns weighting off.
    if (setSwitchEverywhere(normalsSwitches, value))
        return;
    for (const CreaseChoice& choice : creaseChoices) {
        if (choice.value == value) {
            setCreaseAngleEverywhere(choice.degrees);
            return;
        }
    }
    switch (value) {
    case weightedNormalsValue:
        setWeightingEverywhere(true);
        break;
    case plainNormalsValue:
        setWeightingEverywhere(false);
        break;
    default:
        break;
    }
}

void onMainMenu(int value)
{
    switch (value) {
    case quitValue:
        // std::exit does not return, so the case needs no break.
        std::exit(0);
    case instructionsValue:
        viewer.showInstructions = !viewer.showInstructions;
        break;
    case startRaceValue:
        if (viewer.modelView) { // no course to race on: nothing changes but the notice
            showNotice(viewer, "No race course in the model view", elapsedMilliseconds(),
                       noRaceNoticeMs);
            break;
        }
        // The race starts at its start pose, seen in First Person.
        viewer.playerPosition = raceStartPose.position;
        viewer.playerHeading = raceStartPose.headingDegrees;
        // Calling the View callback directly also makes the player the navigation target, just as
        // choosing First Person does. The pose is already set by then, and the race clock starts
        // last.
        onViewMenu(firstPersonValue);
        startRace(race, elapsedMilliseconds());
        break;
    default:
        break;
    }
}
