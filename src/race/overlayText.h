// SPDX-License-Identifier: MIT
// What the overlay shows, as plain data: the status lines for the viewer's settings, the
// instructions page and the race time's number.
#pragma once

#include <array>
#include <string>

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
