// SPDX-License-Identifier: MIT
// One process of the side-by-side comparison, run by bench/peers/compare.py:
//   peerProbe generate DIR               writes million.obj and millionQuads.obj into DIR
//   peerProbe generate-large DIR         writes million4.obj and million10.obj (4 and 10 million
//                                        triangles) into DIR
//   peerProbe peers                      names the loading peers built in
//   peerProbe load LOADER FILE           loads FILE once with skyvarn, tinyobj, fastobj or
//                                        rapidobj and prints "seconds processorSeconds
//                                        triangles" (processor time of all threads)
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
#if SKYVARN_PEER_FAST_OBJ
#include <fast_obj.h>
#endif
#if SKYVARN_PEER_RAPIDOBJ
#include <rapidobj.hpp>
#endif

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

// Processor time of the process, user and system, all its threads, in seconds: unlike the wall
// clock it leaves out the time the threads waited for a processor on a busy machine.
double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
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

int generateLarge(const std::string& directory)
{
    const bool written =
        writeHeightField(directory + "/million4.obj", FaceShape::triangles, 2001) &&
        writeHeightField(directory + "/million10.obj", FaceShape::triangles, 5001);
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

#if SKYVARN_PEER_FAST_OBJ
// The single-threaded peer: it only parses, into flat arrays of positions and corner indices,
// keeping polygons whole; the triangle count is what a fan would make of them.
int loadWithFastObj(const char* path)
{
    const Clock::time_point start = Clock::now();
    const double processorStart = threadSeconds();
    fastObjMesh* mesh = fast_obj_read(path);
    const double processor = threadSeconds() - processorStart;
    const double seconds = secondsSince(start);
    if (mesh == nullptr) {
        std::fprintf(stderr, "fast_obj: cannot read %s\n", path);
        return 1;
    }
    std::size_t triangles = 0;
    for (unsigned f = 0; f < mesh->face_count; ++f)
        triangles += mesh->face_vertices[f] >= 3 ? mesh->face_vertices[f] - 2 : 0;
    std::printf("%.6f %.6f %zu\n", seconds, processor, triangles);
    std::fflush(stdout);
    std::_Exit(0);
}
#endif

#if SKYVARN_PEER_RAPIDOBJ
// The multi-threaded peer on all cores: it only parses, with materials ignored (the files name no
// library), keeping polygons whole. Its own triangulation step is left out: its parse is the
// figure to beat, and that step fails on the all-quads file in this copy.
int loadWithRapidobj(const char* path)
{
    const Clock::time_point start = Clock::now();
    const double processorStart = threadSeconds();
    rapidobj::Result result = rapidobj::ParseFile(path, rapidobj::MaterialLibrary::Ignore());
    const double processor = threadSeconds() - processorStart;
    const double seconds = secondsSince(start);
    if (result.error) {
        std::fprintf(stderr, "rapidobj: %s\n", result.error.code.message().c_str());
        return 1;
    }
    std::size_t triangles = 0;
    for (const rapidobj::Shape& shape : result.shapes)
        for (const std::uint8_t corners : shape.mesh.num_face_vertices)
            triangles += corners >= 3 ? corners - 2 : 0;
    std::printf("%.6f %.6f %zu\n", seconds, processor, triangles);
    std::fflush(stdout);
    std::_Exit(0);
}
#endif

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
    std::fputs("usage: peerProbe generate DIR | generate-large DIR | load "
               "skyvarn|tinyobj|fastobj|rapidobj FILE |"
               " normals FILE ROUNDS\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0)
        return generate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "generate-large") == 0)
        return generateLarge(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "peers") == 0) {
        std::puts("tinyobj"
#if SKYVARN_PEER_FAST_OBJ
                  " fastobj"
#endif
#if SKYVARN_PEER_RAPIDOBJ
                  " rapidobj"
#endif
        );
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "load") == 0) {
        if (std::strcmp(argv[2], "skyvarn") == 0)
            return loadWithSkyvarn(argv[3]);
        if (std::strcmp(argv[2], "tinyobj") == 0)
            return loadWithTinyobj(argv[3]);
#if SKYVARN_PEER_FAST_OBJ
        if (std::strcmp(argv[2], "fastobj") == 0)
            return loadWithFastObj(argv[3]);
#endif
#if SKYVARN_PEER_RAPIDOBJ
        if (std::strcmp(argv[2], "rapidobj") == 0)
            return loadWithRapidobj(argv[3]);
#endif
    }
    if (argc == 4 && std::strcmp(argv[1], "normals") == 0)
        return compareNormals(argv[2], std::atoi(argv[3]));
    return usage();
}
