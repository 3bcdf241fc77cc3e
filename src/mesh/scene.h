// SPDX-License-Identifier: MIT
// The seven global models, the table that names each one's scene file, and the scene list that
// orders them for drawing and menus.
#pragma once

#include "mesh/model.h"

#include <vector>

// Non-owning; filled by initScene from sceneModels, whose order is drawing order.
extern std::vector<Model*> SceneList;

extern Model hcarModel;
extern Model buildingsModel;
extern Model groundModel;
extern Model roadsModel;
extern Model skyModel;
extern Model concarModel;
extern Model saucerModel;
// The model of `skyvarn FILE.obj`, drawn on the scene's ground and under its sky; empty in the
// city.
extern Model viewedModel;

// One model of the scene and the file it is read from.
struct SceneModel {
    Model* model;
    const char* fileName;
};

// Every model of the scene, in construction order, which is also loading and drawing order.
// A new model takes its declaration above, its definition, a row here and a row of the Design
// materials, whose count is checked against this table.
inline constexpr SceneModel sceneModels[] = {
    {&hcarModel, "hcar.obj"},     {&buildingsModel, "buildings.obj"},
    {&groundModel, "ground.obj"}, {&roadsModel, "roads.obj"},
    {&skyModel, "sky.obj"},       {&concarModel, "concar.obj"},
    {&saucerModel, "saucer.obj"},
};
