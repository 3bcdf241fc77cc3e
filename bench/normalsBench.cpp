// SPDX-License-Identifier: MIT
// How long one recomputation of corner normals takes: a scene-sized set of seven meshes (what a
// menu action pays while the program waits) and a single one-million-triangle mesh.
#include "mesh/model.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float benchCreaseDegrees = 25;

// Deterministic noise in [0, 1) from a grid position.
float hashNoise(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h >> 8) / 16777216.0f;
}

// A quad grid with rolling hills and noise, so that neighbours fall on both sides of the
// crease angle.
void buildBumpyGrid(Model& model, int columns, int rows)
{
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            const float hills = 0.6f * std::sin(float(x) * 0.37f) * std::cos(float(y) * 0.23f);
            model.addVertex({float(x), float(y), hills + 0.25f * hashNoise(x, y)});
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int a = y * (columns + 1) + x;
            const int c = a + columns + 1;
            model.addTriangle(a, a + 1, c + 1);
            model.addTriangle(a, c + 1, c);
        }
}

// A surface of revolution about z: a wavy profile swept through `segments` steps.
void buildLathe(Model& model, int segments, int rings)
{
    constexpr float twoPi = 6.2831853f;
    for (int r = 0; r <= rings; ++r) {
        const float t = float(r) / float(rings);
        const float radius = 0.2f + std::sin(t * 3.1415926f) * (1 + 0.15f * std::sin(t * 17));
        for (int s = 0; s < segments; ++s) {
            const float a = twoPi * float(s) / float(segments);
            model.addVertex({radius * std::cos(a), radius * std::sin(a), t * 2});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * segments + s;
            const int b = r * segments + (s + 1) % segments;
            model.addTriangle(a, b, b + segments);
            model.addTriangle(a, b + segments, a + segments);
        }
}

struct StandInScene {
    Model models[7]; // about 30,000 triangles in all, like the shipped scene
    StandInScene()
    {
        buildLathe(models[0], 32, 16);      // player car, 1,024 triangles
        buildBumpyGrid(models[1], 60, 40);  // buildings, 4,800
        buildBumpyGrid(models[2], 100, 80); // ground, 16,000
        buildBumpyGrid(models[3], 40, 20);  // roads, 1,600
        buildLathe(models[4], 48, 24);      // sky, 2,304
        buildLathe(models[5], 32, 16);      // other car, 1,024
        buildLathe(models[6], 64, 24);      // saucer, 3,072
        for (Model& m : models)
            m.creaseAngle = benchCreaseDegrees;
    }
};

void recomputeScene(benchmark::State& state)
{
    static StandInScene scene;
    std::int64_t triangles = 0;
    for (Model& m : scene.models) {
        m.weightedNormals = state.range(0) != 0;
        triangles += std::int64_t(m.faces.size());
    }
    for (auto _ : state)
        for (Model& m : scene.models) {
            m.computeNormals();
            benchmark::DoNotOptimize(m.cornerNormals[0].data());
        }
    state.counters["triangles"] = double(triangles);
}

void recomputeMillionTriangles(benchmark::State& state)
{
    static const std::unique_ptr<Model> mesh = [] {
        auto m = std::make_unique<Model>();
        buildBumpyGrid(*m, 1000, 500);
        m->creaseAngle = benchCreaseDegrees;
        return m;
    }();
    mesh->weightedNormals = state.range(0) != 0;
    for (auto _ : state) {
        mesh->computeNormals();
        benchmark::DoNotOptimize(mesh->cornerNormals[0].data());
    }
    state.counters["triangles"] = double(mesh->faces.size());
}

// The seven shipped scene files, as one menu action recomputes them.
void recomputeShippedScene(benchmark::State& state)
{
    static const std::vector<std::unique_ptr<Model>> scene = [] {
        std::vector<std::unique_ptr<Model>> models;
        for (const char* name : {"hcar", "buildings", "ground", "roads", "sky", "concar", "saucer"})
            models.push_back(std::make_unique<Model>(
                (std::string(SKYVARN_SOURCE_DIR "/assets/") + name + ".obj").c_str()));
        return models;
    }();
    std::size_t triangles = 0;
    for (const auto& m : scene) {
        m->creaseAngle = benchCreaseDegrees;
        m->weightedNormals = state.range(0) != 0;
        triangles += m->faces.size();
    }
    for (auto _ : state) {
        for (const auto& m : scene)
            m->computeNormals();
        benchmark::DoNotOptimize(scene.back()->cornerNormals[0].data());
    }
    state.counters["triangles"] = double(triangles);
}

} // namespace

BENCHMARK(recomputeShippedScene)
    ->ArgName("weighted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(recomputeScene)->ArgName("weighted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(recomputeMillionTriangles)
    ->ArgName("weighted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
