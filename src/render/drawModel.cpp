// Immediate-mode drawing of one model with its transform, material, texture and line passes.
#include "mesh/model.h"

#include <GL/gl.h>

void Model::drawModel()
{
    glPushMatrix();
    glPopMatrix();
}
