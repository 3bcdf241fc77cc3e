// Material presets: plain values written into the models, no GL calls.
#include "render/materials.h"

#include "mesh/scene.h"

void applyDesignMaterials() {}
void applyDiffuseMaterials() {}
void applySpecularMaterials() {}
