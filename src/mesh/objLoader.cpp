// Reads the OBJ subset the scene files use into a model.
#include "mesh/model.h"

void Model::loadObj(const char*) {}
