// SPDX-License-Identifier: MIT
// The least a freeglut viewer does before its first frame, for the start-up comparison: the
// same window and the same right-button menu tree as the program, and a frame that only clears.
#include <GL/freeglut.h>

#include <initializer_list>
#include <utility>

namespace {

// Serves as both the display and the idle callback, so frames follow one another without waiting
// for a window event.
void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

void reshape(int width, int height)
{
    glViewport(0, 0, width, height);
}

// Menu entries need a callback, but choosing one does nothing here.
void ignore(int) {}

// Creates a menu with its entries numbered from 0 in the order given, so "Off" is 0 and "15
// degrees" is 1. The new menu becomes GLUT's current menu, and its id is returned for attaching it
// as a submenu.
int menu(std::initializer_list<const char*> labels)
{
    const int id = glutCreateMenu(ignore);
    int value = 0;
    for (const char* label : labels)
        glutAddMenuEntry(label, value++);
    return id;
}

void buildMenuTree()
{
    // The submenus must exist before the main menu, because adding them needs their ids and each
    // creation changes the current menu.
    const std::pair<const char*, int> subMenus[] = {
        {"Crease Angle", menu({"Off", "15 degrees", "25 degrees", "35 degrees"})},
        {"Normal Vizualization", menu({"ON", "OFF"})},
        {"Normals",
         menu({"Per-Face Normals", "Per-Vertex Normals", "Per-Vertex Weighted Normals"})},
        {"Navigation", menu({"Camera", "Light", "Player"})},
        {"View", menu({"Overview", "First Person"})},
        {"Shading", menu({"Flat", "Smooth"})},
        {"Materials", menu({"Diffuse", "Specular", "Design"})},
        {"Edges", menu({"ON", "OFF"})},
        {"Texturing", menu({"On", "Off"})},
        {"Texture", menu({"Replace", "Blend"})},
        {"Minification", menu({"Simple", "Smooth"})},
        {"Magnification", menu({"Simple", "Smooth"})},
    };
    // Created last, so it is still the current menu when the submenus are added and the right
    // button is attached; its id is therefore not needed.
    menu({"Quit", "Show/Hide Instructions", "Start Race"});
    for (const auto& [label, id] : subMenus)
        glutAddSubMenu(label, id);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH | GLUT_RGB);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 800);
    glutCreateWindow("Skyvarn");
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutReshapeFunc(reshape);
    buildMenuTree();
    glutMainLoop();
    return 0;
}
