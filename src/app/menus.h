// SPDX-License-Identifier: MIT
// The right-button menu tree and its callbacks.
#pragma once

#include <cstddef>

struct MenuEntry {
    const char* label;
    int value;
};

struct SubMenu {
    const char* label; // as shown in the main menu
    void (*callback)(int value);
    const MenuEntry* entries;
    std::size_t entryCount;
};

// The values the entries send, named once for the tables and the callbacks. Sub-menus that share
// a callback share one numbering.
enum TexturingMenuValue {
    texturingOnValue = 0,
    texturingOffValue = 1,
    textureReplaceValue = 2,
    textureBlendValue = 3,
    magnificationSimpleValue = 4,
    magnificationSmoothValue = 5,
    minificationSimpleValue = 6,
    minificationSmoothValue = 7,
};
enum MaterialsMenuValue {
    diffuseMaterialsValue = 0,
    specularMaterialsValue = 1,
    designMaterialsValue = 2
};
enum ShadingMenuValue { flatShadingValue = 0, smoothShadingValue = 1 };
enum ViewMenuValue { overviewValue = 0, firstPersonValue = 1 };
// The Navigation entries send the navigation targets themselves.
enum NormalsMenuValue {
    creaseOffValue = 0, // also Per-Face Normals
    crease15Value = 1,
    crease25Value = 2,
    crease35Value = 3,
    normalsShownValue = 4,
    normalsHiddenValue = 5,
    weightedNormalsValue = 6,
    plainNormalsValue = 7,
    edgesShownValue = 8,
    edgesHiddenValue = 9,
};
enum MainMenuValue { quitValue = 0, instructionsValue = 1, startRaceValue = 2 };

// The twelve sub-menus in creation order, and the order in which the main menu lists them after
// its own three entries.
extern const SubMenu subMenus[12];
extern const MenuEntry mainMenuEntries[3];
extern const char* const mainMenuOrder[12];

// Creates the tree once and attaches the main menu to the right button.
void buildMenus();

// Each takes the chosen entry's value; values that no entry sends do nothing. None of them draws
// or asks for a redisplay: the next frame shows the change.
void onTexturingMenu(int value);
void onMaterialsMenu(int value);
void onShadingMenu(int value);
void onViewMenu(int value);
void onNavigationMenu(int value);
void onNormalsMenu(int value);
void onMainMenu(int value);
