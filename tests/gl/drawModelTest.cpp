// SPDX-License-Identifier: MIT
// Model drawing against a real Mesa context: GL state after a draw, and the recorded call order
// of whole draws (the probe program traced with apitrace).
#include "support/drawModelFixtures.h"
#include "support/glContext.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the model in this process and asks GL for the state it left. GL state outlives a test, so
// each test starts from an identity modelview matrix and an empty error queue.
class DrawModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This comes first because the GL calls below need a current context.
        ensureGlContext();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // One glGetError call clears only one recorded error and several may be pending, so it
        // repeats until none is left. Otherwise an error from an earlier test would fail the error
        // check of a later one.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

// Returns a copy of the top of the modelview stack, so a matrix taken before a draw can be
// compared with one taken after it.
std::vector<GLfloat> modelview()
{
    std::vector<GLfloat> matrix(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

} // namespace

TEST_F(DrawModel, MaterialReachesGl)
{
    Model m;
    makeFlatModel(m);
    m.showNormals = false; // the line passes would leave their own emission behind
    m.showEdges = false;
    m.drawModel();
    struct Colour {
        GLenum name;
        const float* expected;
    };
    // The pointers lead into m, which outlives the loop, so the values compared are those the
    // model holds after the draw.
    const Colour colours[] = {{GL_SPECULAR, m.specular},
                              {GL_DIFFUSE, m.diffuse},
                              {GL_EMISSION, m.emission},
                              {GL_AMBIENT, m.ambient}};
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.name);
        // Each of the four queries writes four floats. The zeros give a defined value to compare
        // if a query writes nothing.
        GLfloat actual[4] = {};
        glGetMaterialfv(GL_FRONT, c.name, actual);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(actual[i], c.expected[i]);
    }
    GLint shininess = 0;
    glGetMaterialiv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 64);
}

TEST_F(DrawModel, ModelviewAndErrorStateUnchangedWhateverTheModel)
{
    struct Case {
        const char* name;
        // A plain function pointer takes both the fixture functions and the lambda, as long as the
        // lambda captures nothing.
        void (*make)(Model&);
    };
    const Case cases[] = {
        {"empty with every pass on",
         [](Model& m) {
             m.creaseAngle = 25;
             m.texturingOn = true;
             m.showNormals = true;
             m.showEdges = true;
         }},
        {"flat, textured, transformed", makeFlatModel},
        {"short and out-of-range lists", makeShortListsModel},
    };
    // With the identity matrix in place, a draw that ended by loading the identity instead of
    // restoring the matrix would go unnoticed.
    glTranslatef(5, -6, 7); // stands in for the camera
    glRotatef(33, 0, 1, 0);
    GLint depthBefore = 0;
    // The matrix alone can't show a missing pop: glPushMatrix copies the top, so an extra level
    // may hold the very same values. The depth is read once, before all cases, so a level left
    // behind by one case fails the later ones too.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        c.make(m);
        // Taken anew for each case. Exact equality is right here, since a pop brings back the
        // stored matrix and computes nothing.
        const std::vector<GLfloat> before = modelview();
        m.drawModel();
        EXPECT_EQ(modelview(), before);
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

namespace {

// The GL calls of each drawModel in the probe, one list per draw from glPushMatrix to
// glPopMatrix, as apitrace dumps them without the call numbers.
using Draw = std::vector<std::string>;

// Runs the command through the shell and returns its standard output; standard error is included
// only if the command redirects it. A failed start gives an empty string and the exit status is
// dropped, so callers notice a failure only by what the text lacks.
std::string runCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, and appending them joins it again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // Waits for the command to end, so the trace is written before the dump reads it.
    pclose(pipe);
    return output;
}

struct ProbeTrace {
    // In the order the probe made them; the tests pick a draw by its index.
    std::vector<Draw> draws;
    std::string log; // the tracer's and the probe's own output, shown when the draws are missing
};

// Traces the probe into a temporary file, dumps that as text and cuts the text into draws. A
// failure in any step isn't reported here: it shows as too few draws, which DrawOrder checks
// before each test.
ProbeTrace traceProbe()
{
    const std::string trace =
        ::testing::TempDir() + "drawModelProbe" + std::to_string(getpid()) + ".trace";
    // A file left under the same name must not be taken for this run's trace if the tracer writes
    // none.
    std::remove(trace.c_str());
    // A sanitizer build of the probe has to accept the tracer's preloaded library ahead of its
    // runtime; the driver's own allocations are not ours to report.
    ProbeTrace result;
    // The shell expansion keeps options already set and adds a colon only then: a=1 becomes
    // a=1:verify_asan_link_order=0:detect_leaks=0, while an unset variable adds nothing in front.
    result.log = runCommand("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                            "verify_asan_link_order=0:detect_leaks=0\" apitrace trace -o '" +
                            trace + "' '" DRAW_MODEL_PROBE "' 2>&1");
    // Colour codes would become part of the lines and break the exact string comparisons.
    const std::string dump = runCommand("apitrace dump --color=never '" + trace + "' 2>&1");
    std::remove(trace.c_str());

    bool inside = false;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        // The last line may lack a newline; it then ends with the text, and start moves past the
        // end, which stops the loop.
        if (end == std::string::npos)
            end = dump.size();
        const std::string line = dump.substr(start, end - start);
        start = end + 1;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        // Drops the call number: "12 glPushMatrix()" becomes "glPushMatrix()". Lines without a
        // space were skipped above.
        const std::string call = line.substr(space + 1);
        // Every push opens a new list, so this relies on a draw pushing the matrix only once. A
        // nested push would split one draw in two and change the count.
        if (call == "glPushMatrix()") {
            result.draws.emplace_back();
            inside = true;
        }
        // Placed between the two checks so that both the push and the pop end up in the list.
        if (inside)
            result.draws.back().push_back(call);
        if (call == "glPopMatrix()")
            inside = false;
    }
    return result;
}

