// SPDX-License-Identifier: MIT
// The model view's framing, read through GL's own matrices: each model of a table, read from its
// file, is projected by the view the frame loads and the model's placement, and its bounding box
// must lie in the view, cover much of it, rest on the ground and escape the near and far planes.
#include "frame/framing.h"
#include "app/modelView.h"
#include "frame/navigation.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "render/drawPieces.h"
#include "support/glContext.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Box {
    double low[3];
    double high[3];
};

// The eight corners and twelve triangles of a box; a flat box is a doubled plane.
void writeBox(const std::string& path, const Box& b)
{
    std::ofstream out(path);
    out.precision(17);
    for (int corner = 0; corner < 8; ++corner)
        out << "v " << (corner & 1 ? b.high[0] : b.low[0]) << ' '
            << (corner & 2 ? b.high[1] : b.low[1]) << ' ' << (corner & 4 ? b.high[2] : b.low[2])
            << '\n';
    out << "f 1 2 4 3\nf 5 7 8 6\nf 1 5 6 2\nf 3 4 8 7\nf 1 3 7 5\nf 2 6 8 4\n";
}

struct ProjectedBox {
    double low[2] = {1e300, 1e300};
    double high[2] = {-1e300, -1e300};
    double nearestDepth = 1e300; // window depth, 0 at the near plane and 1 at the far one
    double farthestDepth = -1e300;
    double lowestWorldY = 1e300;
};

// The box of the model as read and moved, from its vertices.
Box modelBox()
{
    Box b = {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
    for (const Vec3& v : viewedModel.vertices) {
        const double p[3] = {v.x, v.y, v.z};
        for (int axis = 0; axis < 3; ++axis) {
            b.low[axis] = std::min(b.low[axis], p[axis]);
            b.high[axis] = std::max(b.high[axis], p[axis]);
        }
    }
    return b;
}

// Corners through the matrices the frame builds: the perspective, the overview camera and the
// model's translation and scale, as its draw applies them.
ProjectedBox project(const Box& b)
{
    GLdouble projection[16], modelView[16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(fieldOfViewDegrees, 1, nearPlane, farPlane);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    placeCamera();
    glTranslatef(viewedModel.position.x, viewedModel.position.y, viewedModel.position.z);
    glScalef(viewedModel.scale, viewedModel.scale, viewedModel.scale);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glPopMatrix();
    const GLint viewport[4] = {0, 0, 800, 800};
    ProjectedBox result;
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? b.high[0] : b.low[0], corner & 2 ? b.high[1] : b.low[1],
                             corner & 4 ? b.high[2] : b.low[2]};
        double x, y, z;
        gluProject(p[0], p[1], p[2], modelView, projection, viewport, &x, &y, &z);
        result.low[0] = std::min(result.low[0], x);
        result.high[0] = std::max(result.high[0], x);
        result.low[1] = std::min(result.low[1], y);
        result.high[1] = std::max(result.high[1], y);
        result.nearestDepth = std::min(result.nearestDepth, z);
        result.farthestDepth = std::max(result.farthestDepth, z);
        result.lowestWorldY = std::min(result.lowestWorldY,
                                       viewedModel.position.y + double(viewedModel.scale) * p[1]);
    }
    return result;
}

class Framing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGlContext(); }

    void SetUp() override
    {
        viewer = ViewerState{};
        viewedModel.~Model();
        new (&viewedModel) Model();
    }

    // No scene folder beside it, so only the model is read.
    static std::string open(const std::string& name)
    {
        const std::string path = ::testing::TempDir() + name;
        openModelView(path, ::testing::TempDir() + "no-such-scene/");
        return path;
    }
};

