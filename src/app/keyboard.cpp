// SPDX-License-Identifier: MIT
// Held-key bookkeeping for the arrow keys and A/S, Q/W; Home asks for the first view, F12 for a
// screenshot; ESC quits.
#include "app/keyboard.h"

#include "frame/viewerState.h"

#include <GL/freeglut.h>
#include <cctype>
#include <cstdlib>

namespace {

constexpr unsigned char escapeKey = 27;

// A key of one of the four pairs: pressing it sets its pair's held-key value, releasing it (or
// the other key of the pair) clears the value.
struct HeldKey {
    bool special; // a GLUT special key (the arrows) rather than a character
    int key;      // lower-case character or GLUT_KEY_... code
    int ViewerState::*pair;
    int value;
};
constexpr HeldKey heldKeys[] = {
    {false, 'a', &ViewerState::zoomKey, +1},
    {false, 's', &ViewerState::zoomKey, -1},
    {false, 'q', &ViewerState::strafeKey, -1},
    {false, 'w', &ViewerState::strafeKey, +1},
    {true, GLUT_KEY_UP, &ViewerState::upDownKey, +1},
    {true, GLUT_KEY_DOWN, &ViewerState::upDownKey, -1},
    {true, GLUT_KEY_RIGHT, &ViewerState::turnKey, -1},
    {true, GLUT_KEY_LEFT, &ViewerState::turnKey, +1},
};

// Sets the pair of the key to its own value when pressed, to 0 when released; keys of no pair do
// nothing.
void recordKey(bool special, int key, bool pressed)
{
    for (const HeldKey& held : heldKeys) {
        if (held.special == special && held.key == key) {
            viewer.*held.pair = pressed ? held.value : 0;
            return;
        }
    }
}

} // namespace

void matchHeldKeys(const std::function<bool(bool special, int key)>& isDown)
{
    for (const HeldKey& held : heldKeys) {
        if (viewer.*held.pair == held.value && !isDown(held.special, held.key))
            viewer.*held.pair = 0;
    }
    for (const HeldKey& held : heldKeys) {
        if (viewer.*held.pair == 0 && isDown(held.special, held.key))
            viewer.*held.pair = held.value;
    }
}

void onKeyDown(unsigned char key, int, int)
{
    if (key == escapeKey)
        std::exit(0);
    recordKey(false, std::tolower(key), true);
}

void onKeyUp(unsigned char key, int, int)
{
    if (key == escapeKey)
        std::exit(0);
    recordKey(false, std::tolower(key), false);
}

void onSpecialDown(int key, int, int)
{
    if (key == GLUT_KEY_F12)
        viewer.shotAsked = true; // the next frame is saved
    if (key == GLUT_KEY_HOME)
        viewer.homeKey = true;
    recordKey(true, key, true);
    glutPostRedisplay();
}

void onSpecialUp(int key, int, int)
{
    recordKey(true, key, false);
    glutPostRedisplay();
}
