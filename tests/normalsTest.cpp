// SPDX-License-Identifier: MIT
// Crease-angle corner normals: small meshes worked out by hand, and bit-for-bit agreement with a
// plain per-corner computation on larger, awkward meshes.
#include "normals/triangleArea.h"

#include "mesh/model.h"
#include "support/vec3Expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double degree = 3.14159265358979323846 / 180;
constexpr double normalTolerance = 1e-6; // a few float steps of a unit vector's components

void build(Model& model, const std::vector<Vec3>& vertices,
           const std::vector<IndexTriple>& triangles)
{
    for (Vec3 v : vertices)
        model.addVertex(v);
    for (const IndexTriple& t : triangles)
        model.addTriangle(t[0], t[1], t[2]);
}

// Two triangles sharing the edge from A = vertex 0 to B = vertex 1: (A, B, C) lies flat with
// normal (0, 0, 1); (A, D, B) is folded up about the x axis so its normal is (0, sin, cos) of
// the fold angle. The second triangle's area is `scale` times the first's.
void buildHinge(Model& model, double foldDegrees, float scale = 1)
{
    const float c = float(std::cos(foldDegrees * degree));
    const float s = float(std::sin(foldDegrees * degree));
    build(model, {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -scale * c, scale * s}},
          {{{0, 1, 2}}, {{0, 3, 1}}});
}

// The per-corner definition written out with nothing shared between corners: every length,
// area and arc cosine computed where it is used.
void referenceNormals(const Model& m, std::vector<Vec3> (&out)[3])
{
    auto length = [](Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    auto area = [&m](int f) {
        const IndexTriple& t = m.faces[f];
        return triangleArea(m.vertices[t[0]], m.vertices[t[1]], m.vertices[t[2]]);
    };
    for (std::vector<Vec3>& corner : out)
        corner.clear();
    for (int f = 0; f < int(m.faces.size()); ++f) {
        const Vec3 n = m.faceNormals[f];
        for (int k = 0; k < 3; ++k) {
            Vec3 s = m.weightedNormals ? area(f) * n : n;
            for (int g : m.vertexFaces[m.faces[f][k]]) {
                const Vec3 mg = m.faceNormals[g];
                float c = (mg.x * n.x + mg.y * n.y + mg.z * n.z) / (length(n) * length(mg));
                if (c > 1.0f)
                    c = 1.0f;
                const float a = std::acos(c);
                if (double(a) * 180 / 3.1415926 <= m.creaseAngle && g != f)
                    s = s + (m.weightedNormals ? area(g) * mg : mg);
            }
            out[k].push_back(normalize(s));
        }
    }
}

// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
    std::uint32_t state = 12345;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 16777216.0f;
    }
};

// A bumpy grid with flat patches (parallel neighbours, cosines rounding above 1), sharp folds,
// collinear triangles and triangles naming one vertex twice.
void buildBumpyGrid(Model& model, int columns, int rows)
{
    Lcg random;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            const float r = random.next();
            const float height = r < 0.3f ? 0.25f : r < 0.5f ? 0.1f * float(x) : r;
            model.addVertex({float(x), float(y), height});
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int a = y * (columns + 1) + x;
            const int b = a + 1;
            const int c = a + columns + 1;
            const int d = c + 1;
            model.addTriangle(a, b, d);
            model.addTriangle(a, d, c);
            if ((x * 7 + y * 3) % 29 == 0)
                model.addTriangle(a, b, b);
        }
    // A row of collinear vertices fanned with the first one.
    const int first = int(model.vertices.size());
    for (int i = 0; i < 4; ++i)
        model.addVertex({float(i), -1, 0});
    model.addTriangle(0, first, first + 1);
    model.addTriangle(first, first + 1, first + 2);
}

// Pages sharing the edge from vertex 0 to vertex 1, folded at fine steps around each of the
// menu's crease angles, so that many cosines fall right at the crease test's boundary.
void buildPagesAtCreaseBoundaries(Model& model)
{
    model.addVertex({0, 0, 0});
    model.addVertex({1, 0, 0});
    model.addVertex({0.5f, 1, 0});
    model.addTriangle(0, 1, 2);
    for (double crease : {15.0, 25.0, 35.0})
        for (int i = -40; i <= 40; ++i) {
            const double fold = (crease + i * 0.00003) * degree;
            model.addVertex({0.5f, -float(std::cos(fold)), float(std::sin(fold))});
            model.addTriangle(0, int(model.vertices.size()) - 1, 1);
        }
}

