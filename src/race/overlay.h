// The 2D layer of every frame: race time, instructions page and status lines, as bitmap text.
#pragma once

#include <string>

// What a default output string stream writes for the value.
std::string formatFloat(float value);

void drawText(float x, float y, float z, const std::string& text);

// Leaves one model-view push (for the status lines) for the frame to pop.
void drawOverlay();
