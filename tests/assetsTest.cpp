// SPDX-License-Identifier: MIT
// The shipped scene files: each loads whole, and its geometry fits the world the program places
// it in (streets under the course and the lanes, ground under the drivable area, a sky around
// every camera position, cars standing on their wheels).
#include "mesh/model.h"
#include "mesh/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the program puts each model: scenery at (-62, 0, 62) scale 2, the sky at the origin,
// the cars at height 2 and the saucer at height 50, each with its own scale.
constexpr float sceneryScale = 2;
const Vec3 sceneryOrigin{-62, 0, 62};
constexpr float carHeight = 2;
constexpr float hcarScale = 0.3f;
constexpr float concarScale = 0.35f;
constexpr float saucerScale = 0.9f;
constexpr float saucerHeight = 50;
constexpr double farPlane = 1000;
constexpr double nearPlane = 0.1;
constexpr double farthestEye = 350 / 0.98; // the zoom-out step taken just under 350
constexpr double degree = 3.14159265358979323846 / 180;

std::string assetPath(const std::string& file)
{
    return std::string(SKYVARN_SOURCE_DIR) + "/assets/" + file;
}

// The seven models are read once for the whole program.
const Model& scene(const std::string& file)
{
    static std::map<std::string, std::unique_ptr<Model>> models;
    std::unique_ptr<Model>& model = models[file];
    if (!model)
        model = std::make_unique<Model>(assetPath(file).c_str());
    return *model;
}

struct FaceLines {
    int triangles = 0;         // what fans of all face lines give
    int referencesWithDot = 0; // the loader would split these into two references
};

// Reads the face lines of a file without the loader: n references make n - 2 triangles.
FaceLines countFaceLines(const std::string& file)
{
    FaceLines counts;
    std::ifstream in(assetPath(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != 'f')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        int references = 0;
        while (words >> word) {
            ++references;
            if (word.find('.') != std::string::npos)
                ++counts.referencesWithDot;
        }
        counts.triangles += std::max(0, references - 2);
    }
    return counts;
}

Vec3 sceneryToWorld(Vec3 v)
{
    return sceneryOrigin + sceneryScale * v;
}

struct Triangle2 {
    double x[3];
    double z[3];
};

// The world footprints (x, z) of a scenery model's triangles.
std::vector<Triangle2> footprints(const Model& model)
{
    std::vector<Triangle2> result;
    for (const IndexTriple& f : model.faces) {
        Triangle2 t;
        for (int k = 0; k < 3; ++k) {
            const Vec3 w = sceneryToWorld(model.vertices[f[k]]);
            t.x[k] = w.x;
            t.z[k] = w.z;
        }
        result.push_back(t);
    }
    return result;
}

bool insideXZ(const Triangle2& t, double x, double z)
{
    constexpr double edgeTolerance = 1e-6;
    double signs[3];
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        signs[k] = (t.x[n] - t.x[k]) * (z - t.z[k]) - (t.z[n] - t.z[k]) * (x - t.x[k]);
    }
    const bool allUp =
        signs[0] >= -edgeTolerance && signs[1] >= -edgeTolerance && signs[2] >= -edgeTolerance;
    const bool allDown =
        signs[0] <= edgeTolerance && signs[1] <= edgeTolerance && signs[2] <= edgeTolerance;
    return allUp || allDown;
}

bool coveredXZ(const std::vector<Triangle2>& triangles, double x, double z)
{
    return std::any_of(triangles.begin(), triangles.end(),
                       [&](const Triangle2& t) { return insideXZ(t, x, z); });
}

// True when some line keeps the two footprints at least `gap` apart. Walls have segments as
// footprints, so the candidate directions are both the edges and their normals.
bool separatedXZ(const Triangle2& a, const Triangle2& b, double gap)
{
    for (const Triangle2* t : {&a, &b}) {
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            const double dx = t->x[n] - t->x[k];
            const double dz = t->z[n] - t->z[k];
            const double size = std::hypot(dx, dz);
            if (size < 1e-9)
                continue;
            const double axes[2][2] = {{dx / size, dz / size}, {-dz / size, dx / size}};
            for (const auto& axis : axes) {
                double lowA = 1e30, highA = -1e30, lowB = 1e30, highB = -1e30;
                for (int c = 0; c < 3; ++c) {
                    const double pa = a.x[c] * axis[0] + a.z[c] * axis[1];
                    const double pb = b.x[c] * axis[0] + b.z[c] * axis[1];
                    lowA = std::min(lowA, pa);
                    highA = std::max(highA, pa);
                    lowB = std::min(lowB, pb);
                    highB = std::max(highB, pb);
                }
                if (lowB - highA >= gap || lowA - highB >= gap)
                    return true;
            }
        }
    }
    return false;
}

