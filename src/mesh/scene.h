// The seven global models and the scene list that orders them for drawing and menus.
#pragma once

#include "mesh/model.h"

#include <vector>

// Non-owning; filled by initScene in construction order, which is drawing order.
extern std::vector<Model*> SceneList;

extern Model hcarModel;
extern Model buildingsModel;
extern Model groundModel;
extern Model roadsModel;
extern Model skyModel;
extern Model concarModel;
extern Model saucerModel;