TEST(TriangleArea, HalfTheCrossProductLength)
{
    EXPECT_FLOAT_EQ(triangleArea({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), 3);
    EXPECT_FLOAT_EQ(triangleArea({1, 1, 1}, {1, 1, 1}, {4, 5, 6}), 0);
    EXPECT_FLOAT_EQ(triangleArea({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0);
}

TEST(CornerNormals, FlatRegionKeepsTheFaceNormal)
{
    Model model;
    std::vector<Vec3> vertices;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            vertices.push_back({float(x), float(y), 0.1f * float(x) + 0.2f * float(y)});
    build(model, vertices,
          {{{0, 1, 4}},
           {{0, 4, 3}},
           {{1, 2, 5}},
           {{1, 5, 4}},
           {{3, 4, 7}},
           {{3, 7, 6}},
           {{4, 5, 8}},
           {{4, 8, 7}}});
    model.setCreaseAngle(15);

    const double length = std::sqrt(1.05);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(model.cornerNormals[k].size(), model.faces.size());
        for (Vec3 n : model.cornerNormals[k])
            expectVec3Near(n, -0.1 / length, -0.2 / length, 1 / length, normalTolerance);
    }
}

TEST(CornerNormals, CubeSidesStaySeparateAtCrease35)
{
    struct Side {
        int quad[4]; // counter-clockwise seen from outside; vertex index = x + 2y + 4z
        Vec3 normal;
    };
    const Side sides[] = {
        {{0, 2, 3, 1}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},  {{0, 1, 5, 4}, {0, -1, 0}},
        {{2, 6, 7, 3}, {0, 1, 0}},  {{0, 4, 6, 2}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},
    };
    std::vector<Vec3> vertices;
    for (int i = 0; i < 8; ++i)
        vertices.push_back({float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)});
    std::vector<IndexTriple> triangles;
    for (const Side& s : sides) {
        triangles.push_back({{s.quad[0], s.quad[1], s.quad[2]}});
        triangles.push_back({{s.quad[0], s.quad[2], s.quad[3]}});
    }
    Model model;
    build(model, vertices, triangles);
    model.setCreaseAngle(35);

    for (int f = 0; f < int(triangles.size()); ++f)
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE("triangle " + std::to_string(f) + " corner " + std::to_string(k));
            const Vec3 expected = sides[f / 2].normal;
            const Vec3 actual = model.cornerNormals[k][f];
            EXPECT_EQ(actual.x, expected.x);
            EXPECT_EQ(actual.y, expected.y);
            EXPECT_EQ(actual.z, expected.z);
        }
}

TEST(CornerNormals, HingeAt20JoinsOnlyAboveTheFold)
{
    const double s10 = std::sin(10 * degree);
    const double c10 = std::cos(10 * degree);
    const double s20 = std::sin(20 * degree);
    const double c20 = std::cos(20 * degree);
    struct Case {
        float crease;
        bool joined;
    };
    for (Case c : {Case{15, false}, Case{25, true}, Case{35, true}}) {
        SCOPED_TRACE(c.crease);
        Model model;
        buildHinge(model, 20);
        model.setCreaseAngle(c.crease);
        // Corners on the shared edge: A and B are corners 0, 1 of the flat triangle and
        // corners 0, 2 of the folded one.
        for (int k : {0, 1})
            if (c.joined)
                expectVec3Near(model.cornerNormals[k][0], 0, s10, c10, normalTolerance);
            else
                expectVec3Near(model.cornerNormals[k][0], 0, 0, 1, normalTolerance);
        for (int k : {0, 2})
            if (c.joined)
                EXPECT_TRUE(sameBits(model.cornerNormals[k][1], model.cornerNormals[0][0]));
            else
                expectVec3Near(model.cornerNormals[k][1], 0, s20, c20, normalTolerance);
        // The corners off the edge have no neighbour.
        expectVec3Near(model.cornerNormals[2][0], 0, 0, 1, normalTolerance);
        expectVec3Near(model.cornerNormals[1][1], 0, s20, c20, normalTolerance);
    }
}

TEST(CornerNormals, EachCornerComparesWithItsOwnTriangleOnly)
{
    // Pages at 0, 20 and 40 degrees about the shared edge; vertex 0 is corner 0 of each.
    Model model;
    build(model, {{0, 0, 0}, {1, 0, 0}}, {});
    for (double fold : {0.0, 20.0, 40.0}) {
        model.addVertex({0.5f, -float(std::cos(fold * degree)), float(std::sin(fold * degree))});
        model.addTriangle(0, int(model.vertices.size()) - 1, 1);
    }
    model.setCreaseAngle(25);

    const double expectedDegrees[] = {10, 20, 30}; // outer pages reach only the middle one
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const double a = expectedDegrees[f] * degree;
        expectVec3Near(model.cornerNormals[0][f], 0, std::sin(a), std::cos(a), normalTolerance);
    }
}

