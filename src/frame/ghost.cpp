// SPDX-License-Identifier: MIT
// The ghost is the car model itself, drawn twice with a look of its own, so it looks like the car
// in every material, shading and texture setting; the car is only read.
#include "frame/ghost.h"

#include "frame/navigation.h"
#include "records/drivenRun.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr float fadeNearest = 1;  // world units from the eye: nothing of the ghost shows
constexpr float fadeFarthest = 3; // and from here out, all of it

} // namespace

float ghostAlphaAt(float eyeDistance)
{
    const float t =
        std::clamp((eyeDistance - fadeNearest) / (fadeFarthest - fadeNearest), 0.0f, 1.0f);
    return ghostAlpha * t * t * (3 - 2 * t);
}

std::optional<GhostInFrame> ghostInFrame(const RaceFrame& frame)
{
    if (!frame.racing)
        return std::nullopt;
    const std::optional<Pose> pose = ghostPoseNext(drivenRun);
    if (!pose)
        return std::nullopt;
    const Vec3 d = pose->position - cameraView().eye;
    const float alpha = ghostAlphaAt(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    if (alpha <= 0)
        return std::nullopt;
    return GhostInFrame{*pose, alpha};
}

void drawGhost(const Model& car, const Pose& pose, float alpha)
{
    // Lit fragments take their alpha from the diffuse material. Replace would take the texture's
    // opaque alpha instead, so the ghost's texture modulates.
    const ModelLook look = {
        pose.position, {car.rotation.x, pose.heading, car.rotation.z}, alpha, false};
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
