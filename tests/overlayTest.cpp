// SPDX-License-Identifier: MIT
// The overlay's texts as data: number formatting, status lines, the instructions page and their
// places in windows of any size.
#include "race/overlayLayout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// Checks what the overlay says first and where it says it second. The content tests compare
// formatted numbers, status lines and the instructions page with written-out tables, whose
// coordinates are those of an 800-pixel window. The layout tests place the same texts in square
// windows of 200 to 1200 pixels a side, turn each position into a pixel box with textBox or
// outlinedTextBox, and then test those boxes for overlap or for staying inside the window or
// backdrop. The expected positions rest on one rule: status and page lines keep their distance
// from the top, while race texts are measured from the bottom.
TEST(FormatFloat, WritesWhatADefaultStreamWrites)
{
    struct Case {
        float value;
        const char* text;
    };
    // A default stream keeps six significant digits and drops trailing zeros, so 1234.5678 gives
    // 1234.57. It changes to exponent form when the decimal exponent is below -4 or reaches 6:
    // 0.0001 stays fixed while 0.00001 becomes 1e-05. 999999.5 has exponent 5 before rounding, but
    // rounding to six digits carries it to 1000000, hence 1e+06.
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
    // The rows include values outside the usual settings to pin the fallbacks. Navigation targets
    // 3 and -1 read as Object, and a firstPerson of 2 reads as Overview because only 1 selects
    // First Person. The crease text is picked by exact value: 10 and even 15.0001 fall through to
    // 35.0.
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
        const StatusLines lines =
            statusLines({c.navTarget, c.firstPerson, c.creaseAngle, c.weighted});
        // Baselines go down in steps of 13 pixels from 787. The crease value is a text of its own
        // at x 180, on the same baseline 761 as its label, so four rows hold five texts.
        const OverlayText expected[] = {
            {0, 787, c.nav},      {0, 774, c.cam},       {0, 761, "Current Crease Angle: "},
            {180, 761, c.crease}, {0, 748, c.weighting},
        };
        // The index runs over the returned lines, so the expected table needs at least as many
        // entries as StatusLines holds.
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
    // Rows are 15 pixels apart, and a step of 30 leaves a blank row between blocks, as from 565 to
    // 535. Texts are compared character by character, trailing spaces included, so a change to the
    // page's wording has to be made here as well.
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
    // This has to stop the test on a mismatch, because the loop below uses the page's index to
    // read the expected table.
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
    // This label is 22 characters long and overruns the column, so its dash follows one space
    // later, at 23.
    EXPECT_EQ(std::string(page[3].text).find('-'), 23u);
}

// Every text the overlay can draw in a viewport of the given side, with the page.
struct Drawn {
    // Status lines carry the prefix "status ", which the overlap test uses to tell them from the
    // page's lines.
    std::string what;
    PixelBox box; // outlined where the text has a ring
};

// The order of the list matters: race time, page lines, then status lines. The overlap test looks
// for a status line only in the later member of a pair, so status lines must come last.
std::vector<Drawn> everyText(int side, const StatusLines& status)
{
    std::vector<Drawn> drawn;
    const PlacedText time = placeRaceTime("1234.57", side);
    drawn.push_back({"race time", outlinedTextBox(time.at, time.text.size())});
    // One race row is passed because the race time is in the list too; the page then leaves out
    // the lines that would run into it. Page lines have no ring, so they use the plain box.
    for (const PlacedText& line : placeInstructions(side, 1).lines)
        drawn.push_back({line.text, textBox(line.at, line.text.size())});
    for (const PlacedText& line : placeStatusLines(status, side))
        drawn.push_back({"status " + line.text, outlinedTextBox(line.at, line.text.size())});
    return drawn;
}

