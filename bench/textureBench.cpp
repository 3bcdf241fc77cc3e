// SPDX-License-Identifier: MIT
// Start-up cost of the three texture generators, each of which fills its whole chain.
#include <benchmark/benchmark.h>

#include "texture/textures.h"

namespace {

void brownGrainGeneration(benchmark::State& state)
{
    for (auto _ : state) {
        generateBrownGrainTexture();
        benchmark::DoNotOptimize(brownGrainTexture.bytes.data());
    }
}
BENCHMARK(brownGrainGeneration);

void greenGeneration(benchmark::State& state)
{
    for (auto _ : state) {
        generateGreenTexture();
        benchmark::DoNotOptimize(greenTexture.bytes.data());
    }
}
BENCHMARK(greenGeneration);

void creamGeneration(benchmark::State& state)
{
    for (auto _ : state) {
        generateCreamTexture();
        benchmark::DoNotOptimize(creamTexture.bytes.data());
    }
}
BENCHMARK(creamGeneration);

} // namespace
