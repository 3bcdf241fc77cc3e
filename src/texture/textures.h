// SPDX-License-Identifier: MIT
// The procedural textures, generated once at start-up, and the colour steps behind them: three
// for the city and the UV check of the model view.
#pragma once

#include "texture/textureMipChain.h"

extern TextureMipChain brownGrainTexture;
extern TextureMipChain greenTexture;
extern TextureMipChain creamTexture;
extern TextureMipChain uvCheckTexture;

void generateBrownGrainTexture();
void generateGreenTexture();
void generateCreamTexture();
// A checker of 4-texel cells, red growing along u and green along v (uvCheckTexture.cpp).
void generateUvCheckTexture();

// Channel 0 red, 1 green, 2 blue of the brown grain at row fraction a and column fraction b,
// both in [0, 1); the result is a byte value.
int brownGrainChannel(float a, float b, int channel);
// The brown grain's colour for a grain depth d >= 0; depths above 1 fold back to 1/d.
int brownGrainColourChannel(float d, int channel);
// The green mottle's colour for an accumulator value v >= 0, saturated to 0..255 because v
// may run well above 1.
int greenColourChannel(double v, int channel);
