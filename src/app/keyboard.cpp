// Held-key bookkeeping for the arrow keys and A/S, Q/W; ESC quits.
#include "app/keyboard.h"

#include "frame/viewerState.h"

#include <GL/freeglut.h>
#include <cctype>
#include <cstdlib>

namespace {

constexpr unsigned char escapeKey = 27;

} // namespace

void onKeyDown(unsigned char key, int, int)
{
    if (key == escapeKey)
        std::exit(0);
    switch (std::tolower(key)) {
    case 'a':
        viewer.zoomKey = +1;
        break;
    case 's':
        viewer.zoomKey = -1;
        break;
    case 'q':
        viewer.strafeKey = -1;
        break;
    case 'w':
        viewer.strafeKey = +1;
        break;
    default:
        break;
    }
}

void onKeyUp(unsigned char key, int, int)
{
    if (key == escapeKey)
        std::exit(0);
    switch (std::tolower(key)) {
    case 'a':
    case 's':
        viewer.zoomKey = 0;
        break;
    case 'q':
    case 'w':
        viewer.strafeKey = 0;
        break;
    default:
        break;
    }
}

void onSpecialDown(int key, int, int)
{
    switch (key) {
    case GLUT_KEY_UP:
        viewer.upDownKey = +1;
        break;
    case GLUT_KEY_DOWN:
        viewer.upDownKey = -1;
        break;
    case GLUT_KEY_RIGHT:
        viewer.turnKey = -1;
        break;
    case GLUT_KEY_LEFT:
        viewer.turnKey = +1;
        break;
    default:
        break;
    }
    glutPostRedisplay();
}

void onSpecialUp(int key, int, int)
{
    switch (key) {
    case GLUT_KEY_UP:
    case GLUT_KEY_DOWN:
        viewer.upDownKey = 0;
        break;
    case GLUT_KEY_LEFT:
    case GLUT_KEY_RIGHT:
        viewer.turnKey = 0;
        break;
    default:
        break;
    }
    glutPostRedisplay();
}
