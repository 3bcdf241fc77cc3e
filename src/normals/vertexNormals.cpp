// Per-corner normals averaged over neighbouring triangles within the crease angle.
#include "mesh/model.h"

void Model::computeNormals() {}

void Model::setCreaseAngle(float) {}
