// SPDX-License-Identifier: MIT
// Camera, light and player movement, and the placement of camera and lights.
// All intermediate arithmetic is single precision, like the state it changes.
#include "frame/navigation.h"

#include "frame/viewerState.h"
#include "mesh/scene.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdlib>

namespace {

// Distances in world units, angles in degrees; a step is what one frame with the key held moves.
constexpr float cameraOrbitStepDegrees = 2;
constexpr float cameraClimbUnits = 2;  // world units the overview eye climbs or sinks
constexpr float cameraClimbFrames = 5; // in this many frames; applied as key * 2 / 5, in that order
constexpr float cameraHeightFloor = 0.3f;
constexpr float cameraZoomIn = 0.98f;
constexpr float cameraNearest = 0.5f; // zoom in only while farther than this from the centre
constexpr float cameraFarthest = 350; // zoom out only while nearer than this
constexpr float lightStepDegrees = 2;
constexpr float playerTurnStepDegrees = 1.4f;
constexpr float playerStep = 0.2f; // drive, strafe and climb, world units per frame
constexpr float playerLowest = 1;
constexpr float playerHighest = 200;
constexpr float playerMaxX = 87;
constexpr float playerMaxZ = 65;
constexpr float playerMinX = -65;
constexpr float playerMinZ = -87;
constexpr float firstPersonBehind = 8;
constexpr float firstPersonAbove = 2;
constexpr float fullTurnDegrees = 360;

const GLfloat light0Position[4] = {50, 50, 100, 0}; // w = 0: directions towards the lights
const GLfloat light1Position[4] = {-50, 50, -100, 0};

// Keeps an angle in [0, 360] after one step of at most a few degrees either way.
float wrapDegrees(float angle)
{
    if (angle > fullTurnDegrees)
        angle -= fullTurnDegrees;
    if (angle < 0)
        angle += fullTurnDegrees;
    return angle;
}

// What moves the overview camera or the lights in one step: the held keys, or a step of the
// mouse's, with the same values as the keys.
struct NavigationKeys {
    int turnKey = 0;   // +1 as Left, -1 as Right
    int upDownKey = 0; // +1 as Up, -1 as Down
    int zoomKey = 0;   // +1 as A, -1 as S
};

// Pixels of a left drag that make one step of the keys: sideways an orbit or light step, up and
// down a height step. Whole steps only, so that the mouse moves exactly as the keys would.
constexpr int dragPixelsPerStep = 4;
// Zoom steps one notch of the wheel makes.
constexpr int zoomStepsPerNotch = 5;

// The eye orbits and zooms about the overview centre; in the city that is the origin, where
// subtracting and adding it back changes no bit of the eye.
void navigateCamera(NavigationKeys keys)
{
    Vec3& eye = viewer.cameraEye;
    const Vec3 centre = viewer.cameraTarget;
    if (keys.turnKey != 0) {
        const float a = radians(float(keys.turnKey) * cameraOrbitStepDegrees);
        const float c = std::cos(a);
        const float s = std::sin(a);
        const float dx = eye.x - centre.x;
        const float dz = eye.z - centre.z;
        eye.x = centre.x + (dx * c - dz * s);
        eye.z = centre.z + (dx * s + dz * c);
    }
    if (keys.upDownKey != 0) {
        eye.y += float(keys.upDownKey) * cameraClimbUnits / cameraClimbFrames;
        if (eye.y < cameraHeightFloor)
            eye.y = cameraHeightFloor;
    }
    if (keys.zoomKey == 0)
        return;
    // The distance is tested before the step, so the last step may end just past the limit.
    const Vec3 offset = eye - centre;
    const float d = length(offset);
    if (keys.zoomKey == +1 && d > cameraNearest)
        eye = centre + cameraZoomIn * offset;
    else if (keys.zoomKey == -1 && d < cameraFarthest)
        eye = centre + (1.0f / cameraZoomIn) * offset;
}

void navigateLight(NavigationKeys keys)
{
    if (keys.turnKey != 0)
        viewer.lightAngle = wrapDegrees(viewer.lightAngle + float(keys.turnKey) * lightStepDegrees);
}

// The whole steps in a count of pixels, taken off it; what is short of a step stays for later.
int takeSteps(int& pixels, int pixelsPerStep)
{
    const int steps = pixels / pixelsPerStep;
    pixels -= steps * pixelsPerStep;
    return steps;
}

// Runs the navigation of one target count times, a key step each, in the direction of count's
// sign: the mouse's steps meet the same limits as the keys'.
void repeatSteps(void (*navigateTarget)(NavigationKeys), int count, int NavigationKeys::*key)
{
    NavigationKeys keys;
    keys.*key = count > 0 ? +1 : -1;
    for (int i = std::abs(count); i > 0; --i)
        navigateTarget(keys);
}

// A drag right turns the scene to the right, as Left does, and a drag down shows it from higher
// up, as Up does: the scene follows the pointer. A notch away from the user zooms in, as A does.
// What the target does not use is dropped, so that nothing is saved up for a later target.
void navigateByMouse()
{
    const bool camera = viewer.navTarget == navCamera && !viewer.firstPerson;
    const bool light = viewer.navTarget == navLight;
    if (camera) {
        repeatSteps(navigateCamera, takeSteps(viewer.dragRight, dragPixelsPerStep),
                    &NavigationKeys::turnKey);
        repeatSteps(navigateCamera, takeSteps(viewer.dragDown, dragPixelsPerStep),
                    &NavigationKeys::upDownKey);
        repeatSteps(navigateCamera, viewer.wheelIn * zoomStepsPerNotch, &NavigationKeys::zoomKey);
    } else if (light) {
        repeatSteps(navigateLight, takeSteps(viewer.dragRight, dragPixelsPerStep),
                    &NavigationKeys::turnKey);
    }
    if (!camera && !light)
        viewer.dragRight = 0;
    if (!camera)
        viewer.dragDown = 0;
    viewer.wheelIn = 0;
}

// Runs after a drive or strafe step only: turning and climbing leave x and z alone.
void clampToGround(Vec3& p)
{
    if (p.x >= playerMaxX)
        p.x = playerMaxX;
    if (p.z >= playerMaxZ)
        p.z = playerMaxZ;
    if (p.x <= playerMinX)
        p.x = playerMinX;
    if (p.z <= playerMinZ)
        p.z = playerMinZ;
}

// Turn, drive, climb, strafe: each step sees the results of the ones before.
void navigatePlayer()
{
    Vec3& p = viewer.playerPosition;
    if (viewer.turnKey != 0)
        viewer.playerHeading =
            wrapDegrees(viewer.playerHeading + float(viewer.turnKey) * playerTurnStepDegrees);
    const float h = radians(viewer.playerHeading);
    if (viewer.upDownKey != 0) {
        p.x += std::sin(h) * float(viewer.upDownKey) * playerStep;
        p.z += std::cos(h) * float(viewer.upDownKey) * playerStep;
        clampToGround(p);
    }
    if (viewer.zoomKey == +1) {
        p.y += playerStep;
        if (p.y >= playerHighest)
            p.y = playerHighest;
    } else if (viewer.zoomKey == -1) {
        p.y -= playerStep;
        if (p.y <= playerLowest)
            p.y = playerLowest;
    }
    // W (+1) goes to the car's right as seen from behind it: (-cos h, 0, sin h).
    if (viewer.strafeKey != 0) {
        p.x -= std::cos(h) * float(viewer.strafeKey) * playerStep;
        p.z += std::sin(h) * float(viewer.strafeKey) * playerStep;
        clampToGround(p);
    }
}

} // namespace

