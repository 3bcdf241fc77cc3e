// SPDX-License-Identifier: MIT
// Per-draw texture upload: every textured draw sends all six levels again, so no texture state
// has to survive between frames or models.
#include "render/textureUpload.h"

#include <GL/gl.h>

void applyModelTexture(const Model& model, bool textureReplace)
{
    if (!model.texturingOn) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    const GLenum mode = textureReplace ? GL_REPLACE : GL_MODULATE;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLfloat(mode));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, model.textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    for (int level = 0; level < TextureMipChain::levelCount; ++level) {
        const int side = TextureMipChain::levelSize(level);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     model.texture.level(level));
    }
    // The six levels form a complete chain, so the mipmapped filter always finds its levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    model.minifySmooth ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    model.magnifySmooth ? GL_LINEAR : GL_NEAREST);
}
