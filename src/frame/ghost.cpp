// SPDX-License-Identifier: MIT
// The ghost is the car model itself, moved and faded for two draws and then put back, so it looks
// like the car in every material, shading and texture setting.
#include "frame/ghost.h"

#include <GL/gl.h>

namespace {

// What the ghost changes on the car for its draws.
struct CarLook {
    Vec3 position;
    Vec3 rotation;
    float diffuseAlpha;
    bool textureReplace;
};

CarLook lookOf(const Model& car)
{
    return {car.position, car.rotation, car.diffuse[3], car.textureReplace};
}

void setLook(Model& car, const CarLook& look)
{
    car.position = look.position;
    car.rotation = look.rotation;
    car.diffuse[3] = look.diffuseAlpha;
    car.textureReplace = look.textureReplace;
}

} // namespace

void drawGhost(Model& car, const Pose& pose)
{
    const CarLook own = lookOf(car);
    // Lit fragments take their alpha from the diffuse material. Replace would take the texture's
    // opaque alpha instead, so the ghost's texture modulates.
    setLook(car,
            {pose.position, {own.rotation.x, pose.heading, own.rotation.z}, ghostAlpha, false});
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_COLOR_MATERIAL); // as it is when the scene's models are drawn
    // The depth first, then the colour of the nearest surface only, so that the far side of the
    // ghost does not show through its near side.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    car.drawModel();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    car.drawModel();
    glPopAttrib();
    setLook(car, own);
}