double preciseDot(Vec3 a, Vec3 b)
{
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

double preciseLength(Vec3 v)
{
    return std::sqrt(preciseDot(v, v));
}

// Six times the enclosed volume: positive when a closed mesh's faces turn outwards.
double signedVolume(const Model& model)
{
    double sum = 0;
    for (const IndexTriple& f : model.faces) {
        const Vec3 a = model.vertices[f[0]], b = model.vertices[f[1]], c = model.vertices[f[2]];
        sum += preciseDot(
            a, Vec3{b.y * c.z - b.z * c.y, b.z * c.x - b.x * c.z, b.x * c.y - b.y * c.x});
    }
    return sum;
}

// Closed and consistently wound: every edge is used once in each direction.
void expectClosedAndConsistent(const Model& model)
{
    std::map<std::pair<int, int>, int> directedEdges;
    for (const IndexTriple& f : model.faces)
        for (int k = 0; k < 3; ++k)
            ++directedEdges[{f[k], f[(k + 1) % 3]}];
    int unmatched = 0;
    for (const auto& [edge, uses] : directedEdges) {
        const auto reverse = directedEdges.find({edge.second, edge.first});
        if (uses != 1 || reverse == directedEdges.end() || reverse->second != 1)
            ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
}

// Faces that turn towards the centre of their part. The buildings and cars are made of convex
// parts that share no corners with each other, so a part is a set of triangles joined by
// corners, and an outward face turns away from its part's centre.
int facesTurnedInwards(const Model& model)
{
    std::vector<int> part(model.vertices.size());
    for (std::size_t v = 0; v < part.size(); ++v)
        part[v] = int(v);
    const auto root = [&](int v) {
        while (part[v] != v)
            v = part[v] = part[part[v]];
        return v;
    };
    for (const IndexTriple& f : model.faces)
        for (int k = 1; k < 3; ++k)
            part[root(f[k])] = root(f[0]);

    std::map<int, std::pair<Vec3, int>> centres; // sum of the part's corners, their number
    for (std::size_t v = 0; v < part.size(); ++v) {
        auto& [sum, count] = centres[root(int(v))];
        sum = sum + model.vertices[v];
        ++count;
    }
    int inwards = 0;
    for (std::size_t f = 0; f < model.faces.size(); ++f) {
        const IndexTriple& t = model.faces[f];
        const auto& [sum, count] = centres[root(t[0])];
        const Vec3 centre = (1.0f / float(count)) * sum;
        const Vec3 middle =
            (1.0f / 3) * (model.vertices[t[0]] + model.vertices[t[1]] + model.vertices[t[2]]);
        inwards += preciseDot(model.faceNormals[f], middle - centre) <= 0;
    }
    return inwards;
}

TEST(SceneFiles, EachLoadsWholeWithTextureCoordinatesOnEveryCornerButTheSky)
{
    std::size_t total = 0;
    for (const SceneModel& entry : sceneModels) {
        const char* const file = entry.fileName;
        SCOPED_TRACE(file);
        const Model& model = scene(file);
        const FaceLines lines = countFaceLines(file);
        ASSERT_GT(lines.triangles, 0) << "missing or empty file";
        EXPECT_EQ(lines.referencesWithDot, 0);
        EXPECT_EQ(int(model.faces.size()), lines.triangles);
        total += model.faces.size();

        // Drawing pairs texture coordinates with triangles by index, so they must not thin out.
        const bool sky = std::string(file) == "sky.obj";
        EXPECT_EQ(model.texCoordIndices.size(), sky ? 0 : model.faces.size());
        EXPECT_EQ(model.texCoords.empty(), sky);

        int outOfRange = 0;
        int degenerate = 0;
        const int vertexCount = int(model.vertices.size());
        const int texCoordCount = int(model.texCoords.size());
        for (std::size_t f = 0; f < model.faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                outOfRange += model.faces[f][k] < 0 || model.faces[f][k] >= vertexCount;
                if (f < model.texCoordIndices.size())
                    outOfRange += model.texCoordIndices[f][k] < 0 ||
                                  model.texCoordIndices[f][k] >= texCoordCount;
            }
            degenerate += preciseLength(model.faceNormals[f]) < 0.5;
        }
        EXPECT_EQ(outOfRange, 0);
        EXPECT_EQ(degenerate, 0);
    }
    // Every frame draws the whole scene in immediate mode, on software rendering too.
    EXPECT_LE(total, 30000u);
}

TEST(SceneFiles, RoadsStayClearOfBuildings)
{
    const std::vector<Triangle2> roads = footprints(scene("roads.obj"));
    const std::vector<Triangle2> buildings = footprints(scene("buildings.obj"));
    ASSERT_FALSE(roads.empty());
    ASSERT_FALSE(buildings.empty());
    constexpr double sidewalk = 2; // world units of bare ground at least
    int touching = 0;
    for (const Triangle2& b : buildings)
        for (const Triangle2& r : roads)
            touching += !separatedXZ(b, r, sidewalk);
    EXPECT_EQ(touching, 0);
}

TEST(SceneFiles, RoadsLieFlatJustAboveTheGround)
{
    const Model& roads = scene("roads.obj");
    ASSERT_FALSE(roads.faces.empty());
    for (const Vec3& v : roads.vertices)
        EXPECT_NEAR(sceneryToWorld(v).y, 0.1, 0.05);
    for (const Vec3& n : roads.faceNormals)
        EXPECT_GT(n.y, 0.999f) << "road faces must turn up to be lit";
}

TEST(SceneFiles, CourseStartMarkersAndLaneLieOnRoads)
{
    const std::vector<Triangle2> roads = footprints(scene("roads.obj"));
    ASSERT_FALSE(roads.empty());
    struct Stretch {
        const char* name;
        double x0, z0, x1, z1; // sampled every half unit from one end to the other
    };
    const Stretch stretches[] = {
        {"start", -40, 30, -40, 30},
        {"player car before any race", 0, -0.5, 0, 4.5},
        {"first leg", -40, 30, -40, -47.5},
        {"second leg", -40, -47.5, 50, -47.5},
        {"checkpoint near side", -42, -45, -37, -45},
        {"checkpoint far side", -42, -50, -37, -50},
        {"finish near side", 45, -45, 50, -45},
        {"finish far side", 45, -50, 50, -50},
        {"start arrow", -43, 25, -37, 25},
        {"start arrow tail", -42, 28.5, -38, 28.5},
        {"finish arrow", -42, -49, -34.5, -49},
        // The other car turns just beyond -40 and 80 and reaches half its length further.
        {"lane left of the other car", -43, 27, 83, 27},
        {"lane right of the other car", -43, 29, 83, 29},
    };
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.name);
        const double span = std::hypot(s.x1 - s.x0, s.z1 - s.z0);
        const int steps = std::max(1, int(std::ceil(span / 0.5)));
        int offRoad = 0;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            offRoad += !coveredXZ(roads, s.x0 + t * (s.x1 - s.x0), s.z0 + t * (s.z1 - s.z0));
        }
        EXPECT_EQ(offRoad, 0);
    }
}