TEST(Layout, At800PixelsEveryTextIsWhereTheLayoutPutsIt)
{
    const StatusLines status = statusLines(StatusSettings{});
    const std::vector<PlacedText> placed = placeStatusLines(status, 800);
    for (std::size_t i = 0; i < status.size(); ++i) {
        EXPECT_EQ(placed[i].at.x, status[i].x);
        EXPECT_EQ(placed[i].at.y, status[i].y);
    }
    const PageLayout page = placeInstructions(800, 1);
    // With 800 pixels no line is dropped even with the race time shown, since the lowest baseline
    // is 370. The size check also protects the indexing below.
    ASSERT_EQ(page.lines.size(), instructionLines().size());
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        EXPECT_EQ(page.lines[i].at.x, instructionLines()[i].x);
        EXPECT_EQ(page.lines[i].at.y, instructionLines()[i].y);
    }
    // The backdrop is inset by 10 pixels on each side, so its far edges are at 800 - 10 = 790.
    EXPECT_EQ(page.backdrop.left, 10);
    EXPECT_EQ(page.backdrop.bottom, 10);
    EXPECT_EQ(page.backdrop.right, 790);
    EXPECT_EQ(page.backdrop.top, 790);
    EXPECT_EQ(placeRaceTime("0", 800).at.x, 400);
    EXPECT_EQ(placeRaceTime("0", 800).at.y, 16);
}

TEST(Layout, EveryWindowSideKeepsThePixelSpacingFromEachCorner)
{
    // The race time's outlined cells reach up to its baseline 16, plus 11 above it, plus the ring.
    constexpr int raceTimeTop = 16 + 11 + 1;
    const StatusSettings settings;
    const StatusLines status = statusLines(settings);
    // Odd sides are included, which pins the rounding of the centre: side 201 puts the race time
    // at x 100.
    for (int side = 200; side <= 1200; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const std::vector<PlacedText> lines = placeStatusLines(status, side);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].at.x, status[i].x);
            // A line stored at 787 lies 13 pixels below the top, so in a 600-pixel window it
            // belongs at 587.
            EXPECT_EQ(side - lines[i].at.y, 800 - status[i].y) << "from the top";
        }
        EXPECT_EQ(placeRaceTime("0", side).at.x, side / 2);
        EXPECT_EQ(placeRaceTime("0", side).at.y, 16);

        for (const bool racing : {false, true}) {
            SCOPED_TRACE(racing ? "race time shown" : "no race time");
            const PageLayout page = placeInstructions(side, racing ? 1 : 0);
            // A line keeps its distance from the top and is left out exactly when its raster
            // position leaves the window or its glyph cells (2 below it) reach the race time.
            std::size_t drawn = 0;
            for (const OverlayText& line : instructionLines()) {
                // For the last line, stored at 370 and so 430 below the top, side 458 gives y 28.
                // Its cells reach down to 26, under the race time's top of 28, so it is dropped
                // while racing. At side 460 they reach exactly 28 and it stays. Without a race it
                // stays down to side 430, where y is 0.
                const int y = side - (800 - int(line.y));
                if (y < 0 || (racing && y - 2 < raceTimeTop))
                    continue;
                // Checked before indexing, since a page with too few lines would be read past its
                // end. Leaving the loop here makes the count below agree, so this failure is the
                // one that reports missing lines and the count reports surplus ones.
                if (drawn == page.lines.size()) {
                    ADD_FAILURE() << "left out: " << line.text;
                    break;
                }
                EXPECT_EQ(page.lines[drawn].text, line.text);
                EXPECT_EQ(page.lines[drawn].at.x, 15);
                EXPECT_EQ(page.lines[drawn].at.y, y);
                ++drawn;
            }
            EXPECT_EQ(page.lines.size(), drawn) << "lines drawn that should be left out";
            for (const PlacedText& line : page.lines) {
                const PixelBox box = textBox(line.at, line.text.size());
                EXPECT_GE(box.left, page.backdrop.left) << line.text;
                // A long line may stick out of the backdrop only where the backdrop already ends
                // at the window's edge. The same holds for the bottom, but the left and top edges
                // have no such exception.
                EXPECT_TRUE(box.right <= page.backdrop.right || page.backdrop.right == side);
                EXPECT_TRUE(box.bottom >= page.backdrop.bottom || page.backdrop.bottom == 0);
                EXPECT_LE(box.top, page.backdrop.top) << line.text;
            }
        }
    }
}

