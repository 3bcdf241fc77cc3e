// The 2D layer of every frame: race time, instructions page and status lines, as bitmap text.
#pragma once

#include "race/race.h"
#include "race/raceView.h"

#include <array>
#include <string>

// One text of the overlay at its raster position in the 800 by 800 overlay space.
struct OverlayText {
    float x = 0;
    float y = 0;
    const char* text = "";
};

using InstructionPage = std::array<OverlayText, 25>;
using StatusLines = std::array<OverlayText, 5>;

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

void drawText(float x, float y, float z, const std::string& text);

// Draws the overlay for the view at clock reading nowMs. Leaves one model-view push (for the
// status lines) for the frame to pop.
void drawOverlay(const RaceView& view, int nowMs);
