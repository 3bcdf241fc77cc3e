// The menu tree as tables, and the settings each entry changes on every model of the scene.
#include "app/menus.h"

#include "frame/clock.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "race/race.h"
#include "render/materials.h"

#include <GL/freeglut.h>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

const MenuEntry texturingEntries[] = {{"On", 0}, {"Off", 1}};
const MenuEntry textureEntries[] = {{"Replace", 2}, {"Blend", 3}};
const MenuEntry minificationEntries[] = {{"Simple", 6}, {"Smooth", 7}};
const MenuEntry magnificationEntries[] = {{"Simple", 4}, {"Smooth", 5}};
const MenuEntry materialsEntries[] = {{"Diffuse", 0}, {"Specular", 1}, {"Design", 2}};
const MenuEntry shadingEntries[] = {{"Flat", 0}, {"Smooth", 1}};
const MenuEntry viewEntries[] = {{"Overview", 0}, {"First Person", 1}};
const MenuEntry edgesEntries[] = {{"ON", 8}, {"OFF", 9}};
const MenuEntry navigationEntries[] = {{"Camera", 0}, {"Light", 1}, {"Player", 2}};
const MenuEntry normalsEntries[] = {
    {"Per-Face Normals", 0}, {"Per-Vertex Normals", 7}, {"Per-Vertex Weighted Normals", 6}};
const MenuEntry vizualizationEntries[] = {{"ON", 4}, {"OFF", 5}};
const MenuEntry creaseEntries[] = {
    {"Off", 0}, {"15 degrees", 1}, {"25 degrees", 2}, {"35 degrees", 3}};

constexpr float creaseAngles[] = {0, 15, 25, 35}; // degrees, by Crease Angle value

template <typename Change> void forEachModel(Change change)
{
    for (std::size_t i = 0; i < SceneList.size(); ++i)
        change(*SceneList[i]);
}

void setCreaseAngleEverywhere(int value)
{
    const float angle = creaseAngles[value];
    forEachModel([angle](Model& m) { m.setCreaseAngle(angle); });
    viewer.currentCreaseAngle = angle;
}

void setWeightingEverywhere(bool weighted)
{
    forEachModel([weighted](Model& m) {
        m.weightedNormals = weighted;
        m.computeNormals();
    });
    viewer.weightedCreasing = weighted;
}

template <std::size_t count>
constexpr SubMenu subMenu(const char* label, void (*callback)(int),
                          const MenuEntry (&entries)[count])
{
    return {label, callback, entries, count};
}

} // namespace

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

const MenuEntry mainMenuEntries[3] = {
    {"Quit", 0}, {"Show/Hide Instructions", 1}, {"Start Race", 2}};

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
        menuIds[i] = glutCreateMenu(sub.callback);
        for (std::size_t e = 0; e < sub.entryCount; ++e)
            glutAddMenuEntry(sub.entries[e].label, sub.entries[e].value);
    }
    glutCreateMenu(onMainMenu);
    for (const MenuEntry& entry : mainMenuEntries)
        glutAddMenuEntry(entry.label, entry.value);
    for (const char* label : mainMenuOrder) {
        for (std::size_t i = 0; i < std::size(subMenus); ++i) {
            if (std::strcmp(subMenus[i].label, label) == 0)
                glutAddSubMenu(label, menuIds[i]);
        }
    }
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

void onTexturingMenu(int value)
{
    switch (value) {
    case 0:
        forEachModel([](Model& m) { m.texturingOn = true; });
        skyModel.texturingOn = false; // the sky is never textured
        break;
    case 1:
        forEachModel([](Model& m) { m.texturingOn = false; });
        break;
    case 2:
        forEachModel([](Model& m) { m.textureReplace = true; });
        break;
    case 3:
        forEachModel([](Model& m) { m.textureReplace = false; });
        break;
    case 4:
        forEachModel([](Model& m) { m.magnifySmooth = false; });
        break;
    case 5:
        forEachModel([](Model& m) { m.magnifySmooth = true; });
        break;
    case 6:
        forEachModel([](Model& m) { m.minifySmooth = false; });
        break;
    case 7:
        forEachModel([](Model& m) { m.minifySmooth = true; });
        break;
    default:
        break;
    }
}

void onMaterialsMenu(int value)
{
    switch (value) {
    case 0:
        viewer.designMaterials = false;
        applyDiffuseMaterials();
        break;
    case 1:
        viewer.designMaterials = false;
        applySpecularMaterials();
        break;
    case 2:
        viewer.designMaterials = true;
        applyDesignMaterials();
        break;
    default:
        break;
    }
}

void onShadingMenu(int value)
{
    glShadeModel(value == 0 ? GL_FLAT : GL_SMOOTH);
}

void onViewMenu(int value)
{
    switch (value) {
    case 0:
        viewer.firstPerson = 0;
        viewer.navTarget = navCamera;
        break;
    case 1:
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
    switch (value) {
    case 0:
    case 1:
    case 2:
    case 3:
        setCreaseAngleEverywhere(value);
        break;
    case 4:
        forEachModel([](Model& m) { m.showNormals = true; });
        break;
    case 5:
        forEachModel([](Model& m) { m.showNormals = false; });
        break;
    case 6:
        setWeightingEverywhere(true);
        break;
    case 7:
        setWeightingEverywhere(false);
        break;
    case 8:
        forEachModel([](Model& m) { m.showEdges = true; });
        break;
    case 9:
        forEachModel([](Model& m) { m.showEdges = false; });
        break;
    default:
        break;
    }
}

void onMainMenu(int value)
{
    switch (value) {
    case 0:
        std::exit(0);
    case 1:
        viewer.showInstructions = !viewer.showInstructions;
        break;
    case 2:
        startRace(viewer, elapsedMilliseconds());
        break;
    default:
        break;
    }
}
