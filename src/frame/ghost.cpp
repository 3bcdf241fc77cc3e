// SPDX-License-Identifier: MIT
// The ghost is the car model itself, drawn twice with a look of its own, so it looks like the car
// in every material, shading and texture setting; the car is only read.
#include "frame/ghost.h"

#include <GL/gl.h>

void drawGhost(const Model& car, const Pose& pose)
{
    // Lit fragments take their alpha from the diffuse material. Replace would take the texture's
    // opaque alpha instead, so the ghost's texture modulates.
    const ModelLook look = {
        pose.position, {car.rotation.x, pose.heading, car.rotation.z}, ghostAlpha, false};
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_COLOR_MATERIAL); // as it is when the scene's models are drawn
    // The depth first, then the colour of the nearest surface only, so that the far side of the
    // ghost does not show through its near side.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    car.drawModel(look);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    car.drawModel(look);
    glPopAttrib();
}
