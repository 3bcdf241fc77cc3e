// SPDX-License-Identifier: MIT
// The keyboard callbacks: a key of the four held pairs records its value for the next frame, F12
// asks for a screenshot of it; ESC quits.
#pragma once

void onKeyDown(unsigned char key, int x, int y);
void onKeyUp(unsigned char key, int x, int y);
void onSpecialDown(int key, int x, int y);
void onSpecialUp(int key, int x, int y);
