// Time to read a one-million-triangle OBJ file (positions, texture coordinates, normals and
// "f a/b/c" faces, about 105 MB) generated once in a temporary directory.
#include "mesh/model.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// A height field of 1001 by 501 vertices: 1000 * 500 quads, each cut into two triangles.
constexpr int columnCount = 1001;
constexpr int rowCount = 501;

class GeneratedFile {
public:
    GeneratedFile()
    {
        directory_ = std::filesystem::temp_directory_path() /
                     ("skyvarn-loaderBench-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
        path_ = (directory_ / "million.obj").string();
        write();
    }
    ~GeneratedFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;

    const std::string& path() const { return path_; }
    double megabytes() const { return double(std::filesystem::file_size(path_)) / 1e6; }

private:
    void write() const
    {
        std::FILE* out = std::fopen(path_.c_str(), "w");
        if (out == nullptr)
            return;
        std::fputs("# generated height field\no field\n", out);
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c) {
                const double x = c * 0.1031, z = r * 0.0977;
                const double y = 0.25 * ((c * 7919 + r * 104729) % 1000) / 1000.0 - 0.125;
                std::fprintf(out, "v %.6f %.6f %.6f\n", x, y, z);
            }
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c)
                std::fprintf(out, "vt %.6f %.6f\n", c * 0.031968, r * 0.063872);
        for (int r = 0; r < rowCount; ++r)
            for (int c = 0; c < columnCount; ++c) {
                const double tilt = ((c * 31 + r * 17) % 200) / 1000.0 - 0.1;
                std::fprintf(out, "vn %.6f %.6f %.6f\n", tilt, 0.994987, -tilt * 0.5);
            }
        std::fputs("s 1\n", out);
        for (int r = 0; r + 1 < rowCount; ++r)
            for (int c = 0; c + 1 < columnCount; ++c) {
                const int a = r * columnCount + c + 1; // 1-based
                const int b = a + 1;
                const int d = a + columnCount;
                const int e = d + 1;
                std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, d, d, d, b, b, b);
                std::fprintf(out, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b, b, b, d, d, d, e, e, e);
            }
        std::fclose(out);
    }

    std::filesystem::path directory_;
    std::string path_;
};

template <typename T> double heldBytes(const std::vector<T>& list)
{
    return double(list.capacity() * sizeof(T));
}
template <typename T> double neededBytes(const std::vector<T>& list)
{
    return double(list.size() * sizeof(T));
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
        held = heldBytes(m.vertices) + heldBytes(m.vertexFaces) + heldBytes(m.fileNormals) +
               heldBytes(m.texCoords) + heldBytes(m.faceNormals) + heldBytes(m.faces) +
               heldBytes(m.fileNormalIndices) + heldBytes(m.texCoordIndices);
        needed = neededBytes(m.vertices) + neededBytes(m.vertexFaces) + neededBytes(m.fileNormals) +
                 neededBytes(m.texCoords) + neededBytes(m.faceNormals) + neededBytes(m.faces) +
                 neededBytes(m.fileNormalIndices) + neededBytes(m.texCoordIndices);
        for (const std::vector<int>& list : m.vertexFaces) {
            held += heldBytes(list);
            needed += neededBytes(list);
        }
        model.reset();
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangleCount);
    state.counters["fileMB"] = file.megabytes();
    state.counters["listsNeededMB"] = needed / 1e6;
    state.counters["listsHeldMB"] = held / 1e6;
}

} // namespace

BENCHMARK(loadMillionTriangles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
