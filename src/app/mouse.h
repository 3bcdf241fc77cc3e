// SPDX-License-Identifier: MIT
// The mouse callbacks on the main window, outside the right-button menu.
#pragma once

void onMouseButton(int button, int state, int x, int y);
