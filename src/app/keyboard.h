// SPDX-License-Identifier: MIT
// The keyboard callbacks: a key of the four held pairs records its value for the next frame, F12
// asks for a screenshot of it; ESC quits.
#pragma once

#include <functional>

void onKeyDown(unsigned char key, int x, int y);
void onKeyUp(unsigned char key, int x, int y);
void onSpecialDown(int key, int x, int y);
void onSpecialUp(int key, int x, int y);

// Sets each pair from the keys down now, for when releases or presses may have gone elsewhere (to
// an open menu): a pair keeps its value while the key that set it is down, takes the other key's
// value when only that one is down, and is 0 when neither is. isDown(special, key) takes a
// lower-case character or a GLUT_KEY_... code.
void matchHeldKeys(const std::function<bool(bool special, int key)>& isDown);
