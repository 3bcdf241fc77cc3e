// The three procedural textures, generated once at start-up.
#pragma once

#include "texture/textureMipChain.h"

extern TextureMipChain brownGrainTexture;
extern TextureMipChain greenTexture;
extern TextureMipChain creamTexture;

void generateBrownGrainTexture();
void generateGreenTexture();
void generateCreamTexture();
