// SPDX-License-Identifier: MIT
// The overlay's texts as data. The instructions page keeps its wording exactly as users know it,
// misspellings and runs of spaces included.
#include "race/overlayText.h"

#include <sstream>

namespace {

// Supplies the overlay's wording and positions without drawing anything. The instructions page is
// one constant table handed out by reference, while statusLines builds its array afresh from the
// settings, with navigationText and creaseText choosing the words. The lines in both point at
// string literals, so their text stays valid for the whole run and nobody frees it. Rows of the
// page are 15 units apart, and a step of 30 leaves a blank line.
const InstructionPage instructionPage = {{
    {15, 775, "Instuctions on operation and controls: "},
    {15, 760, "Menu Items: "},
    {15, 745, "Quit                 - exits program"},
    {15, 730, "Show/Hide Instructions - toggles these instructions"},
    {15, 715, "Crease Angle         - speciies the angle under which normals are averaged"},
    {15, 700, "Normal Visualization - Draw or Hide the normal vectors"},
    {15, 685, "Normals              - Specifies normal modes."},
    {15, 670, "Navigation           - Select which enetity the arrow keys/zoom keys control."},
    {15, 655, "View                 - Selects where the camera is positioned."},
    {15, 640, "Shading              - selects whether OpenGL smooths face colors or not."},
    {15, 625, "Materials            - Select type of material. "},
    {15, 610, "     Diffuse - high diffuse, zero emission and zero specular"},
    {15, 595, "     Specular -high diffuse and specular, zero emission "},
    {15, 580, "     Design  - sets them to what I designed the materials to be"},
    {15, 565, "Edges                - Draw/Hide edges of each polygon"},
    {15, 535, "Navigation Contorls:"},
    {15, 520, "Light  - Right Arrow rotates right, Left Arrow rotates left"},
    {15, 505, "Camera - Right/Left arrow rotate, Up/Down change height, A/S Zoom in/out"},
    {15, 490,
     "Object - Right/Left arrow rotate, Up/Down go forward/back, A/S - Up/Down, Q/W - Strafe"},
    {15, 460,
     "NOTE:   You can select a different Navigation when in current view, i.e. you can control "
     "the"},
    {15, 445,
     "Light when in First Person. When you control the Camera in First person, nothing chages"},
    {15, 430, "until you switch back to camera view."},
    {15, 415,
     "NOTE 2: Selecting a Normal type from \"Normals\" has no immidiate affect unless a Crease"},
    {15, 400, "angle other than zero is specified."},
    {15, 370, "ESC - QUITS"},
}};

struct CreaseText {
    float angle; // degrees
    const char* text;
};
constexpr CreaseText creaseTexts[] = {{0, "0.0"}, {15, "15.0"}, {25, "25.0"}};
// Stands for every angle missing from the table, so 40 would also read "35.0".
constexpr const char* otherCreaseText = "35.0";

const char* navigationText(int navTarget)
{
    if (navTarget == navCamera)
        return "Nav: Camera";
    if (navTarget == navLight)
        return "Nav: Light";
    return "Nav: Object";
}

// Compares floats exactly, which works because 0, 15 and 25 have exact float values; 15.5 matches
// no entry and gets the fallback.
const char* creaseText(float angle)
{
    for (const CreaseText& c : creaseTexts)
        if (angle == c.angle)
            return c.text;
    return otherCreaseText;
}

} // namespace

// The stream's default precision is six significant digits with trailing zeros dropped: 2.0 gives
// "2", 123.4567 gives "123.457" and 1234567 gives "1.23457e+06".
std::string formatFloat(float value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

const InstructionPage& instructionLines()
{
    return instructionPage;
}

StatusLines statusLines(const StatusSettings& settings)
{
    // Rows step down by 13 units; the crease label and its value share y 761, the value starting
    // at x 180 to clear the label.
    return {{
        {0, 787, navigationText(settings.navTarget)},
        {0, 774, settings.firstPerson == 1 ? "Cam: First Person" : "Cam: Overview"},
        {0, 761, "Current Crease Angle: "},
        {180, 761, creaseText(settings.creaseAngle)},
        {0, 748, settings.weightedCreasing ? "Weighted creasing: ON" : "Weighted creasing: OFF"},
    }};
}

int raceRowCount(const OverlayTexts& texts)
{
    // An empty time hides the rows above it too, so raceRows is ignored here; with a time and two
    // rows the result is 3.
    if (texts.raceTime.empty())
        return 0;
    return 1 + int(texts.raceRows.size());
}