// Recorded once per test program: tracing starts a GL process of its own.
const ProbeTrace& probeTrace()
{
    // Initialised at the first call, so a run that skips these tests never starts the tracer.
    static const ProbeTrace trace = traceProbe();
    return trace;
}

const std::vector<Draw>& probeDraws()
{
    return probeTrace().draws;
}

// The calls from the n-th glBegin(mode) up to its glEnd, both included.
Draw beginEndBlock(const Draw& draw, const std::string& mode, int n = 0)
{
    const std::string begin = "glBegin(mode = " + mode + ")";
    for (std::size_t i = 0; i < draw.size(); ++i) {
        // The count goes down only on a matching line, because the first condition short-circuits.
        // With n = 1 the first match is passed over and leaves n at 0, and the second is taken.
        if (draw[i] != begin || n-- > 0)
            continue;
        Draw block;
        for (std::size_t j = i; j < draw.size(); ++j) {
            block.push_back(draw[j]);
            if (draw[j] == "glEnd()")
                return block;
        }
        // Without a glEnd the rest of the draw is returned, so the comparison fails and shows what
        // was there.
        return block;
    }
    return {};
}

// Flat; corner at 25, 0.0001, -0.0001, 0.00011; short lists; flat in a look of its own.
constexpr std::size_t probeDrawCount = 7;

// Checks the calls recorded from the probe process, so unlike DrawModel it needs no GL context
// here.
class DrawOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before probeDraws, which would otherwise run the missing tool and turn the
        // skip into a failure.
        if (std::system("command -v apitrace >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "apitrace is not on PATH";
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use the
        // fixed indices 0 to 6.
        ASSERT_EQ(probeDraws().size(), probeDrawCount) << "the probe's draws were not recorded:\n"
                                                       << probeTrace().log;
    }
};

