// SPDX-License-Identifier: MIT
// Where the overlay's texts go in a square viewport of any side, in whole pixels: each text keeps
// its pixel distance from the corner or edge it belongs to, so at 800 pixels the places are those
// of the 800 by 800 layout and in any other window the lines keep their pixel spacing.
#pragma once

#include "race/overlayText.h"

#include <cstddef>
#include <string>
#include <vector>

// The 8 by 13 bitmap font: each glyph advances the raster position by 8 pixels, and its cell
// reaches 2 pixels below the raster position and 11 above.
constexpr int glyphAdvancePx = 8;
constexpr int glyphDescentPx = 2;
constexpr int glyphCellHeightPx = 13;
// The ring of the other colour around outlined texts.
constexpr int outlineWidthPx = 1;
// The instructions backdrop stays this far inside the window, unless a line needs more room.
constexpr int backdropMarginPx = 10;

// The square viewport the frame draws into, in window pixels from the window's bottom left.
struct Viewport {
    int x = 0;
    int y = 0;
    int side = 0;
};

// Viewport pixels from the bottom left, y up.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// Pixels x in [left, right) and y in [bottom, top).
struct PixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

struct PlacedText {
    PixelPoint at; // raster position of the first glyph
    std::string text;
};

// The corner or edge a text keeps its pixel distance from when the window is not 800 pixels.
enum class Anchor { topLeft, bottomCentre };

// The raster position for a text at (x, y) of the 800 by 800 layout in a viewport of side pixels.
PixelPoint placeText(Anchor anchor, float x, float y, int side);

// The glyph cells of a text of length characters at a raster position, and those cells with the
// outline ring around them.
PixelBox textBox(PixelPoint at, std::size_t length);
PixelBox outlinedTextBox(PixelPoint at, std::size_t length);

bool overlaps(const PixelBox& a, const PixelBox& b);

PlacedText placeRaceTime(const std::string& time, int side);

// The rows above the race time hold the record's texts, row 1 just above it, each row as far from
// the next as the page's lines. A text starts where the race time starts, or as far left as keeps
// it (with its ring) inside the window.
constexpr int raceRowSpacingPx = 15;
PlacedText placeAboveRaceTime(const std::string& text, int row, int side);
std::vector<PlacedText> placeStatusLines(const StatusLines& lines, int side);
// The notice goes where a further status line would, just below them.
PlacedText placeNotice(const std::string& text, int side);

// The instructions page for a viewport side. Lines whose raster position would lie below the
// window are left out, and so are lines that would reach down to the raceRows rows of race texts
// on screen (0 without a race time, 1 for the time alone, more with the record's texts above it);
// lines wider than the window, or reaching below it, are cut off by it, and the backdrop then
// reaches that window edge so that it is still behind every line drawn.
struct PageLayout {
    std::vector<PlacedText> lines;
    PixelBox backdrop;
};
PageLayout placeInstructions(int side, int raceRows);

// Every text of a frame's overlay at its place in a viewport of side pixels, as drawOverlay draws
// them: the page leaves room for the race texts that the same texts put on screen.
struct OverlayLayout {
    std::vector<PlacedText> raceTexts; // the race time, then the rows above it; or none
    PageLayout page;                   // no lines when the page is not shown
    std::vector<PlacedText> statusLines;
    std::vector<PlacedText> notice; // the notice line, or none
};
OverlayLayout layOutOverlay(const OverlayTexts& texts, int side);
