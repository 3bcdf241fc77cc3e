// SPDX-License-Identifier: MIT
// The race frame of the shipped scene drawn by the program and by the program with the lit overlay
// drawn in the 800-unit space: outside the places the overlay draws on, the two are the same
// pixel for pixel, race markers included, so the overlay in its own colours leaves the scene and
// the next frame's race markers exactly the state the lit overlay leaves.
#include "race/overlayLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int side = 800;

std::vector<unsigned char> raceFrame(const char* probe)
{
    const std::string out = ::testing::TempDir() + "raceFrame" + std::to_string(getpid()) + ".rgb";
    std::remove(out.c_str());
    const std::string command =
        std::string("'") + probe + "' '" SKYVARN_SOURCE_DIR "/assets' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    std::vector<unsigned char> pixels((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    return pixels;
}

// The outlined boxes of the texts of that frame: the race status lines and the held race time.
std::vector<PixelBox> overlayBoxes()
{
    const StatusSettings racing = {navPlayer, 1, 0, false};
    std::vector<PixelBox> boxes;
    for (const PlacedText& line : placeStatusLines(statusLines(racing), side))
        boxes.push_back(outlinedTextBox(line.at, line.text.size()));
    const PlacedText time = placeRaceTime(formatFloat(2.5f), side);
    boxes.push_back(outlinedTextBox(time.at, time.text.size()));
    return boxes;
}

bool inside(const std::vector<PixelBox>& boxes, int x, int y)
{
    for (const PixelBox& b : boxes)
        if (x >= b.left && x < b.right && y >= b.bottom && y < b.top)
            return true;
    return false;
}

TEST(OverlayScene, RaceFrameOutsideTheTextsIsTheSameAsWithTheLitOverlay)
{
    const std::vector<unsigned char> ownColours = raceFrame(RACE_FRAME_PROBE);
    const std::vector<unsigned char> lit = raceFrame(RACE_FRAME_PROBE_LIT_OVERLAY);
    const std::size_t size = std::size_t(side) * side * 3;
    ASSERT_EQ(ownColours.size(), size);
    ASSERT_EQ(lit.size(), size);

    const std::vector<PixelBox> boxes = overlayBoxes();
    int differing = 0;
    int differingInBoxes = 0;
    int markerGreen = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::size_t i = (std::size_t(y) * side + x) * 3;
            const bool same = ownColours[i] == lit[i] && ownColours[i + 1] == lit[i + 1] &&
                              ownColours[i + 2] == lit[i + 2];
            if (inside(boxes, x, y)) {
                differingInBoxes += !same;
                continue;
            }
            differing += !same;
            // The markers are lines of nearly pure green; the scene has no such pixels.
            markerGreen += lit[i] < 10 && lit[i + 2] < 10 && lit[i + 1] > 100;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(markerGreen, 200) << "the frame shows no race markers";
    EXPECT_GT(differingInBoxes, 200) << "the two overlays draw the same";
}

} // namespace