TEST(SceneFiles, GroundCoversTheDrivableAreaAtHeightZero)
{
    const Model& ground = scene("ground.obj");
    ASSERT_FALSE(ground.faces.empty());
    for (const Vec3& v : ground.vertices)
        EXPECT_EQ(v.y, 0.0f);
    for (const Vec3& n : ground.faceNormals)
        EXPECT_GT(n.y, 0.999f) << "ground faces must turn up to be lit";
    const std::vector<Triangle2> triangles = footprints(ground);
    int uncovered = 0;
    for (double x = -65; x <= 87; x += 1)
        for (double z = -87; z <= 65; z += 1)
            uncovered += !coveredXZ(triangles, x, z);
    EXPECT_EQ(uncovered, 0);
}

TEST(SceneFiles, BuildingsStandOnTheGroundBelowTheSaucer)
{
    const Model& buildings = scene("buildings.obj");
    const Model& saucer = scene("saucer.obj");
    ASSERT_FALSE(buildings.vertices.empty());
    ASSERT_FALSE(saucer.vertices.empty());
    float lowest = 1e9f, highest = -1e9f, saucerBottom = 1e9f;
    for (const Vec3& v : buildings.vertices) {
        lowest = std::min(lowest, sceneryToWorld(v).y);
        highest = std::max(highest, sceneryToWorld(v).y);
    }
    for (const Vec3& v : saucer.vertices)
        saucerBottom = std::min(saucerBottom, saucerHeight + saucerScale * v.y);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_LE(highest, 40.0f);
    EXPECT_LT(highest + 5, saucerBottom);
}

TEST(SceneFiles, BuildingAndCarFacesTurnOutwards)
{
    for (const char* file : {"buildings.obj", "hcar.obj", "concar.obj"}) {
        SCOPED_TRACE(file);
        ASSERT_FALSE(scene(file).faces.empty());
        EXPECT_EQ(facesTurnedInwards(scene(file)), 0);
    }
}

