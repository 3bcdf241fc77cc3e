// SPDX-License-Identifier: MIT
// Prints the pixels that the 8x13 bitmap font sets for a text, one line per row from the top,
// '#' for a set pixel: the reference the whole-program tests read the overlay's text against.
#include <GL/freeglut.h>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (argc < 2) {
        std::fputs("usage: textMask TEXT\n", stderr);
        return 2;
    }
    const char* text = argv[1];
    const int width = 16 + 8 * int(std::strlen(text));
    const int height = 32;
    glutInitDisplayMode(GLUT_SINGLE | GLUT_RGB);
    glutInitWindowSize(width, height);
    glutCreateWindow("textMask");
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glRasterPos2i(8, 10);
    for (const char* c = text; *c != '\0'; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
    glFinish();
    std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    for (int row = height - 1; row >= 0; --row) {
        for (int column = 0; column < width; ++column)
            std::putchar(pixels[(std::size_t(row) * width + column) * 3] > 127 ? '#' : '.');
        std::putchar('\n');
    }
    return 0;
}
