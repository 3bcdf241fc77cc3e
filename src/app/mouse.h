// SPDX-License-Identifier: MIT
// The mouse callbacks on the main window, outside the right-button menu: they record a left drag
// and the wheel for the next frame, which turns them into the keys' navigation steps.
#pragma once

void onMouseButton(int button, int state, int x, int y);
void onMouseMotion(int x, int y);
void onMouseWheel(int wheel, int direction, int x, int y);

// A menu opened: a drag under way ends there, whatever becomes of its button.
void endDrag();
