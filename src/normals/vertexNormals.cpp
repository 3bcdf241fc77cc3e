// SPDX-License-Identifier: MIT
// Per-corner normals averaged over neighbouring triangles within the crease angle.
//
// Every corner is worked out on its own, exactly as the per-corner definition reads; what is
// shared between corners (face normal lengths, areas, the crease test's cosine bounds) is
// computed once per pass with the same float operations, so the bits do not change.
#include "normals/triangleArea.h"

#include "mesh/model.h"

#include <cmath>
#include <vector>

namespace {

// Half-width in radians of the band around the crease angle in which the arc cosine is really
// evaluated. acosf is within a few units in the last place (below 1e-6 rad) of the true arc
// cosine, which decreases strictly, so outside the band the cosine alone decides the test.
constexpr double guardRadians = 1e-5;
constexpr double exactPi = 3.14159265358979323846; // only for the band's ends

// Whether a neighbour at the given cosine from the corner's own face normal is averaged in:
// its arc cosine, as a float, in degrees (double) at most the crease angle. Cosines above 1
// come from rounding between (nearly) parallel normals and are clamped, so those count as 0
// degrees; a cosine that is not a number never counts.
class CreaseTest {
public:
    explicit CreaseTest(float creaseAngle) : creaseDegrees(creaseAngle)
    {
        const double crease = radians(double(creaseAngle));
        const double low = crease - guardRadians;
        const double high = crease + guardRadians;
        const double neverCosine = 2; // above every clamped cosine
        passCosine = low <= 0 ? neverCosine : low >= exactPi ? -1.0 : std::cos(low);
        // Below -1 the arc cosine is not a number, so the bound is the float just under -1.
        const double belowMinusOne = double(std::nextafter(-1.0f, -2.0f));
        failCosine = high <= 0 ? neverCosine : high >= exactPi ? belowMinusOne : std::cos(high);
    }

    bool passes(float cosine) const
    {
        if (cosine > 1.0f)
            cosine = 1.0f;
        const bool surelyPasses = cosine >= passCosine;
        const bool inBand = !surelyPasses && cosine > failCosine; // false for not a number
        if (!inBand)
            return surelyPasses;
        const float angle = std::acos(cosine);
        return degrees(double(angle)) <= creaseDegrees;
    }

private:
    double creaseDegrees;
    double passCosine; // at or above: surely within the crease angle
    double failCosine; // at or below: surely beyond it
};

} // namespace

float triangleArea(Vec3 a, Vec3 b, Vec3 c)
{
    return 0.5f * length(edgeCross(a, b, c));
}

void Model::computeNormals()
{
    const int faceCount = int(faces.size());
    std::vector<float> normalLengths(faceCount);
    for (int f = 0; f < faceCount; ++f)
        normalLengths[f] = length(faceNormals[f]);

    // What a counted triangle adds to a sum: its face normal, or its area times that.
    std::vector<Vec3> areaWeighted;
    if (weightedNormals) {
        areaWeighted.resize(faceCount);
        for (int f = 0; f < faceCount; ++f) {
            const IndexTriple& t = faces[f];
            const float area = triangleArea(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
            areaWeighted[f] = area * faceNormals[f];
        }
    }
    const std::vector<Vec3>& contributions = weightedNormals ? areaWeighted : faceNormals;

    const CreaseTest crease(creaseAngle);
    for (std::vector<Vec3>& corner : cornerNormals)
        corner.resize(faceCount);
    for (int f = 0; f < faceCount; ++f) {
        const Vec3 own = faceNormals[f];
        const float ownLength = normalLengths[f];
        for (int k = 0; k < 3; ++k) {
            Vec3 sum = contributions[f];
            for (int g : vertexFaces[faces[f][k]]) {
                const float cosine = dot(faceNormals[g], own) / (ownLength * normalLengths[g]);
                if (g != f && crease.passes(cosine))
                    sum = sum + contributions[g];
            }
            cornerNormals[k][f] = sum;
        }
    }
    for (std::vector<Vec3>& corner : cornerNormals)
        for (Vec3& n : corner)
            normalize(n);
}

void Model::setCreaseAngle(float angle)
{
    const float difference = creaseAngle - angle;
    if (std::fabs(difference) < creaseToleranceDegrees)
        return;
    creaseAngle = angle;
    computeNormals();
}