TEST(Layout, NoTwoTextsOverlapAtAnySideFrom200To1200Pixels)
{
    // Picks the longer wording where there is a choice: "First Person" over "Overview", "OFF" over
    // "ON", and a crease text of four characters instead of three.
    const StatusSettings longest = {navPlayer, 1, 15, false};
    for (int side = 200; side <= 1200; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        const std::vector<Drawn> drawn = everyText(side, statusLines(longest));
        // Must use the same race row count as everyText, so that this backdrop belongs to the page
        // lines in the list.
        const PixelBox backdrop = placeInstructions(side, 1).backdrop;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                // The status lines that the page covers are hidden under its backdrop.
                const bool hiddenStatus = drawn[j].what.rfind("status", 0) == 0 &&
                                          drawn[i].what != "race time" &&
                                          overlaps(drawn[j].box, backdrop);
                // A status line touching the backdrop is exempt against page lines and other
                // status lines, but it is still compared with the race time. Status lines clear of
                // the backdrop are compared with everything.
                if (hiddenStatus)
                    continue;
                EXPECT_FALSE(overlaps(drawn[i].box, drawn[j].box))
                    << drawn[i].what << " / " << drawn[j].what;
            }
    }
}

TEST(Layout, RecordRowsStayInTheWindowAndClearOfEveryOtherTextAtEverySide)
{
    const StatusLines status = statusLines({navPlayer, 1, 15, false});
    // The longest texts a race of under a thousand seconds gives each row.
    const std::string rows[] = {"1234.57", "Best: 999.999", "-999.999"};
    for (int side = 200; side <= 1200; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        // Later loops rely on the positions: 0 is the race time, 1 and 2 are the record rows, and
        // status lines follow.
        std::vector<Drawn> drawn;
        const PlacedText time = placeRaceTime(rows[0], side);
        drawn.push_back({"race time", outlinedTextBox(time.at, time.text.size())});
        for (int row = 1; row <= 2; ++row) {
            const PlacedText text = placeAboveRaceTime(rows[row], row, side);
            const PixelBox box = outlinedTextBox(text.at, text.text.size());
            EXPECT_TRUE(box.left >= 0 && box.right <= side && box.bottom >= 0 && box.top <= side)
                << text.text;
            EXPECT_EQ(text.at.y, time.at.y + row * raceRowSpacingPx);
            drawn.push_back({text.text, box});
        }
        for (const PlacedText& line : placeStatusLines(status, side))
            drawn.push_back({"status " + line.text, outlinedTextBox(line.at, line.text.size())});
        // Only pairs with a record row are compared here; the race time against the status lines
        // is covered by the overlap test above.
        for (std::size_t i = 1; i <= 2; ++i)
            for (std::size_t j = 0; j < drawn.size(); ++j) {
                if (j == i)
                    continue;
                EXPECT_FALSE(overlaps(drawn[i].box, drawn[j].box))
                    << drawn[i].what << " / " << drawn[j].what;
            }
        // The page leaves out its lines down to the rows the race texts take, and no further.
        for (int raceRows = 1; raceRows <= 3; ++raceRows) {
            // With n race rows shown, entry n - 1 is the highest of them, so its box top is the
            // limit for the page.
            const int top = drawn[std::size_t(raceRows - 1)].box.top;
            const PageLayout page = placeInstructions(side, raceRows);
            for (const PlacedText& line : page.lines)
                EXPECT_GE(textBox(line.at, line.text.size()).bottom, top) << line.text;
            const PageLayout whole = placeInstructions(side, 0);
            if (page.lines.size() < whole.lines.size()) {
                // Lines run down the page and are dropped from the bottom, so the kept ones are
                // the first part of the whole page and this index is the first line left out. It
                // must really reach below the limit, otherwise the page gave up more than it
                // needed to.
                const PlacedText& next = whole.lines[page.lines.size()];
                EXPECT_LT(textBox(next.at, next.text.size()).bottom, top)
                    << "a line too many left out";
            }
        }
    }
}

} // namespace
