// Overlay text.
#include "race/overlay.h"

#include <GL/gl.h>
#include <sstream>

std::string formatFloat(float value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

void drawText(float, float, float, const std::string&) {}

void drawOverlay()
{
    glPushMatrix();
    glLoadIdentity();
}