// A normal before every vertex, sent as three numbers. The face variant below sends one normal for
// the whole triangle through the vector call, so the two can't be confused.
const Draw cornerTriangles = {
    "glBegin(mode = GL_TRIANGLES)", "glNormal3f(nx = 1, ny = 0, nz = 0)",
    "glVertex3fv(v = {0, 0, 0})",   "glNormal3f(nx = 0, ny = 1, nz = 0)",
    "glVertex3fv(v = {3, 0, 0})",   "glNormal3f(nx = 0, ny = 0, nz = -1)",
    "glVertex3fv(v = {0, 3, 0})",   "glEnd()",
};
const Draw faceTriangles = {
    "glBegin(mode = GL_TRIANGLES)", "glNormal3fv(v = {0, 0, 1})", "glVertex3fv(v = {0, 0, 0})",
    "glVertex3fv(v = {3, 0, 0})",   "glVertex3fv(v = {0, 3, 0})", "glEnd()",
};

} // namespace

TEST_F(DrawOrder, FlatTexturedModelWithBothLinePasses)
{
    // The whole draw, where order counts as much as content. Pixel sizes follow from four bytes a
    // pixel: 32 x 32 x 4 = 4096 at level 0, down to 4 at level 5. The normal line starts at the
    // mean of the corners, (0 + 3 + 0) / 3 = 1 in x and y.
    const Draw expected = {
        "glPushMatrix()",
        "glTranslatef(x = 1, y = 2, z = 3)",
        "glRotatef(angle = 10, x = 1, y = 0, z = 0)",
        "glRotatef(angle = 20, x = 0, y = 1, z = 0)",
        "glRotatef(angle = 30, x = 0, y = 0, z = 1)",
        "glScalef(x = 0.5, y = 0.5, z = 0.5)",
        "glMaterialfv(face = GL_FRONT, pname = GL_SPECULAR, params = {0.1, 0.2, 0.3, 0.4})",
        "glMaterialfv(face = GL_FRONT, pname = GL_DIFFUSE, params = {0.5, 0.6, 0.7, 0.8})",
        "glMaterialfv(face = GL_FRONT, pname = GL_EMISSION, params = {0.9, 0.75, 0.25, 0.5})",
        "glMateriali(face = GL_FRONT, pname = GL_SHININESS, param = 64)",
        "glMaterialfv(face = GL_FRONT, pname = GL_AMBIENT, params = {0.125, 0.375, 0.625, 0.875})",
        "glTexEnvf(target = GL_TEXTURE_ENV, pname = GL_TEXTURE_ENV_MODE, param = GL_REPLACE)",
        "glEnable(cap = GL_TEXTURE_2D)",
        "glBindTexture(target = GL_TEXTURE_2D, texture = 1)",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_WRAP_S, param = GL_REPEAT)",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_WRAP_T, param = GL_REPEAT)",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 0, internalformat = GL_RGBA, width = 32, "
        "height = 32, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(4096))",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 1, internalformat = GL_RGBA, width = 16, "
        "height = 16, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(1024))",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 2, internalformat = GL_RGBA, width = 8, "
        "height = 8, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(256))",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 3, internalformat = GL_RGBA, width = 4, "
        "height = 4, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(64))",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 4, internalformat = GL_RGBA, width = 2, "
        "height = 2, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(16))",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 5, internalformat = GL_RGBA, width = 1, "
        "height = 1, border = 0, format = GL_RGBA, type = GL_UNSIGNED_BYTE, pixels = blob(4))",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_MIN_FILTER, "
        "param = GL_NEAREST_MIPMAP_NEAREST)",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_MAG_FILTER, param = "
        "GL_NEAREST)",
        "glColor3f(red = 0.25, green = 0.5, blue = 0.75)",
        "glBegin(mode = GL_TRIANGLES)",
        "glNormal3fv(v = {0, 0, 1})",
        "glTexCoord2fv(v = {1, 2})",
        "glVertex3fv(v = {0, 0, 0})",
        "glTexCoord2fv(v = {0.5, 0.25})",
        "glVertex3fv(v = {3, 0, 0})",
        "glTexCoord2fv(v = {1, 2})",
        "glVertex3fv(v = {0, 3, 0})",
        "glEnd()",
        // Normal line from the centroid, 0.5 model units along the face normal.
        "glMaterialfv(face = GL_FRONT, pname = GL_EMISSION, params = {0.7, 0.7, 0.7, 1})",
        "glColor3f(red = 1, green = 1, blue = 1)",
        "glLineWidth(width = 1)",
        "glBegin(mode = GL_LINES)",
        "glVertex3fv(v = {1, 1, 0})",
        "glVertex3fv(v = {1, 1, 0.5})",
        "glEnd()",
        "glMaterialfv(face = GL_FRONT, pname = GL_EMISSION, params = {0, 0, 0, 1})",
        // Edges 0-1 and 1-2 only; emission and width stay as set.
        "glLineWidth(width = 3)",
        "glMaterialfv(face = GL_FRONT, pname = GL_EMISSION, params = {0, 0, 0.8, 1})",
        "glColor3f(red = 1, green = 1, blue = 1)",
        "glBegin(mode = GL_LINES)",
        "glVertex3fv(v = {0, 0, 0})",
        "glVertex3fv(v = {3, 0, 0})",
        "glVertex3fv(v = {3, 0, 0})",
        "glVertex3fv(v = {0, 3, 0})",
        "glEnd()",
        "glPopMatrix()",
    };
    EXPECT_EQ(probeDraws()[0], expected);
}

