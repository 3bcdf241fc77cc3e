// The menu tree and the settings each entry changes.
#include "app/menus.h"

void buildMenus() {}
void onTexturingMenu(int) {}
void onMaterialsMenu(int) {}
void onShadingMenu(int) {}
void onViewMenu(int) {}
void onNavigationMenu(int) {}
void onNormalsMenu(int) {}
void onMainMenu(int) {}