TEST(SceneFiles, SkyEnclosesEveryCameraPositionWithinTheFarPlane)
{
    const Model& sky = scene("sky.obj");
    ASSERT_FALSE(sky.faces.empty());
    expectClosedAndConsistent(sky);
    EXPECT_LT(signedVolume(sky), 0) << "sky faces must turn inwards, towards the camera";

    // Convex with its faces turned inwards: the sky holds a ball of radius r about the origin
    // when every face plane is at least r from it and every corner lies on the inner side of
    // every plane.
    const double nearestAllowed = farthestEye + nearPlane;
    int tooNear = 0, notConvex = 0;
    for (std::size_t f = 0; f < sky.faces.size(); ++f) {
        const Vec3 n = sky.faceNormals[f];
        const Vec3 p = sky.vertices[sky.faces[f][0]];
        tooNear += -preciseDot(n, p) < nearestAllowed;
        for (const Vec3& v : sky.vertices)
            notConvex += preciseDot(n, v - p) < -1e-2;
    }
    EXPECT_EQ(tooNear, 0);
    EXPECT_EQ(notConvex, 0);

    // From any eye within farthestEye of the origin every point of the sky is nearer than the
    // far plane.
    double farthestCorner = 0;
    for (const Vec3& v : sky.vertices)
        farthestCorner = std::max(farthestCorner, preciseLength(v));
    EXPECT_LT(farthestCorner + farthestEye, farPlane);
}

TEST(SceneFiles, CarsStandOnTheirWheelsWithTheNoseTowardsPlusZ)
{
    struct Car {
        const char* file;
        float scale;
    };
    for (const Car& car : {Car{"hcar.obj", hcarScale}, Car{"concar.obj", concarScale}}) {
        SCOPED_TRACE(car.file);
        const Model& model = scene(car.file);
        ASSERT_FALSE(model.vertices.empty());
        Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (const Vec3& v : model.vertices) {
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
        }
        EXPECT_NEAR(carHeight + car.scale * low.y, 0, 1e-3) << "wheels must touch the ground";
        const float carLength = car.scale * (high.z - low.z);
        EXPECT_GE(carLength, 4);
        EXPECT_LE(carLength, 5);
        EXPECT_LT(car.scale * (high.x - low.x), 0.6f * carLength) << "a car is longer than wide";
        EXPECT_NEAR(low.x, -high.x, 1e-3) << "a car is symmetric about its length";

        // The cabin sits behind the middle, behind a long bonnet: the roof's centre has a
        // smaller z than the middle of the car.
        double roofZ = 0;
        int roofCorners = 0;
        for (const Vec3& v : model.vertices) {
            if (v.y > high.y - 1e-3f) {
                roofZ += v.z;
                ++roofCorners;
            }
        }
        ASSERT_GT(roofCorners, 0);
        EXPECT_LT(roofZ / roofCorners, 0.5 * (low.z + high.z) - 0.3 / car.scale);
    }
}

TEST(SceneFiles, SaucerShowsEachCreaseAngleDifferently)
{
    const Model& saucer = scene("saucer.obj");
    ASSERT_FALSE(saucer.faces.empty());
    expectClosedAndConsistent(saucer);
    EXPECT_GT(signedVolume(saucer), 0) << "saucer faces must turn outwards";

    // The crease test compares triangles meeting at a vertex; the menu offers 15, 25 and 35
    // degrees, so the saucer needs neighbours clearly inside each band between them.
    const double bands[][2] = {{0.5, 13}, {17, 23}, {27, 33}, {37, 90}};
    int inBand[4] = {0, 0, 0, 0};
    for (std::size_t v = 0; v < saucer.vertexFaces.size(); ++v) {
        const VertexFaceLists::List around = saucer.vertexFaces[v];
        for (std::size_t i = 0; i < around.size(); ++i) {
            for (std::size_t j = i + 1; j < around.size(); ++j) {
                const double c =
                    preciseDot(saucer.faceNormals[around[i]], saucer.faceNormals[around[j]]);
                const double degrees = std::acos(std::clamp(c, -1.0, 1.0)) / degree;
                for (int b = 0; b < 4; ++b)
                    inBand[b] += degrees > bands[b][0] && degrees < bands[b][1];
            }
        }
    }
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(std::to_string(bands[b][0]) + " to " + std::to_string(bands[b][1]));
        EXPECT_GE(inBand[b], 20);
    }
}

} // namespace