TEST_F(DrawOrder, CreaseAngleChoosesFaceOrCornerNormals)
{
    struct Case {
        std::size_t draw;
        const char* creaseAngle;
        const Draw* triangles;
    };
    // The limit itself is tested: 0.0001 still gives face normals and 0.00011 already corner
    // normals. The strings only label failures; the angles belong to the probe's draws.
    const Case cases[] = {
        {1, "25", &cornerTriangles},
        {2, "0.0001", &faceTriangles},
        {3, "-0.0001", &faceTriangles},
        {4, "0.00011", &cornerTriangles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creaseAngle);
        // The push, translation, three turns, scale and five material calls fill places 0 to 10,
        // so the texture switch is expected at 11 and the colour at 12.
        const Draw& draw = probeDraws()[c.draw];
        EXPECT_EQ(beginEndBlock(draw, "GL_TRIANGLES"), *c.triangles);
        // An untextured model only switches texturing off.
        EXPECT_EQ(draw[11], "glDisable(cap = GL_TEXTURE_2D)");
        EXPECT_EQ(draw[12], "glColor3f(red = 0.5, green = 0.5, blue = 0.5)");
    }
    // Each line runs from a corner to 0.5 along that corner's normal: (3, 0, 0) with normal (0, 1,
    // 0) ends at (3, 0.5, 0).
    const Draw cornerLines = {
        "glBegin(mode = GL_LINES)",      "glVertex3fv(v = {0, 0, 0})",
        "glVertex3fv(v = {0.5, 0, 0})",  "glVertex3fv(v = {3, 0, 0})",
        "glVertex3fv(v = {3, 0.5, 0})",  "glVertex3fv(v = {0, 3, 0})",
        "glVertex3fv(v = {0, 3, -0.5})", "glEnd()",
    };
    EXPECT_EQ(beginEndBlock(probeDraws()[1], "GL_LINES"), cornerLines);
}

