// One-time GL and scene set-up, and the reshape rule that keeps the drawing area square.
#pragma once

struct Viewport {
    int x = 0;
    int y = 0;
    int side = 0;
};

// The largest centred square of a window, in integer pixels.
Viewport squareViewport(int width, int height);

void initScene();
void onReshape(int width, int height);
