// SPDX-License-Identifier: MIT
// Time to read a one-million-triangle OBJ file (positions, texture coordinates, normals and
// "f a/b/c" faces, about 105 MB) generated once in a temporary directory.
#include "generatedObj.h"
#include "mesh/model.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Times the Model constructor on a generated OBJ file and reports how much memory its lists take.
// The file lives in a directory of its own, written when the benchmark function first runs, reused
// by later repetitions and removed at process exit. Beside the time, counters compare the bytes
// the lists have reserved with the bytes their contents need.
class GeneratedFile {
public:
    GeneratedFile()
    {
        // The process id keeps benchmark processes running at the same time out of each other's
        // directory.
        directory_ = std::filesystem::temp_directory_path() /
                     ("skyvarn-loaderBench-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
        path_ = (directory_ / "million.obj").string();
        writeHeightField(path_, FaceShape::triangles);
    }
    ~GeneratedFile()
    {
        // With an error code remove_all reports failure without a filesystem exception, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;

    const std::string& path() const { return path_; }
    double megabytes() const { return double(std::filesystem::file_size(path_)) / 1e6; }

private:
    std::filesystem::path directory_;
    std::string path_;
};

// Counts capacity, so the slack left by vector growth shows up as held minus needed.
template <typename T> double heldBytes(const std::vector<T>& list)
{
    return double(list.capacity() * sizeof(T));
}
template <typename T> double neededBytes(const std::vector<T>& list)
{
    return double(list.size() * sizeof(T));
}
// One start per list and one past the last, then the entries.
double neededListBytes(const VertexFaceLists& lists)
{
    // With 4-byte integers, 3 lists holding 6 entries need 4 * 4 + 6 * 4 = 40 bytes.
    return double((lists.size() + 1) * sizeof(std::uint32_t) + lists.entryCount() * sizeof(int));
}

void loadMillionTriangles(benchmark::State& state)
{
    static const GeneratedFile file;
    std::size_t triangleCount = 0;
    double held = 0;
    double needed = 0;
    for (auto _ : state) {
        auto model = std::make_unique<Model>(file.path().c_str());
        state.PauseTiming();
        triangleCount = model->faces.size();
        const Model& m = *model;
        held = heldBytes(m.vertices) + double(m.vertexFaces.heldBytes()) +
               heldBytes(m.fileNormals) + heldBytes(m.texCoords) + heldBytes(m.faceNormals) +
               heldBytes(m.faces) + heldBytes(m.fileNormalIndices) + heldBytes(m.texCoordIndices);
        needed = neededBytes(m.vertices) + neededListBytes(m.vertexFaces) +
                 neededBytes(m.fileNormals) + neededBytes(m.texCoords) +
                 neededBytes(m.faceNormals) + neededBytes(m.faces) +
                 neededBytes(m.fileNormalIndices) + neededBytes(m.texCoordIndices);
        // Freed while the clock is paused; left to the end of the loop body, destruction would
        // count as loading time.
        model.reset();
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangleCount);
    state.counters["fileMB"] = file.megabytes();
    state.counters["listsNeededMB"] = needed / 1e6;
    state.counters["listsHeldMB"] = held / 1e6;
}

} // namespace

// Each repetition loads the file once, and only aggregates of the ten are reported.
BENCHMARK(loadMillionTriangles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
