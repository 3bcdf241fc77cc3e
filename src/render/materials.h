// SPDX-License-Identifier: MIT
// The three material presets of the Materials menu.
#pragma once

// Gives each of the seven models and the model view's model its designed material, texture copy,
// switches and placement.
void applyDesignMaterials();
// White diffuse, black emission and specular on every model of the scene list.
void applyDiffuseMaterials();
// White diffuse and specular, black emission on every model of the scene list.
void applySpecularMaterials();
