// The overlay's texts as data: number formatting, status lines and the instructions page.
#include "race/overlay.h"
#include "frame/viewerState.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

TEST(FormatFloat, WritesWhatADefaultStreamWrites)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12.345f, "12.345"},     {0, "0"},
        {1234.5678f, "1234.57"}, {65.536f, "65.536"},
        {0.5f, "0.5"},           {100, "100"},
        {123456, "123456"},      {1234567, "1.23457e+06"},
        {0.0001f, "0.0001"},     {0.00001f, "1e-05"},
        {-2.5f, "-2.5"},         {999999.5f, "1e+06"},
        {0.001f, "0.001"},       {59.999f, "59.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatFloat(c.value), c.text);
    }
}

TEST(StatusLines, ShowEverySettingAtItsPlace)
{
    struct Case {
        int navTarget;
        int firstPerson;
        float creaseAngle;
        bool weighted;
        const char* nav;
        const char* cam;
        const char* crease;
        const char* weighting;
    };
    const Case cases[] = {
        {0, 0, 0, false, "Nav: Camera", "Cam: Overview", "0.0", "Weighted creasing: OFF"},
        {1, 1, 15, true, "Nav: Light", "Cam: First Person", "15.0", "Weighted creasing: ON"},
        {2, 0, 25, false, "Nav: Object", "Cam: Overview", "25.0", "Weighted creasing: OFF"},
        {3, 2, 35, true, "Nav: Object", "Cam: Overview", "35.0", "Weighted creasing: ON"},
        {-1, 1, 10, false, "Nav: Object", "Cam: First Person", "35.0", "Weighted creasing: OFF"},
        {0, 0, 15.0001f, false, "Nav: Camera", "Cam: Overview", "35.0", "Weighted creasing: OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nav) + " / " + c.cam + " / " + c.crease);
        ViewerState state;
        state.navTarget = c.navTarget;
        state.firstPerson = c.firstPerson;
        state.currentCreaseAngle = c.creaseAngle;
        state.weightedCreasing = c.weighted;
        const StatusLines lines = statusLines(state);
        const OverlayText expected[] = {
            {0, 787, c.nav},      {0, 774, c.cam},       {0, 761, "Current Crease Angle: "},
            {180, 761, c.crease}, {0, 748, c.weighting},
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(std::string(lines[i].text), expected[i].text);
            EXPECT_FLOAT_EQ(lines[i].x, expected[i].x);
            EXPECT_FLOAT_EQ(lines[i].y, expected[i].y);
        }
    }
}

TEST(InstructionsPage, TwentyFiveLinesAsWrittenAtTheirRows)
{
    struct Line {
        float y;
        const char* text;
    };
    const Line expected[] = {
        {775, "Instuctions on operation and controls: "},
        {760, "Menu Items: "},
        {745, "Quit                 - exits program"},
        {730, "Show/Hide Instructions - toggles these instructions"},
        {715, "Crease Angle         - speciies the angle under which normals are averaged"},
        {700, "Normal Visualization - Draw or Hide the normal vectors"},
        {685, "Normals              - Specifies normal modes."},
        {670, "Navigation           - Select which enetity the arrow keys/zoom keys control."},
        {655, "View                 - Selects where the camera is positioned."},
        {640, "Shading              - selects whether OpenGL smooths face colors or not."},
        {625, "Materials            - Select type of material. "},
        {610, "     Diffuse - high diffuse, zero emission and zero specular"},
        {595, "     Specular -high diffuse and specular, zero emission "},
        {580, "     Design  - sets them to what I designed the materials to be"},
        {565, "Edges                - Draw/Hide edges of each polygon"},
        {535, "Navigation Contorls:"},
        {520, "Light  - Right Arrow rotates right, Left Arrow rotates left"},
        {505, "Camera - Right/Left arrow rotate, Up/Down change height, A/S Zoom in/out"},
        {490,
         "Object - Right/Left arrow rotate, Up/Down go forward/back, A/S - Up/Down, Q/W - Strafe"},
        {460, "NOTE:   You can select a different Navigation when in current view, i.e. you can "
              "control the"},
        {445,
         "Light when in First Person. When you control the Camera in First person, nothing chages"},
        {430, "until you switch back to camera view."},
        {415, "NOTE 2: Selecting a Normal type from \"Normals\" has no immidiate affect unless a "
              "Crease"},
        {400, "angle other than zero is specified."},
        {370, "ESC - QUITS"},
    };
    const InstructionPage& page = instructionLines();
    ASSERT_EQ(page.size(), std::size(expected));
    for (std::size_t i = 0; i < page.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(page[i].x, 15);
        EXPECT_FLOAT_EQ(page[i].y, expected[i].y);
        EXPECT_EQ(std::string(page[i].text), expected[i].text);
    }
    // The column of dashes in the menu table is where the runs of spaces put it.
    for (std::size_t line : {3, 5, 6, 7, 8, 9, 10, 11, 15})
        EXPECT_EQ(std::string(page[line - 1].text).find('-'), 21u) << "line " << line;
    EXPECT_EQ(std::string(page[3].text).find('-'), 23u);
}

} // namespace
