// What the overlay shows, as plain data: the status lines for the viewer's settings, the
// instructions page, the race time's number and when it is on screen.
#pragma once

#include "race/race.h"
#include "race/raceView.h"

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

// The four status lines for the given settings; the crease angle takes two texts.
StatusLines statusLines(const RaceView& state);

// The race time is on screen while a race runs and through the finish display.
bool raceTimeShown(const RaceState& state);

// One frame of the finish display has been shown.
void countDownFinish(RaceState& state);