TEST_F(DrawOrder, ShortListsSendOnlyWhatExists)
{
    const Draw& draw = probeDraws()[5];
    const Draw triangles = {
        "glBegin(mode = GL_TRIANGLES)",
        // Triangle 0: corner normals; only corner 0 has a texture index inside the list.
        "glNormal3f(nx = 0, ny = 0, nz = 1)",
        "glTexCoord2fv(v = {0, 0})",
        "glVertex3fv(v = {0, 0, 0})",
        "glNormal3f(nx = 0, ny = 0, nz = 1)",
        "glVertex3fv(v = {1, 0, 0})",
        "glNormal3f(nx = 0, ny = 0, nz = 1)",
        "glVertex3fv(v = {0, 1, 0})",
        // Triangle 1: a corner normal is missing, so its face normal.
        "glNormal3fv(v = {0, 0, 1})",
        "glTexCoord2fv(v = {1, 1})",
        "glVertex3fv(v = {1, 0, 0})",
        "glTexCoord2fv(v = {1, 1})",
        "glVertex3fv(v = {1, 1, 0})",
        "glTexCoord2fv(v = {1, 1})",
        "glVertex3fv(v = {0, 1, 0})",
        // Triangle 2 names a vertex that does not exist and is left out whole. Triangle 3 has
        // no texture-index entry.
        "glNormal3fv(v = {0, 0, -1})",
        "glVertex3fv(v = {0, 1, 0})",
        "glVertex3fv(v = {1, 0, 0})",
        "glVertex3fv(v = {0, 0, 0})",
        "glEnd()",
    };
    EXPECT_EQ(beginEndBlock(draw, "GL_TRIANGLES"), triangles);
    const Draw normalLines = beginEndBlock(draw, "GL_LINES", 0);
    // Two entries for glBegin and glEnd and two vertices for each of five lines make 12. Triangle
    // 0 gives the three corner lines, triangles 1 and 3 one face line each. Only the number is
    // checked, not the positions.
    EXPECT_EQ(normalLines.size(), 2 + 2 * (3 + 1 + 1)) << "three corner lines, two face lines";
    // Six edges. The diagonal between (1, 0, 0) and (0, 1, 0) is expected twice, once in each
    // direction: an edge shared by triangles isn't merged.
    const Draw edges = {
        "glBegin(mode = GL_LINES)",   "glVertex3fv(v = {0, 0, 0})",
        "glVertex3fv(v = {1, 0, 0})", "glVertex3fv(v = {1, 0, 0})",
        "glVertex3fv(v = {0, 1, 0})", "glVertex3fv(v = {1, 0, 0})",
        "glVertex3fv(v = {1, 1, 0})", "glVertex3fv(v = {1, 1, 0})",
        "glVertex3fv(v = {0, 1, 0})", "glVertex3fv(v = {0, 1, 0})",
        "glVertex3fv(v = {1, 0, 0})", "glVertex3fv(v = {1, 0, 0})",
        "glVertex3fv(v = {0, 0, 0})", "glEnd()",
    };
    // The edge pass is the second GL_LINES block, after the normals.
    EXPECT_EQ(beginEndBlock(draw, "GL_LINES", 1), edges);
}

TEST_F(DrawOrder, ALookGivesPoseAlphaAndTextureEnvironmentAndNothingElse)
{
    // Starting from the recorded draw 0 means that any call not replaced below must be the same in
    // both draws, in the same place.
    Draw expected = probeDraws()[0];
    // Pairs of the model's own call and the one expected with the look. In the diffuse colour only
    // the alpha changes, from 0.8 to 0.25.
    const std::pair<std::string, std::string> replaced[] = {
        {"glTranslatef(x = 1, y = 2, z = 3)", "glTranslatef(x = -1, y = -2, z = -3)"},
        {"glRotatef(angle = 10, x = 1, y = 0, z = 0)",
         "glRotatef(angle = 40, x = 1, y = 0, z = 0)"},
        {"glRotatef(angle = 20, x = 0, y = 1, z = 0)",
         "glRotatef(angle = 50, x = 0, y = 1, z = 0)"},
        {"glRotatef(angle = 30, x = 0, y = 0, z = 1)",
         "glRotatef(angle = 60, x = 0, y = 0, z = 1)"},
        {"glMaterialfv(face = GL_FRONT, pname = GL_DIFFUSE, params = {0.5, 0.6, 0.7, 0.8})",
         "glMaterialfv(face = GL_FRONT, pname = GL_DIFFUSE, params = {0.5, 0.6, 0.7, 0.25})"},
        {"glTexEnvf(target = GL_TEXTURE_ENV, pname = GL_TEXTURE_ENV_MODE, param = GL_REPLACE)",
         "glTexEnvf(target = GL_TEXTURE_ENV, pname = GL_TEXTURE_ENV_MODE, param = GL_MODULATE)"},
    };
    for (const auto& [own, look] : replaced) {
        const auto at = std::find(expected.begin(), expected.end(), own);
        // Stops the test if draw 0 no longer holds the call, before the end iterator would be
        // written through.
        ASSERT_NE(at, expected.end()) << own;
        *at = look;
    }
    EXPECT_EQ(probeDraws()[6], expected);
}
