// SPDX-License-Identifier: MIT
// Frame drawing inside one process, on the program's own start-up state: the scene drawn as the
// program draws it (immediate mode, all six texture levels sent on every draw) and the same
// triangles drawn from client vertex arrays with each texture uploaded once, in alternating
// rounds. Prints "scene|million program|arrays milliseconds" per round, each the median of that
// round's frames. Needs DISPLAY.
//   frameProbe ASSETS_DIR MILLION_OBJ ROUNDS FRAMES
#include "app/sceneModels.h"
#include "frame/animation.h"
#include "frame/navigation.h"
#include "mesh/scene.h"
#include "probeWindow.h"
#include "render/textureUpload.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One model's triangles as the program sends them at start-up (face normals, since the crease
// angle starts off), one entry per corner, with its texture in a texture object of its own.
struct ArrayModel {
    // Not owned. The pose and material are read through it at every draw, so the model must
    // outlive this record.
    const Model* model = nullptr;
    // Three floats per corner here and in normals, two in texCoords. The three lists stay in step,
    // since glDrawArrays takes the same corner number from each.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    // Stays 0 for a model without texturing, which drawArrays takes as the sign to switch
    // texturing off.
    GLuint texture = 0;
};

ArrayModel makeArrays(Model& m)
{
    ArrayModel a;
    a.model = &m;
    const std::size_t vertexCount = m.vertices.size();
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const IndexTriple& face = m.faces[f];
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = valid && face[k] >= 0 && std::size_t(face[k]) < vertexCount;
        if (!valid)
            continue;
        for (int k = 0; k < 3; ++k) {
            const Vec3 p = m.vertices[std::size_t(face[k])];
            const Vec3 n = m.faceNormals[f];
            a.positions.insert(a.positions.end(), {p.x, p.y, p.z});
            a.normals.insert(a.normals.end(), {n.x, n.y, n.z});
            TexCoord t;
            if (f < m.texCoordIndices.size()) {
                const int index = m.texCoordIndices[f][k];
                if (index >= 0 && std::size_t(index) < m.texCoords.size())
                    t = m.texCoords[std::size_t(index)];
            }
            a.texCoords.insert(a.texCoords.end(), {t.u, t.v});
        }
    }
    if (m.texturingOn) {
        // Uploaded once, by the program's own per-draw upload pointed at a name of our own.
        glGenTextures(1, &a.texture);
        const std::uint32_t programName = m.textureName;
        m.textureName = a.texture;
        applyModelTexture(m, m.textureReplace);
        m.textureName = programName;
    }
    return a;
}

// Expects the three client arrays to be enabled already, which the caller does once for all
// models.
void drawArrays(const ArrayModel& a)
{
    const Model& m = *a.model;
    glPushMatrix();
    // GL applies the last call to the vertices first: they are scaled, then turned about z, y and
    // x, and moved into place last.
    glTranslatef(m.position.x, m.position.y, m.position.z);
    glRotatef(m.rotation.x, 1, 0, 0);
    glRotatef(m.rotation.y, 0, 1, 0);
    glRotatef(m.rotation.z, 0, 0, 1);
    glScalef(m.scale, m.scale, m.scale);
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emission);
    glMateriali(GL_FRONT, GL_SHININESS, m.shininess);
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
    if (a.texture != 0) {
        // The texture images are already in the texture object, so a draw only sets the mode and
        // binds it.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                  GLfloat(m.textureReplace ? GL_REPLACE : GL_MODULATE));
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, a.texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor3f(m.color[0], m.color[1], m.color[2]);
    // A stride of 0 means tightly packed. GL keeps just the addresses and reads the vectors during
    // glDrawArrays, so they must not be resized or freed before then.
    glVertexPointer(3, GL_FLOAT, 0, a.positions.data());
    glNormalPointer(GL_FLOAT, 0, a.normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, a.texCoords.data());
    // The count is in corners, not floats: two triangles have 18 position floats, hence 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(a.positions.size() / 3));
    glPopMatrix();
}

// Times one whole frame, from the clear to the finished swap. Camera and lights are placed the
// same way for both kinds of drawing, so the difference lies in `draw` alone.
template <typename Draw> double frameMilliseconds(Draw draw)
{
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    placeCamera();
    placeLights();
    draw();
    glPopMatrix();
    glutSwapBuffers();
    // GL calls may return before their work is done; without this wait the time could cover little
    // more than queuing the commands.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The median keeps a few slow frames from distorting a round. With an even count it takes the
// upper of the two middle values: for 4 frames, index 2, the third smallest. Needs at least one
// frame.
template <typename Draw> double roundMedian(int frames, Draw draw)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i)
        times.push_back(frameMilliseconds(draw));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Builds the arrays once, outside the timing, then alternates the two ways of drawing so that a
// slow drift of the machine's speed touches both alike.
void compare(const char* name, const std::vector<Model*>& scene, int rounds, int frames)
{
    std::vector<ArrayModel> arrays;
    for (Model* m : scene)
        arrays.push_back(makeArrays(*m));
    const auto asProgram = [&scene] {
        for (Model* m : scene)
            m->drawModel();
    };
    const auto fromArrays = [&arrays] {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (const ArrayModel& a : arrays)
            drawArrays(a);
        // Switched off again so that the program's own drawing never runs with these arrays
        // enabled.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    };
    frameMilliseconds(asProgram); // warm-up: first texture uploads and shader variants
    frameMilliseconds(fromArrays);
    for (int round = 0; round < rounds; ++round) {
        std::printf("%s program %.3f\n", name, roundMedian(frames, asProgram));
        std::printf("%s arrays %.3f\n", name, roundMedian(frames, fromArrays));
        // Makes each finished round visible at once even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    // glDeleteTextures ignores the name 0, so models without a texture need no test.
    for (const ArrayModel& a : arrays)
        glDeleteTextures(1, &a.texture);
}

// A model read from `path` that takes over everything but the mesh from `original`.
void copyLook(const Model& original, Model& copy)
{
    copy.position = original.position;
    copy.scale = original.scale;
    copy.rotation = original.rotation;
    std::copy(std::begin(original.color), std::end(original.color), copy.color);
    std::copy(std::begin(original.specular), std::end(original.specular), copy.specular);
    std::copy(std::begin(original.diffuse), std::end(original.diffuse), copy.diffuse);
    std::copy(std::begin(original.emission), std::end(original.emission), copy.emission);
    std::copy(std::begin(original.ambient), std::end(original.ambient), copy.ambient);
    copy.shininess = original.shininess;
    copy.texture = original.texture;
    copy.texturingOn = original.texturingOn;
    copy.textureReplace = original.textureReplace;
    copy.minifySmooth = original.minifySmooth;
    copy.magnifySmooth = original.magnifySmooth;
    // A name of its own keeps the copy's uploads from replacing the images in the original's
    // texture object. This needs a current GL context.
    glGenTextures(1, &copy.textureName);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: frameProbe ASSETS_DIR MILLION_OBJ ROUNDS FRAMES\n", stderr);
        return 2;
    }
    const std::string assets = argv[1];
    const int rounds = std::atoi(argv[3]);
    const int frames = std::atoi(argv[4]);
    loadSceneModels(assets);

    openProbeWindow(argc, argv);
    copyPlayerPose();
    animateScene();

    compare("scene", SceneList, rounds, frames);

    Model million(argv[2]);
    copyLook(buildingsModel, million);
    std::vector<Model*> millionScene = SceneList;
    std::replace(millionScene.begin(), millionScene.end(), &buildingsModel, &million);
    compare("million", millionScene, rounds, frames);
    return 0;
}
