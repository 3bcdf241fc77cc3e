// Entry point: the window, the callbacks, the one-time set-up and the main loop.
#include "app/keyboard.h"
#include "app/menus.h"
#include "app/startup.h"
#include "frame/frame.h"

#include <GL/freeglut.h>

namespace {

constexpr int windowX = 100;
constexpr int windowY = 100;
constexpr int windowSide = 800;

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(windowX, windowY);
    glutInitWindowSize(windowSide, windowSide);
    glutCreateWindow("Skyvarn");
    glutDisplayFunc(displayFrame);
    glutIdleFunc(displayFrame);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyDown);
    glutKeyboardUpFunc(onKeyUp);
    glutSpecialFunc(onSpecialDown);
    glutSpecialUpFunc(onSpecialUp);
    initScene();
    buildMenus();
    glutMainLoop();
    return 0;
}
