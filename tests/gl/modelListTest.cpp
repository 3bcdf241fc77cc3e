// SPDX-License-Identifier: MIT
// The model view's display list against immediate mode, in a real Mesa context: for every step of
// a table of menu choices, a frame from the list and a frame drawn call by call give the same
// picture, pixel for pixel, while the new look is recorded piece by piece and once it is whole,
// and the lists are recorded again exactly when the model's look changes.
#include "app/menus.h"
#include "app/modelView.h"
#include "app/startup.h"
#include "frame/frame.h"
#include "frame/viewerState.h"
#include "mesh/scene.h"
#include "support/glContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int side = 800;

// A lumpy sphere with texture coordinates and its own normals, which are not the program's:
// every corner's normal leans towards +x.
void writeSphere(const std::string& path)
{
    std::ofstream out(path);
    constexpr int rings = 10, segments = 14;
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const double a = 3.14159265 * r / rings, b = 2 * 3.14159265 * s / segments;
            const double radius = 1 + 0.15 * std::sin(3 * b) * std::sin(a);
            const double x = std::sin(a) * std::cos(b), y = std::cos(a),
                         z = std::sin(a) * std::sin(b);
            out << "v " << radius * x << ' ' << radius * y << ' ' << radius * z << '\n';
            out << "vt " << double(s) / segments << ' ' << double(r) / rings << '\n';
            out << "vn " << x + 0.5 << ' ' << y << ' ' << z << '\n';
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = r * (segments + 1) + s + 1, b = a + segments + 1;
            out << "f " << a << '/' << a << '/' << a << ' ' << b << '/' << b << '/' << b << ' '
                << b + 1 << '/' << b + 1 << '/' << b + 1 << ' ' << a + 1 << '/' << a + 1 << '/'
                << a + 1 << '\n';
        }
    }
}

std::vector<unsigned char> frameFrom(bool immediate)
{
    viewer.immediateMode = immediate;
    displayFrame();
    std::vector<unsigned char> pixels(std::size_t(side) * side * 4);
    glReadBuffer(GL_BACK); // Mesa keeps the swapped picture there
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    long count = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
            ++count;
    return count;
}

class ModelList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureGlContext();
        const std::string path = ::testing::TempDir() + "listSphere.obj";
        writeSphere(path);
        openModelView(path, SKYVARN_SOURCE_DIR "/assets");
        // Pieces of 16 triangles, two pieces a frame: the 140 triangles take several frames.
        viewer.viewedList.trianglesPerPiece = 16;
        viewer.viewedList.trianglesPerFrame = 32;
        initScene();
        onReshape(side, side);
    }
};

TEST_F(ModelList, EveryMenuChoiceGivesTheImmediateModePicture)
{
    struct Step {
        const char* name;
        void (*choose)();
        bool newLook; // the list must be recorded again
    };
    const Step steps[] = {
        {"start-up", [] {}, false}, // recorded by the first frame, of the reshape
        {"crease 25", [] { onNormalsMenu(crease25Value); }, true},
        {"weighted", [] { onNormalsMenu(weightedNormalsValue); }, true},
        {"specular", [] { onMaterialsMenu(specularMaterialsValue); }, true},
        {"flat shading", [] { onShadingMenu(flatShadingValue); }, false},
        {"normal lines", [] { onNormalsMenu(normalsShownValue); }, true},
        {"edges", [] { onNormalsMenu(edgesShownValue); }, true},
        {"texturing on", [] { onTexturingMenu(texturingOnValue); }, true},
        {"texture replace", [] { onTexturingMenu(textureReplaceValue); }, true},
        {"simple filters",
         [] {
             onTexturingMenu(minificationSimpleValue);
             onTexturingMenu(magnificationSimpleValue);
         },
         true},
        {"file normals", [] { viewedModel.useFileNormals = true; }, true},
        {"crease off", [] { onNormalsMenu(creaseOffValue); }, true},
        {"design", [] { onMaterialsMenu(designMaterialsValue); }, true},
        {"nothing", [] {}, false},
    };
    std::vector<unsigned char> previous;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int looks = viewer.viewedList.lookCount;
        step.choose();
        const std::vector<unsigned char> immediate = frameFrom(true);
        EXPECT_EQ(viewer.viewedList.lookCount, looks); // immediate mode records nothing
        // Every frame of the recording, from the first with most pieces sent call by call to the
        // first from the lists alone.
        int frames = 0;
        do {
            ++frames;
            EXPECT_EQ(differingPixels(immediate, frameFrom(false)), 0) << "frame " << frames;
        } while (!modelListComplete(viewer.viewedList) && frames < 100);
        EXPECT_EQ(viewer.viewedList.lookCount, looks + (step.newLook ? 1 : 0));
        if (step.newLook) {
            EXPECT_GT(frames, 2) << "recorded over several frames";
        }
        EXPECT_EQ(differingPixels(immediate, frameFrom(false)), 0) << "from the lists alone";
        if (!previous.empty() && std::string(step.name) != "nothing") {
            EXPECT_GT(differingPixels(previous, immediate), 10) << "the choice shows";
        }
        previous = immediate;
    }
    onShadingMenu(smoothShadingValue);
}

} // namespace
