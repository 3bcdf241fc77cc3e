// One process of the side-by-side comparison, run by bench/peers/compare.py:
//   peerProbe generate DIR               writes million.obj and millionQuads.obj into DIR
//   peerProbe load skyvarn|tinyobj FILE  loads FILE once and prints "seconds processorSeconds
//                                        triangles"
//   peerProbe normals FILE ROUNDS        crease normals at 25 degrees, ROUNDS alternating times
//                                        each of "plain", "weighted" and "assimp"
// Peak memory is what the parent reads from the finished child's resource usage.
#include "generatedObj.h"
#include "mesh/model.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <tiny_obj_loader.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr float creaseDegrees = 25;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the calling thread, user and system, in seconds: unlike the wall clock it
// leaves out the time the thread waited for a processor on a busy machine.
double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int generate(const std::string& directory)
{
    const bool written = writeHeightField(directory + "/million.obj", FaceShape::triangles) &&
                         writeHeightField(directory + "/millionQuads.obj", FaceShape::quads);
    if (!written)
        std::fprintf(stderr, "peerProbe: cannot write into %s\n", directory.c_str());
    return written ? 0 : 1;
}

// The program's loader as the program calls it: the model record with its face normals and
// per-vertex triangle lists.
int loadWithSkyvarn(const char* path)
{
    const Clock::time_point start = Clock::now();
    const double processorStart = threadSeconds();
    auto model = std::make_unique<Model>(path);
    const double processor = threadSeconds() - processorStart;
    const double seconds = secondsSince(start);
    std::printf("%.6f %.6f %zu\n", seconds, processor, model->faces.size());
    std::fflush(stdout);
    std::_Exit(0); // the parent measured what it needs; freeing is not part of loading
}

// The peer with its leanest settings for these files: triangulated, no vertex colours, no
// material search.
int loadWithTinyobj(const char* path)
{
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    const Clock::time_point start = Clock::now();
    const double processorStart = threadSeconds();
    auto reader = std::make_unique<tinyobj::ObjReader>();
    const bool loaded = reader->ParseFromFile(path, config);
    const double processor = threadSeconds() - processorStart;
    const double seconds = secondsSince(start);
    if (!loaded) {
        std::fprintf(stderr, "tinyobjloader: %s\n", reader->Error().c_str());
        return 1;
    }
    std::size_t triangles = 0;
    for (const tinyobj::shape_t& shape : reader->GetShapes())
        triangles += shape.mesh.num_face_vertices.size();
    std::printf("%.6f %.6f %zu\n", seconds, processor, triangles);
    std::fflush(stdout);
    std::_Exit(0);
}

int compareNormals(const char* path, int rounds)
{
    Model model(path);
    model.creaseAngle = creaseDegrees;
    // The peer's importer keeps one vertex per face corner; its smooth-normal step then finds
    // the corners at the same position and averages the face normals within the angle.
    Assimp::Importer importer;
    if (importer.ReadFile(path, 0) == nullptr) {
        std::fprintf(stderr, "assimp: %s\n", importer.GetErrorString());
        return 1;
    }
    importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, creaseDegrees);
    for (int round = 0; round < rounds; ++round) {
        for (bool weighted : {false, true}) {
            model.weightedNormals = weighted;
            const Clock::time_point start = Clock::now();
            model.computeNormals();
            std::printf("%s %.6f\n", weighted ? "weighted" : "plain", secondsSince(start));
        }
        const Clock::time_point start = Clock::now();
        importer.ApplyPostProcessing(aiProcess_ForceGenNormals | aiProcess_GenSmoothNormals);
        std::printf("assimp %.6f\n", secondsSince(start));
        std::fflush(stdout);
    }
    return 0;
}

int usage()
{
    std::fputs("usage: peerProbe generate DIR | load skyvarn|tinyobj FILE | normals FILE ROUNDS\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0)
        return generate(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "load") == 0) {
        if (std::strcmp(argv[2], "skyvarn") == 0)
            return loadWithSkyvarn(argv[3]);
        if (std::strcmp(argv[2], "tinyobj") == 0)
            return loadWithTinyobj(argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "normals") == 0)
        return compareNormals(argv[2], std::atoi(argv[3]));
    return usage();
}