void navigate()
{
    if (viewer.homeKey) {
        viewer.cameraEye = viewer.homeEye;
        viewer.homeKey = false;
    }
    const NavigationKeys held{viewer.turnKey, viewer.upDownKey, viewer.zoomKey};
    switch (viewer.navTarget) {
    case navCamera:
        // In First Person the overview camera keeps its place until the view is Overview again.
        if (!viewer.firstPerson)
            navigateCamera(held);
        break;
    case navLight:
        navigateLight(held);
        break;
    case navPlayer:
        navigatePlayer();
        break;
    default:
        break;
    }
    navigateByMouse();
}

void copyPlayerPose()
{
    hcarModel.position = viewer.playerPosition;
    hcarModel.rotation.y = viewer.playerHeading;
}

CameraView cameraView()
{
    if (!viewer.firstPerson)
        return {viewer.cameraEye, viewer.cameraTarget};
    const Vec3 p = hcarModel.position;
    const float h = radians(hcarModel.rotation.y);
    const Vec3 eye{p.x - firstPersonBehind * std::sin(h), p.y + firstPersonAbove,
                   p.z - firstPersonBehind * std::cos(h)};
    return {eye, p};
}

void placeCamera()
{
    const CameraView view = cameraView();
    gluLookAt(view.eye.x, view.eye.y, view.eye.z, view.centre.x, view.centre.y, view.centre.z, 0, 1,
              0);
}

void placeLights()
{
    glPushMatrix();
    glRotatef(viewer.lightAngle, 0, 1, 0);
    glLightfv(GL_LIGHT0, GL_POSITION, light0Position);
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
    glPopMatrix();
}