TEST_F(Framing, EveryModelFillsTheViewInsideItAndRestsOnTheGround)
{
    struct Case {
        const char* name;
        Box box;
    };
    const Case cases[] = {
        {"tiny cube", {{-5e-4, 0, -5e-4}, {5e-4, 1e-3, 5e-4}}},
        {"huge cube", {{-5e5, -5e5, -5e5}, {5e5, 5e5, 5e5}}},
        {"far off the origin", {{1e5, -3e4, 7e4}, {1e5 + 2, -3e4 + 3, 7e4 + 1}}},
        {"flat plane", {{-10, 5, -10}, {10, 5, 10}}},
        {"rod along z, towards the eye", {{0, 0, -50}, {0.01, 0.01, 50}}},
        {"rod along x", {{-50, 0, 0}, {50, 0.01, 0.01}}},
        {"rod along y", {{0, 0, 0}, {0.01, 100, 0.01}}},
        {"huge, far and flat", {{3e6, -1, -2e6}, {4e6, -1, -1e6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeBox(::testing::TempDir() + "framed.obj", c.box);
        open("framed.obj");
        ASSERT_EQ(viewedModel.faces.size(), 12u);
        EXPECT_EQ(viewer.notice, "");
        // Moved, but not changed in shape or size.
        const Box read = modelBox();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(read.high[axis] - read.low[axis], c.box.high[axis] - c.box.low[axis],
                        1e-6 * (c.box.high[axis] - c.box.low[axis]) + 1e-9)
                << axis;
        const ProjectedBox seen = project(read);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_GE(seen.low[axis], 0) << axis;
            EXPECT_LE(seen.high[axis], 800) << axis;
        }
        // A thin model covers little of one side; its longer side counts, the view being square.
        const double cover = std::max(seen.high[0] - seen.low[0], seen.high[1] - seen.low[1]);
        EXPECT_GE(cover, 0.4 * 800);
        EXPECT_LE(cover, 0.9 * 800);
        EXPECT_GT(seen.nearestDepth, 0);
        EXPECT_LT(seen.farthestDepth, 1);
        // On the ground, with the roads' clearance, to a part in a million of its size.
        EXPECT_NEAR(seen.lowestWorldY, groundClearance, 1e-4);
        EXPECT_FLOAT_EQ(viewer.homeEye.x, viewer.cameraEye.x);
    }
}

TEST_F(Framing, OneTriangleIsCentredOnTheOrbit)
{
    {
        std::ofstream out(::testing::TempDir() + "triangle.obj");
        out << "v 10 20 30\nv 14 20 30\nv 10 26 33\nf 1 2 3\n";
    }
    open("triangle.obj");
    const Box read = modelBox();
    const ProjectedBox seen = project(read);
    EXPECT_GE(std::max(seen.high[0] - seen.low[0], seen.high[1] - seen.low[1]), 0.4 * 800);
    // The eye looks at the box's middle, which is on the vertical axis through the origin.
    const float s = viewedModel.scale;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR((read.low[axis] + read.high[axis]) / 2, 0, 1e-6) << axis;
    EXPECT_NEAR(viewedModel.position.x, 0, 1e-4);
    EXPECT_NEAR(viewedModel.position.z, 0, 1e-4);
    EXPECT_NEAR(viewedModel.position.y, viewer.cameraTarget.y, 1e-4);
    EXPECT_NEAR(viewer.cameraTarget.y - s * 3, groundClearance, 1e-4);
    EXPECT_NEAR(viewer.cameraTarget.x, 0, 1e-6);
    EXPECT_NEAR(viewer.cameraTarget.z, 0, 1e-6);
}

TEST_F(Framing, AnEmptyOrMissingFileSaysSoInTheWindowAndKeepsTheFirstView)
{
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at all
        const char* notice;
    };
    const Case cases[] = {
        {"empty.obj", "", "empty.obj: 0 lines read but no triangles"},
        {"points.obj", "v 1 2 3\nv 4 5 6\n", "points.obj: 2 lines read but no triangles"},
        {"missing.obj", nullptr, "missing.obj: cannot be opened: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::remove((::testing::TempDir() + c.name).c_str());
        if (c.text)
            std::ofstream(::testing::TempDir() + c.name) << c.text;
        open(c.name);
        EXPECT_EQ(viewer.notice, c.notice);
        EXPECT_TRUE(viewer.modelView);
        EXPECT_FLOAT_EQ(viewer.cameraEye.y, 80);
        EXPECT_FLOAT_EQ(viewer.cameraEye.z, 150);
    }
}

// Each triangle is drawn alone and the current normal read back: its third corner's, the last
// one sent. The file's normals point along x and y, the program's along z.
TEST_F(Framing, FileNormalsShadeTheTrianglesWhoseCornersAllHaveThem)
{
    const Vec3 alongX{1, 0, 0}, alongY{0, 1, 0}, own{0, 0, 1};
    struct Case {
        const char* name;
        const char* faces;
        Vec3 drawn[3]; // the third corner's normal, per triangle
    };
    const Case cases[] = {
        {"all.obj",
         "f 1//1 2//1 3//1\nf 1//2 3//2 4//2\nf 2//1 3//2 4//1\n",
         {alongX, alongY, alongX}},
        {"some.obj", "f 1 2 3\nf 1//2 3//2 4//2\nf 2//1 3 4//1\n", {own, alongY, own}},
        {"first.obj", "f 1//1 2//1 3//1\nf 1 3 4\nf 2 3 4\n", {alongX, own, own}},
        {"none.obj", "f 1 2 3\nf 1 3 4\nf 2 3 4\n", {own, own, own}},
    };
    const float creaseAngles[] = {0, 35}; // face normals, then corner normals
    for (const Case& c : cases) {
        for (float angle : creaseAngles) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle) + " degrees");
            SetUp();
            const std::string path = ::testing::TempDir() + c.name;
            std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 1 0 0\nvn 0 1 0\n"
                                << c.faces;
            ::testing::internal::CaptureStderr();
            openModelView(path, ::testing::TempDir() + "no-such-scene/", true);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            viewedModel.setCreaseAngle(angle);
            ASSERT_EQ(viewedModel.faces.size(), std::size(c.drawn));
            for (std::size_t f = 0; f < std::size(c.drawn); ++f) {
                glNormal3f(-1, -1, -1); // a triangle that sends no normal keeps this one
                drawPiece(viewedModel, {DrawPieceKind::triangles, f, f + 1});
                GLfloat n[4] = {};
                glGetFloatv(GL_CURRENT_NORMAL, n);
                EXPECT_FLOAT_EQ(n[0], c.drawn[f].x) << "triangle " << f;
                EXPECT_FLOAT_EQ(n[1], c.drawn[f].y) << "triangle " << f;
                EXPECT_FLOAT_EQ(n[2], c.drawn[f].z) << "triangle " << f;
            }
        }
    }
}

TEST(ModelViewTitle, NamesTheFilesBaseName)
{
    EXPECT_EQ(modelViewTitle("models/teapot.obj"), "Skyvarn - teapot.obj");
    EXPECT_EQ(modelViewTitle("teapot.obj"), "Skyvarn - teapot.obj");
}

} // namespace
