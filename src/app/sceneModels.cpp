// The scene list and the seven models, built before main in this order; only the program links
// this file, so test programs do not read scene files when they start.
#include "mesh/scene.h"

// Defined first so that it is constructed before the models and destroyed after them.
std::vector<Model*> SceneList;

Model hcarModel("hcar.obj");
Model buildingsModel("buildings.obj");
Model groundModel("ground.obj");
Model roadsModel("roads.obj");
Model skyModel("sky.obj");
Model concarModel("concar.obj");
Model saucerModel("saucer.obj");
