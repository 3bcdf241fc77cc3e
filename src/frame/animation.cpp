// SPDX-License-Identifier: MIT
// Back-and-forth path of the other car, rectangle and glow of the saucer.
// All intermediate arithmetic is single precision, like the state it changes.
#include "frame/animation.h"

#include "frame/viewerState.h"
#include "mesh/scene.h"

#include <cmath>

AnimationState animation;

namespace {

constexpr float headingTolerance = 0.0001f; // degrees
constexpr float concarStep = 1.0f / 6.0f;   // world units per frame
constexpr float concarTurnAbove = 80;       // x past this turns it towards -x
constexpr float concarTurnBelow = -40;      // x below this turns it towards +x
constexpr float saucerStep = 0.25f;         // world units per frame
constexpr float saucerMinX = -50;           // turning points of the saucer's rectangle
constexpr float saucerMaxX = 49;
constexpr float saucerMinZ = -48;
constexpr float saucerMaxZ = 45;
constexpr float glowScaleXZ = 0.25f;   // red and green: radians per world unit
constexpr float glowScaleBlue = 6.25f; // 50 * 0.125
constexpr float glowAmplitude = 0.5f;

bool matches(float heading, float value)
{
    return std::fabs(heading - value) <= headingTolerance;
}

// A frame that turns the car does not move it.
void driveConcar()
{
    float& x = animation.concarPosition.x;
    if (matches(animation.concarHeading, 90)) {
        if (x <= concarTurnAbove)
            x += concarStep;
        else
            animation.concarHeading = -90;
    } else if (matches(animation.concarHeading, -90)) {
        if (x < concarTurnBelow)
            animation.concarHeading = 90;
        else
            x -= concarStep;
    }
}

// One side of the rectangle per heading; a frame that turns the saucer does not move it.
void flySaucer()
{
    Vec3& p = animation.saucerPosition;
    float& heading = animation.saucerHeading;
    if (matches(heading, 0)) {
        if (p.x < saucerMinX)
            heading = 90;
        else
            p.x -= saucerStep;
    } else if (matches(heading, 90)) {
        if (p.z > saucerMaxZ)
            heading = 180;
        else
            p.z += saucerStep;
    } else if (matches(heading, 180)) {
        if (p.x > saucerMaxX)
            heading = 270;
        else
            p.x += saucerStep;
    } else if (matches(heading, 270)) {
        if (p.z < saucerMinZ)
            heading = 0;
        else
            p.z -= saucerStep;
    }
}

// Alpha is left as it is.
void glowSaucer()
{
    const Vec3 p = animation.saucerPosition;
    saucerModel.emission[0] = std::fabs(std::sin(glowScaleXZ * p.x)) * glowAmplitude;
    saucerModel.emission[1] = std::fabs(std::cos(glowScaleXZ * p.z)) * glowAmplitude;
    saucerModel.emission[2] = std::fabs(std::sin(glowScaleBlue * p.z)) * glowAmplitude;
}

} // namespace

void animateScene()
{
    driveConcar();
    concarModel.position = animation.concarPosition;
    concarModel.rotation.y = animation.concarHeading;
    flySaucer();
    // Without the Design materials the preset's emission stays as it was set.
    if (viewer.designMaterials)
        glowSaucer();
    saucerModel.position = animation.saucerPosition;
    saucerModel.rotation.y = animation.saucerHeading;
}
