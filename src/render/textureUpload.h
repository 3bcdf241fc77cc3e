// SPDX-License-Identifier: MIT
// The texture step of drawing a model: environment, binding, the six levels and the filters.
#pragma once

#include "mesh/model.h"

// Enables GL_TEXTURE_2D and re-specifies the model's whole texture with its switches, or only
// disables GL_TEXTURE_2D for an untextured model. Nothing is kept from earlier draws. The
// environment is Replace or Modulate as the draw's look says, not the model.
void applyModelTexture(const Model& model, bool textureReplace);
