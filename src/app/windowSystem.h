// SPDX-License-Identifier: MIT
// What the program asks of the X window system itself, beside what GLUT does for it.
#pragma once

#include <string>

// Why no window can be opened on the display GLUT would use (the -display name, or DISPLAY when
// that is empty), as one line for the user; empty when the display opens.
std::string displayProblem(const std::string& displayName);

// Puts the menu's router between the X server and GLUT, for the window just created (its GL
// context is current). From then on a release near the press that opened a menu picks nothing,
// a press off every menu closes the menus and reaches nothing else, and ESC closes an open menu.
void routeMenuInput();

// The menu status callback: while a menu is open the program holds the pointer and the keyboard;
// when the menus close, the held keys are set to what the keyboard holds.
void onMenuStatus(int status, int x, int y);

// A right press reached the mouse callback: GLUT opened no menu for it.
void onRightPressWithoutMenu();
