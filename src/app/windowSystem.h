// SPDX-License-Identifier: MIT
// What the program asks of the X window system itself, beside what GLUT does for it.
#pragma once

#include <string>

// Why no window can be opened on the display GLUT would use (the -display name, or DISPLAY when
// that is empty), as one line for the user; empty when the display opens.
std::string displayProblem(const std::string& displayName);

// The menu status callback: when a menu comes into use, ends the pointer grab that the press
// which opened it started, so that a press, a drag and a release pick the entry under the pointer.
void onMenuStatus(int status, int x, int y);
