// SPDX-License-Identifier: MIT
// What the overlay shows, as plain data: the status lines for the viewer's settings, the
// instructions page and the race time's number.
#pragma once

#include <array>
#include <string>
#include <vector>

// The overlay's texts are laid out in an 800 by 800 unit space, origin at the bottom left, y up;
// in the 800 pixel window one unit is one pixel.
constexpr float overlayLayoutSide = 800;

// One text of the overlay at its raster position in the 800 by 800 layout.
struct OverlayText {
    float x = 0;
    float y = 0;
    const char* text = "";
};

using InstructionPage = std::array<OverlayText, 25>;
using StatusLines = std::array<OverlayText, 5>;

// Where the race time starts: the middle of the bottom edge.
constexpr float raceTimeX = 400;
constexpr float raceTimeY = 16;

// What a default output string stream writes for the value.
std::string formatFloat(float value);

// The instructions page, top to bottom; every space of the texts is meant.
const InstructionPage& instructionLines();

// What the keys move, numbered as the Navigation menu sends it; the status line names it.
enum NavTarget { navCamera = 0, navLight = 1, navPlayer = 2 };

// The four viewer settings that the status lines show.
struct StatusSettings {
    int navTarget = navCamera;     // "Nav: Object" for any value but camera and light
    int firstPerson = 0;           // 1 First Person, anything else Overview
    float creaseAngle = 0;         // degrees
    bool weightedCreasing = false; // area-weighted corner normals
};

// The four status lines for the given settings; the crease angle takes two texts.
StatusLines statusLines(const StatusSettings& settings);

// The colour a text above the race time is drawn in, each legible on its black ring: a gap ahead
// or behind tells itself apart by its sign as well, so colour is never the only cue.
enum class RowColour { white, ahead, behind, gold };

struct RaceRow {
    std::string text;
    RowColour colour = RowColour::white;
};

// Everything the overlay shows in one frame, worked out once before anything is drawn: the frame
// fills it, drawOverlay only draws it.
struct OverlayTexts {
    std::string raceTime;          // the race time's number; empty while no race time shows
    std::vector<RaceRow> raceRows; // the rows above the race time, nearest to it first
    bool instructions = false;     // the instructions page is shown
    StatusLines status{};          // the status lines
    std::string notice;            // one line under the status lines, or ""
};

// How many rows from the bottom the race texts take: 0 without a race time, 1 for the time
// alone, and one more for each row above it.
int raceRowCount(const OverlayTexts& texts);
