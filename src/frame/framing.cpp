// SPDX-License-Identifier: MIT
// The model view's framing: the bounding box, the model's placement and the eye's distance. The
// arithmetic is in double, so that neither a model of 10^6 units nor one far off the origin loses
// its shape before the result is rounded to the floats the frame uses.
#include "frame/framing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct Point {
    double x, y, z;
};

Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(double s, Point p)
{
    return {s * p.x, s * p.y, s * p.z};
}
double dotProduct(Point a, Point b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Point unit(Point p)
{
    return (1 / std::sqrt(dotProduct(p, p))) * p;
}
Point cross(Point a, Point b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point toPoint(Vec3 v)
{
    return {v.x, v.y, v.z};
}
Vec3 toVec3(Point p)
{
    return {float(p.x), float(p.y), float(p.z)};
}

const Point firstDirection = unit({0, 80, 150}); // from the centre towards the eye
constexpr double sphereShare = 0.6;         // of the view's height, filled by the bounding sphere
constexpr double leastBoxShare = 0.5;       // of the view's side, covered by the projected box
constexpr double nearestSphereShare = 0.95; // the sphere never fills more of the view than this
constexpr int distanceHalvings = 60;        // bisection steps: far below a float's precision

double halfViewTangent()
{
    return std::tan(radians(fieldOfViewDegrees / 2));
}

// The eye distance at which a sphere of framedRadius fills `share` of the view's height: its
// silhouette's half-angle a has tan a = share * tan(half the field of view).
double distanceForSphereShare(double share)
{
    const double t = share * halfViewTangent();
    const double sine = t / std::sqrt(1 + t * t);
    return framedRadius / sine;
}

// The larger side of the box's projection, as a share of the view's side, with the eye at
// `distance` from the centre along the first direction.
double projectedBoxShare(Point centre, Point half, double distance)
{
    const Point eye = centre + distance * firstDirection;
    const Point forward = -1.0 * firstDirection;
    const Point side = unit(cross(forward, {0, 1, 0}));
    const Point up = cross(side, forward);
    double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
        const Point p = {centre.x + (corner & 1 ? half.x : -half.x),
                         centre.y + (corner & 2 ? half.y : -half.y),
                         centre.z + (corner & 4 ? half.z : -half.z)};
        const Point q = p - eye;
        const double depth = dotProduct(q, forward) * halfViewTangent();
        const double x = dotProduct(q, side) / depth;
        const double y = dotProduct(q, up) / depth;
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
    }
    return std::max(highX - lowX, highY - lowY) / 2;
}

// Nearer than the sphere's distance only as far as the box needs, found by halving the interval:
// the share grows steadily as the eye comes nearer.
double eyeDistance(Point centre, Point half)
{
    double far = distanceForSphereShare(sphereShare);
    if (projectedBoxShare(centre, half, far) >= leastBoxShare)
        return far;
    double near = distanceForSphereShare(nearestSphereShare);
    if (projectedBoxShare(centre, half, near) <= leastBoxShare)
        return near;
    for (int i = 0; i < distanceHalvings; ++i) {
        const double middle = (near + far) / 2;
        if (projectedBoxShare(centre, half, middle) < leastBoxShare)
            far = middle;
        else
            near = middle;
    }
    return near;
}

bool finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void include(Bounds& bounds, Vec3 p)
{
    if (!finite(p))
        return;
    if (bounds.empty) {
        bounds = {false, p, p};
        return;
    }
    bounds.lowest = {std::min(bounds.lowest.x, p.x), std::min(bounds.lowest.y, p.y),
                     std::min(bounds.lowest.z, p.z)};
    bounds.highest = {std::max(bounds.highest.x, p.x), std::max(bounds.highest.y, p.y),
                      std::max(bounds.highest.z, p.z)};
}

} // namespace

Bounds triangleBounds(const Model& model)
{
    Bounds bounds;
    const std::size_t count = model.vertices.size();
    for (const IndexTriple& face : model.faces) {
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = valid && face[k] >= 0 && std::size_t(face[k]) < count;
        if (!valid)
            continue;
        for (int k = 0; k < 3; ++k)
            include(bounds, model.vertices[std::size_t(face[k])]);
    }
    return bounds;
}

Bounds centreOnOrigin(Model& model)
{
    const Bounds bounds = triangleBounds(model);
    if (bounds.empty)
        return bounds;
    const Point middle = 0.5 * (toPoint(bounds.lowest) + toPoint(bounds.highest));
    const Vec3 shift = toVec3(middle);
    for (Vec3& v : model.vertices)
        v = v - shift;
    return triangleBounds(model);
}

Framing frameBounds(const Bounds& bounds)
{
    if (bounds.empty)
        return {{}, 1, {0, 0, 0}, {0, 80, 150}};
    const Point lowest = toPoint(bounds.lowest);
    const Point middle = 0.5 * (lowest + toPoint(bounds.highest));
    const Point half = 0.5 * (toPoint(bounds.highest) - lowest);
    const double radius = std::sqrt(dotProduct(half, half));
    // A single point has no size to fit; it is only moved.
    const double scale = radius > 0 ? framedRadius / radius : 1;
    const Point position = {-scale * middle.x, groundClearance - scale * lowest.y,
                            -scale * middle.z};
    const Point centre = {0, groundClearance + scale * half.y, 0};
    const Point worldHalf = scale * half;
    const double distance = eyeDistance(centre, worldHalf);
    return {toVec3(position), float(scale), toVec3(centre),
            toVec3(centre + distance * firstDirection)};
}
