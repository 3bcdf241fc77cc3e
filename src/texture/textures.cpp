// Texture generators: brown grain, green mottle and cream.
#include "texture/textures.h"

TextureMipChain brownGrainTexture;
TextureMipChain greenTexture;
TextureMipChain creamTexture;

void generateBrownGrainTexture() {}
void generateGreenTexture() {}
void generateCreamTexture() {}
