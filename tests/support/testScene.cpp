// Empty stand-ins for the program's seven scene models, so tests start without reading files.
#include "mesh/scene.h"

std::vector<Model*> SceneList;

Model hcarModel;
Model buildingsModel;
Model groundModel;
Model roadsModel;
Model skyModel;
Model concarModel;
Model saucerModel;