TEST(CornerNormals, AreaWeightingPullsByArea)
{
    struct Case {
        float secondScale;
        double y, z; // the expected sum before normalising: first normal + ratio * second
    };
    const double s20 = std::sin(20 * degree);
    const double c20 = std::cos(20 * degree);
    for (Case c : {Case{1, s20, 1 + c20}, Case{2, 2 * s20, 1 + 2 * c20}}) {
        SCOPED_TRACE(c.secondScale);
        Model model;
        buildHinge(model, 20, c.secondScale);
        model.weightedNormals = true;
        model.setCreaseAngle(25);
        const double length = std::hypot(c.y, c.z);
        expectVec3Near(model.cornerNormals[0][0], 0, c.y / length, c.z / length, normalTolerance);
        expectVec3Near(model.cornerNormals[0][1], 0, c.y / length, c.z / length, normalTolerance);

        model.weightedNormals = false; // plain averaging ignores the areas
        model.computeNormals();
        expectVec3Near(model.cornerNormals[0][0], 0, std::sin(10 * degree), std::cos(10 * degree),
                       normalTolerance);
    }
}

TEST(CornerNormals, ParallelNeighbourCountsEvenWhenItsCosineRoundsAboveOne)
{
    // The same triangle twice, whose normal's cosine with itself rounds to just above 1, and a
    // third triangle 33 degrees away at vertex 0.
    Model model;
    build(model, {{0, 0, 0}, {1, 0, 0.1f}, {0, 1, 0.2f}, {0.5f, -1, 0.45f}},
          {{{0, 1, 2}}, {{0, 1, 2}}, {{0, 3, 1}}});
    const Vec3 n = model.faceNormals[0];
    const Vec3 h = model.faceNormals[2];
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    ASSERT_GT((n.x * n.x + n.y * n.y + n.z * n.z) / (length * length), 1.0f);

    model.setCreaseAngle(35);

    Vec3 expected = 2.0f * n + h;
    normalize(expected);
    expectVec3Near(model.cornerNormals[0][0], expected.x, expected.y, expected.z, normalTolerance);
}

TEST(CornerNormals, DegenerateTriangleGetsZeroNormalsAndChangesNoOther)
{
    Model hinge;
    buildHinge(hinge, 20);
    hinge.setCreaseAngle(35);
    Model withSliver;
    buildHinge(withSliver, 20);
    withSliver.addVertex({0.5f, 0, 0}); // on the shared edge
    withSliver.addTriangle(0, 4, 1);
    withSliver.setCreaseAngle(35);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(sameBits(withSliver.cornerNormals[k][2], Vec3{}));
        for (int f = 0; f < 2; ++f)
            EXPECT_TRUE(sameBits(withSliver.cornerNormals[k][f], hinge.cornerNormals[k][f]));
    }
}

TEST(CornerNormals, ModelWithoutTrianglesGetsEmptyLists)
{
    Model model;
    build(model, {{0, 0, 0}, {1, 0, 0}}, {});
    for (std::vector<Vec3>& corner : model.cornerNormals)
        corner.assign(2, Vec3{1, 0, 0}); // left over from an earlier mesh
    model.creaseAngle = 25;
    model.computeNormals();
    for (const std::vector<Vec3>& corner : model.cornerNormals)
        EXPECT_TRUE(corner.empty());
}

TEST(CornerNormals, MatchesThePlainComputationBitForBit)
{
    Model grid;
    buildBumpyGrid(grid, 30, 20);
    Model pages;
    buildPagesAtCreaseBoundaries(pages);
    Model* const models[] = {&grid, &pages};
    const float creases[] = {0, 15, 25, 35, 90, 179.99f, 180, 200, -3};
    for (Model* model : models)
        for (bool weighted : {false, true})
            for (float crease : creases) {
                SCOPED_TRACE(std::string(model == &grid ? "grid" : "pages") +
                             (weighted ? " weighted " : " plain ") + std::to_string(crease));
                model->weightedNormals = weighted;
                model->creaseAngle = crease;
                model->computeNormals();
                std::vector<Vec3> expected[3];
                referenceNormals(*model, expected);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(model->cornerNormals[k].size(), expected[k].size());
                    int differing = 0;
                    for (std::size_t f = 0; f < expected[k].size(); ++f)
                        differing += !sameBits(model->cornerNormals[k][f], expected[k][f]);
                    EXPECT_EQ(differing, 0) << "corner " << k;
                }
            }
}

TEST(Recompute, SameCreaseAngleSkipsButComputeNormalsAlwaysRuns)
{
    struct Step {
        float angle;
        bool recomputes;
        float stored;
    };
    const Step steps[] = {
        {15, true, 15},
        {15, false, 15},
        {15.00005f, false, 15},
        {14.99995f, false, 15},
        {15.0002f, true, 15.0002f},
        {0, true, 0},
        {0, false, 0},
    };
    Model model;
    buildHinge(model, 20);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.angle);
        for (std::vector<Vec3>& corner : model.cornerNormals)
            corner.clear();
        model.setCreaseAngle(s.angle);
        EXPECT_EQ(!model.cornerNormals[0].empty(), s.recomputes);
        EXPECT_EQ(model.creaseAngle, s.stored);
    }
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        for (std::vector<Vec3>& corner : model.cornerNormals)
            corner.clear();
        model.computeNormals();
        EXPECT_EQ(model.cornerNormals[0].size(), 2u);
    }
}

} // namespace
