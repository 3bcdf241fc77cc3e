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
