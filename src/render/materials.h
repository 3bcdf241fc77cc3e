// SPDX-License-Identifier: MIT
// The three material presets of the Materials menu.
#pragma once

#include "mesh/model.h"

// Gives each of the seven models and the model view's model its designed material, texture copy,
// switches and placement.
void applyDesignMaterials();
// White diffuse, black emission and specular on every model of the scene list, or on one.
void applyDiffuseMaterials();
void applyDiffuseMaterial(Model& model);
// White diffuse and specular, black emission on every model of the scene list, or on one.
void applySpecularMaterials();
void applySpecularMaterial(Model& model);
