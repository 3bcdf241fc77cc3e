// SPDX-License-Identifier: MIT
// GL state, lights, projection, first view, textures, scene list and materials, in that order.
#include "app/startup.h"

#include "frame/frame.h"
#include "frame/framing.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "render/materials.h"
#include "texture/textures.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <algorithm>

namespace {

// Loads the fixed GL state, lights, projection and scene list through initScene, which needs a
// current GL context. The projection has aspect ratio 1 and a reshape leaves it alone, so the
// picture stays undistorted because squareViewport gives onReshape a square to draw in.
const GLfloat lightAmbient[4] = {0.3f, 0.3f, 0.3f, 1};
const GLfloat light0Diffuse[4] = {1, 1, 1, 1};
const GLfloat light0Specular[4] = {1, 1, 1, 1};
const GLfloat light1Diffuse[4] = {0.2f, 0.2f, 0.3f, 1};
const GLfloat light1Specular[4] = {0.1f, 0.1f, 0.1f, 1};

void setUpLights()
{
    // Positions are missing here because placeLights sets them in every frame, after the camera.
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light0Diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, light0Specular);
    glLightfv(GL_LIGHT1, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light1Diffuse);
    glLightfv(GL_LIGHT1, GL_SPECULAR, light1Specular);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}

void loadProjectionAndFirstView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, 1, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Vec3& eye = viewer.cameraEye;
    const Vec3& target = viewer.cameraTarget;
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0, 1, 0);
}

// The model view draws the scene's ground and sky, then the model.
Model* const modelViewList[] = {&groundModel, &skyModel, &viewedModel};

void buildSceneList()
{
    if (viewer.modelView) {
        for (Model* model : modelViewList)
            SceneList.push_back(model);
    } else {
        for (const SceneModel& entry : sceneModels)
            SceneList.push_back(entry.model);
    }
    // Texture names need a current context, which exists from here on.
    for (Model* model : SceneList)
        glGenTextures(1, &model->textureName);
}

} // namespace

Viewport squareViewport(int width, int height)
{
    // For 801 by 600 the side is 600 and x is 201 / 2 = 100, leaving the odd pixel on the right.
    const int side = std::min(width, height);
    return {(width - side) / 2, (height - side) / 2, side};
}

void initScene()
{
    glClearColor(0, 0, 0, 1);
    glEnable(GL_BLEND); // the default blend function stays in force
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glColorMaterial(GL_FRONT, GL_SPECULAR); // tracking itself is switched by the frame
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    setUpLights();
    glShadeModel(GL_SMOOTH);
    loadProjectionAndFirstView();
    generateBrownGrainTexture();
    generateGreenTexture();
    generateCreamTexture();
    generateUvCheckTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    buildSceneList();
    applyDesignMaterials();
}

void onReshape(int width, int height)
{
    glMatrixMode(GL_MODELVIEW);
    // displayFrame multiplies its camera onto the current matrix, so a view left here would be
    // applied twice.
    glLoadIdentity();
    const Viewport viewport = squareViewport(width, height);
    glViewport(viewport.x, viewport.y, viewport.side, viewport.side);
    // Draws a whole frame, so each reshape also moves the animation one step.
    displayFrame();
}
