// SPDX-License-Identifier: MIT
// What the right-button menu needs from the window system so that a press, a drag and a release
// pick the entry under the pointer.
#pragma once

// The menu status callback: when a menu comes into use, ends the pointer grab that the press
// which opened it started.
void onMenuStatus(int status, int x, int y);
