// The right-button menu tree and its callbacks.
#pragma once

void buildMenus();

void onTexturingMenu(int value);
void onMaterialsMenu(int value);
void onShadingMenu(int value);
void onViewMenu(int value);
void onNavigationMenu(int value);
void onNormalsMenu(int value);
void onMainMenu(int value);
