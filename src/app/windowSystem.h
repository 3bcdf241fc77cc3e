// SPDX-License-Identifier: MIT
// What the program asks of the X window system itself, beside what GLUT does for it.
#pragma once

#include <string>

// Why no window can be opened on the display GLUT would use (the -display name, or DISPLAY when
// that is empty), as one line for the user; empty when the display opens.
std::string displayProblem(const std::string& displayName);

// The menu status callback. While a menu is open, a release picks the entry under the pointer
// after a drag too, and a press or a release off every menu picks none, wherever the window is.
void onMenuStatus(int status, int x, int y);
