// SPDX-License-Identifier: MIT
// The model view of `skyvarn FILE.obj`: the user's model read and framed, on the scene's ground
// and under its sky when the scene folder holds them.
#pragma once

#include <string>

// "Skyvarn - NAME", NAME being the file's base name.
std::string modelViewTitle(const std::string& path);

// Reads the model and, when the scene folder holds them, the ground and the sky, with the
// loader's messages; then places the model and the first eye and sets the viewer for the model
// view. A file that gives no triangles leaves the model empty and says why in the window. With
// fileNormals each triangle whose three corners have file normals is shaded with those, every
// other one with the program's own.
void openModelView(const std::string& path, const std::string& sceneFolder,
                   bool fileNormals = false);
