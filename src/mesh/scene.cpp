// SPDX-License-Identifier: MIT
// The scene list, the seven models and the model of the model view. They are constructed empty, in
// this order, before main; the program fills them from its scene files once it knows the scene
// folder, and test programs start with them empty.
#include "mesh/scene.h"

// Defined first so that it is constructed before the models and destroyed after them.
std::vector<Model*> SceneList;

Model hcarModel;
Model buildingsModel;
Model groundModel;
Model roadsModel;
Model skyModel;
Model concarModel;
Model saucerModel;
Model viewedModel;
