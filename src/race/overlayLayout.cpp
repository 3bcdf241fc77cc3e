// SPDX-License-Identifier: MIT
// Pixel placement of the overlay's texts: whole-pixel arithmetic, no drawing.
#include "race/overlayLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns positions of the 800 by 800 layout into window pixels for a square viewport of a given
// side. layOutOverlay gathers the whole frame, and each kind of text has its own placing function,
// all resting on placeText. Boxes built from the fixed glyph size decide which instruction lines
// fit and how far the backdrop reaches.
constexpr float layoutCentreX = overlayLayoutSide / 2;
// One status-line step of 13 units below the last status line.
constexpr float noticeX = 0;
constexpr float noticeY = 735;

int wholePixels(float units)
{
    return int(std::lround(units));
}

} // namespace

PixelPoint placeText(Anchor anchor, float x, float y, int side)
{
    if (anchor == Anchor::bottomCentre)
        return {side / 2 + wholePixels(x - layoutCentreX), wholePixels(y)};
    // The distance from the top edge is what is kept: y 735 is 65 below the top, so a side of 600
    // gives 535. In a very small window the result goes negative.
    return {wholePixels(x), side - wholePixels(overlayLayoutSide - y)};
}

PixelBox textBox(PixelPoint at, std::size_t length)
{
    const int bottom = at.y - glyphDescentPx;
    return {at.x, bottom, at.x + glyphAdvancePx * int(length), bottom + glyphCellHeightPx};
}

PixelBox outlinedTextBox(PixelPoint at, std::size_t length)
{
    const PixelBox cells = textBox(at, length);
    return {cells.left - outlineWidthPx, cells.bottom - outlineWidthPx,
            cells.right + outlineWidthPx, cells.top + outlineWidthPx};
}

bool overlaps(const PixelBox& a, const PixelBox& b)
{
    // The boxes are half-open, so two that merely share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

PlacedText placeRaceTime(const std::string& time, int side)
{
    return {placeText(Anchor::bottomCentre, raceTimeX, raceTimeY, side), time};
}

PlacedText placeAboveRaceTime(const std::string& text, int row, int side)
{
    PixelPoint at = placeRaceTime(text, side).at;
    at.y += row * raceRowSpacingPx;
    const int widthPx = glyphAdvancePx * int(text.size());
    // The left limit is applied last and wins, so a text too wide for the window starts at pixel 1
    // and runs off the right. With side 400, 20 characters take 160 pixels and start at 239 at
    // most.
    at.x = std::max(outlineWidthPx, std::min(at.x, side - outlineWidthPx - widthPx));
    return {at, text};
}

std::vector<PlacedText> placeStatusLines(const StatusLines& lines, int side)
{
    std::vector<PlacedText> placed;
    for (const OverlayText& line : lines)
        placed.push_back({placeText(Anchor::topLeft, line.x, line.y, side), line.text});
    return placed;
}

PlacedText placeNotice(const std::string& text, int side)
{
    return {placeText(Anchor::topLeft, noticeX, noticeY, side), text};
}

PageLayout placeInstructions(int side, int raceRows)
{
    // The race texts are short; any line reaching down to their rows would cross them.
    const int raceTextsTop =
        outlinedTextBox(placeAboveRaceTime("", std::max(raceRows - 1, 0), side).at, 0).top;
    // The backdrop starts with its margin on all sides and grows only for lines that are kept, so
    // a skipped line must not reach the tests below.
    PageLayout page;
    page.backdrop = {backdropMarginPx, backdropMarginPx, side - backdropMarginPx,
                     side - backdropMarginPx};
    for (const OverlayText& line : instructionLines()) {
        const PlacedText placed = {placeText(Anchor::topLeft, line.x, line.y, side), line.text};
        const PixelBox box = textBox(placed.at, placed.text.size());
        // A line is drawn from a raster position inside the window, or not at all.
        if (placed.at.y < 0 || (raceRows > 0 && box.bottom < raceTextsTop))
            continue;
        if (box.right > page.backdrop.right)
            page.backdrop.right = side;
        if (box.bottom < page.backdrop.bottom)
            page.backdrop.bottom = 0;
        page.lines.push_back(placed);
    }
    return page;
}

OverlayLayout layOutOverlay(const OverlayTexts& texts, int side)
{
    OverlayLayout layout;
    if (!texts.raceTime.empty()) {
        layout.raceTexts.push_back(placeRaceTime(texts.raceTime, side));
        // Row i lands at index i + 1, after the time; drawRaceTexts relies on this to find each
        // row's colour. Without a race time the rows are dropped too.
        for (std::size_t i = 0; i < texts.raceRows.size(); ++i)
            layout.raceTexts.push_back(
                placeAboveRaceTime(texts.raceRows[i].text, int(i) + 1, side));
    }
    if (texts.instructions)
        layout.page = placeInstructions(side, raceRowCount(texts));
    layout.statusLines = placeStatusLines(texts.status, side);
    if (!texts.notice.empty())
        layout.notice.push_back(placeNotice(texts.notice, side));
    return layout;
}
