// SPDX-License-Identifier: MIT
// Vector helpers and the OBJ loader, on small files written next to each check.
#include "mesh/faceNormals.h"
#include "mesh/model.h"
#include "mesh/obj/contentHash.h"
#include "mesh/obj/numbers.h"
#include "mesh/obj/oneThread.h"
#include "mesh/obj/readObj.h"
#include "mesh/obj/tokens.h"
#include "mesh/vec3.h"
#include "support/sameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

using Triples = std::vector<std::vector<int>>;

Triples triples(const std::vector<IndexTriple>& list)
{
    Triples out;
    for (const IndexTriple& t : list)
        out.push_back({t[0], t[1], t[2]});
    return out;
}

std::vector<std::vector<float>> floats(const std::vector<Vec3>& list)
{
    std::vector<std::vector<float>> out;
    for (const Vec3& v : list)
        out.push_back({v.x, v.y, v.z});
    return out;
}

std::vector<std::vector<float>> floats(const std::vector<TexCoord>& list)
{
    std::vector<std::vector<float>> out;
    for (const TexCoord& t : list)
        out.push_back({t.u, t.v});
    return out;
}

// Writes the text to a file of its own under the test temp directory and loads it.
class ObjFile {
public:
    explicit ObjFile(const std::string& text)
    {
        static int fileCount = 0;
        // Test cases run as separate processes at once, so the name carries the process.
        path_ = ::testing::TempDir() + "meshTest-" + std::to_string(::getpid()) + "-" +
                std::to_string(++fileCount) + ".obj";
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~ObjFile() { std::remove(path_.c_str()); }
    ObjFile(const ObjFile&) = delete;
    ObjFile& operator=(const ObjFile&) = delete;

    std::unique_ptr<Model> load() const { return std::make_unique<Model>(path_.c_str()); }

private:
    std::string path_;
};

// Serves its text once, then fails as a device read error does.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override
    {
        if (served_)
            throw std::ios_base::failure("read error");
        served_ = true;
        setg(text_.data(), text_.data(), text_.data() + text_.size());
        return traits_type::to_int_type(text_[0]);
    }

private:
    std::string text_;
    bool served_ = false;
};

std::unique_ptr<Model> loadText(const std::string& text)
{
    return ObjFile(text).load();
}

// "v" lines for vertices 1..count at distinct positions.
std::string vertexLines(int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "v " + std::to_string(k) + " " + std::to_string(k * k) + " 1\n";
    return text;
}

} // namespace

TEST(VectorMath, NormalizeDividesByLengthAndKeepsZero)
{
    Vec3 v{3, 0, 4};
    normalize(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    Vec3 zero;
    normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}

TEST(VectorMath, TriangleNormalFollowsCornerOrder)
{
    struct Case {
        Vec3 a, b, c;
        Vec3 normal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}},
        {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 2}, {0, 3, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        const Vec3 n = triangleNormal(c.a, c.b, c.c);
        EXPECT_EQ(n.x, c.normal.x);
        EXPECT_EQ(n.y, c.normal.y);
        EXPECT_EQ(n.z, c.normal.z);
    }
}

// Many triangles at once give, bit for bit, what one at a time gives (a NaN for a NaN): random
// corners of every magnitude, with exact zeros, repeated corners, overflow to infinity, NaN and
// subnormal results; and each triangle the same bits in every batch, whatever it starts with.
TEST(VectorMath, TriangleNormalsOfManyEqualOneAtATime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float special[] = {0, -0.0f, 1e-30f, 1e-20f, 3e38f, -3e38f, inf, nan, 1, -1};
    std::vector<Vec3> vertices;
    unsigned seed = 99;
    const auto random = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int v = 0; v < 400; ++v) {
        const auto coordinate = [&] {
            const unsigned r = random();
            if (r % 5 == 0)
                return special[(r >> 8) % std::size(special)];
            return std::ldexp(float(int(r >> 8) % 2001 - 1000), int(r % 40) - 20);
        };
        vertices.push_back(Vec3{coordinate(), coordinate(), coordinate()});
    }
    std::vector<IndexTriple> faces;
    for (int f = 0; f < 1003; ++f) {
        const int a = int(random() % 400);
        faces.push_back(
            IndexTriple{{a, f % 9 == 0 ? a : int(random() % 400), int(random() % 400)}});
    }
    const auto same = [](float a, float b) {
        return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0;
    };
    std::vector<Vec3> all(faces.size());
    triangleNormals(vertices.data(), faces.data(), faces.size(), all.data());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const IndexTriple& t = faces[f];
        const Vec3 one = triangleNormal(vertices[t[0]], vertices[t[1]], vertices[t[2]]);
        ASSERT_TRUE(same(one.x, all[f].x) && same(one.y, all[f].y) && same(one.z, all[f].z))
            << "triangle " << f;
    }
    for (const std::size_t from : {1, 2, 3, 5}) {
        for (const std::size_t count : {1, 3, 6}) {
            Vec3 batch[6];
            triangleNormals(vertices.data(), faces.data() + from, count, batch);
            EXPECT_EQ(std::memcmp(batch, all.data() + from, count * sizeof(Vec3)), 0)
                << count << " from " << from;
        }
    }
}

TEST(SplitTokens, RunsOfDelimitersSeparateOnce)
{
    struct Case {
        std::string text, delimiters;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"f 1.5 2 3", " \t.\r\n", {"f", "1", "5", "2", "3"}},
        {"f \t 1//2 . 3\r", " \t.\r\n", {"f", "1//2", "3"}},
        {" a  b ", " ", {"", "a", "b"}},
        {"...", ".", {""}},
        {"", " ", {}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitTokens(c.text, c.delimiters), c.tokens);
    }
}

TEST(ObjFaces, FansAndIndexTriples)
{
    struct Case {
        int vertexCount;
        std::string faceText;
        Triples faces, texCoordIndices, fileNormalIndices;
    };
    const Case cases[] = {
        {4, "f 1 2 3 4", {{0, 1, 2}, {0, 2, 3}}, {}, {}},
        {3, "f 1/1/1 2/2/2 3/3/3", {{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}}},
        {3, "f 1//1 2//2 3//3", {{0, 1, 2}}, {}, {{0, 1, 2}}},
        {3, "f 1/1 2 3/3", {{0, 1, 2}}, {}, {}},
        // The fourth reference gives no texture index: its corner keeps the third one's.
        {4, "f 1/1 2/2 3/3 4", {{0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 2}}, {}},
        {4, "f 1/1/1 2/2/2 3/3/3 4/", {{0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}}, {{0, 1, 2}, {0, 2, 2}}},
        // A "//" corner after textured ones: the later triangle has no texture triple.
        {4,
         "f 1/1/1 2/2/1 3/3/1 4//1",
         {{0, 1, 2}, {0, 2, 3}},
         {{0, 1, 2}},
         {{0, 0, 0}, {0, 0, 0}}},
        {4, "f 1//1 2/2/1 3/3/1 4/4/1", {{0, 1, 2}, {0, 2, 3}}, {}, {{0, 0, 0}, {0, 0, 0}}},
        {5, "f 1/1 2/2/2 3 4//4 5/5/5", {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, {}, {}},
        {5, "f 1.5 2 3", {{0, 4, 1}, {0, 1, 2}}, {}, {}},
        {4, "f\t1 \t 2\t\t3  4 \r", {{0, 1, 2}, {0, 2, 3}}, {}, {}},
        {3, "fx 1 2 3", {{0, 1, 2}}, {}, {}},
        {3, " f 1 2 3", {}, {}, {}},
        {3, "F 1 2 3", {}, {}, {}},
        {3, "f 1 2", {}, {}, {}},
        {3, "f 1", {}, {}, {}},
        {3, "f", {}, {}, {}},
        {9, "f 010 0x9 +1", {{7, 8, 0}}, {}, {}},
        {3, "f 01/0x10/1 2/017/2 3/3/3", {{0, 1, 2}}, {{15, 14, 2}}, {{0, 1, 2}}},
        // Texture and normal indices are kept as read, in range or not.
        {3, "f 1/7/9 2/8/9 3/900000000/9", {{0, 1, 2}}, {{6, 7, 899999999}}, {{8, 8, 8}}},
        {3, "f 1/1/1/5 2/2/2/6/7 3/3/3/", {{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}}},
        // Eight, nine and ten digits, with room to read eight bytes at once.
        {3,
         "f 1/12345678/1 2/123456789/2 3/1234567890/3 ",
         {{0, 1, 2}},
         {{12345677, 123456788, 1234567889}},
         {{0, 1, 2}}},
        {3, "f 1/word 2/2 3/3", {{0, 1, 2}}, {}, {}},
        {3, "f 1/0 2/2 3/3", {{0, 1, 2}}, {}, {}},
        {3, "f 1abc 2x 3/3", {{0, 1, 2}}, {}, {}},
        {3, "f 0000000001 2 3", {{0, 1, 2}}, {}, {}},
        // Negative indices count back from the last element read so far.
        {4, "f -3 -2 -1", {{1, 2, 3}}, {}, {}},
        {4, "f -4/-1 -3/-1 -1/-1", {{0, 1, 3}}, {}, {}},
        // A triangle naming a missing vertex is left out whole; the fan goes on.
        {4, "f 1 2 9 3 4", {{0, 2, 3}}, {}, {}},
        {4, "f 1 0 2 3", {{0, 1, 2}}, {}, {}},
        {4, "f -5 1 2", {}, {}, {}},
        {4, "f 1/1/1 2/2/2 3/3/3 2147483647/3/3", {{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}}},
        {4, "f 1 2 99999999999 -2147483648 3", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faceText);
        const auto model = loadText(vertexLines(c.vertexCount) + c.faceText + "\n");
        EXPECT_EQ(triples(model->faces), c.faces);
        EXPECT_EQ(model->faceNormals.size(), c.faces.size());
        EXPECT_EQ(triples(model->texCoordIndices), c.texCoordIndices);
        EXPECT_EQ(triples(model->fileNormalIndices), c.fileNormalIndices);
        EXPECT_EQ(model->vertexFaces.entryCount(), 3 * c.faces.size());
    }
}

// The triangle numbers count only the triangles kept, and none is listed for a file without "vn".
TEST(ObjFaces, NormalTriplesNameTheirTriangles)
{
    struct Case {
        const char* faceText;
        std::vector<int> triangles;
    };
    const Case cases[] = {
        {"f 1//1 2//1 3//1 4//1\n", {0, 1}},
        {"f 1 2 3\nf 1//1 2//1 3//1\nf 2 3 4\nf 2//1 3//1 4//1\n", {1, 3}},
        {"f 1//1 2//1 9//1 3//1\nf 1 2 3\nf 2//1 3//1 4//1\n", {1}},
        {"f 1//1 2//1 3//1 4//1\nf 1 2 4\nf 2//1 3//1 4//1\n", {0, 1, 3}},
        {"f 1 2 3 4\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faceText);
        const auto model = loadText(vertexLines(4) + "vn 0 0 1\n" + c.faceText);
        ASSERT_EQ(model->fileNormalIndices.size(), c.triangles.size());
        for (std::size_t f = 0; f <= model->faces.size(); ++f) {
            const auto at = std::find(c.triangles.begin(), c.triangles.end(), int(f));
            EXPECT_EQ(fileNormalEntry(*model, f),
                      at == c.triangles.end() ? -1 : int(at - c.triangles.begin()))
                << "triangle " << f;
        }
        // While every triangle has its triple, the n-th is the n-th triangle's: nothing to keep.
        if (c.triangles.size() == model->faces.size())
            EXPECT_TRUE(model->fileNormalTriangles.empty());
        else
            EXPECT_EQ(model->fileNormalTriangles, c.triangles);
    }
}

TEST(ObjFaces, RelativeIndicesCountOnlyWhatWasReadBefore)
{
    const auto model = loadText("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 1 1\nvn 0 0 1\n"
                                "f -3/-1/-1 -2/-1/-1 -1/-2/-2\n"
                                "f 1 2 4\n" // vertex 4 comes later in the file
                                "v 1 1 0\nvt 2 2\n"
                                "f -3/-1 -2/-1 -1/-2 5 4\n");
    EXPECT_EQ(triples(model->faces), (Triples{{0, 1, 2}, {1, 2, 3}}));
    EXPECT_EQ(triples(model->texCoordIndices), (Triples{{1, 1, 0}}));
    EXPECT_EQ(triples(model->fileNormalIndices), Triples{});
}

TEST(ObjFaces, QuadAdjacencyAndFaceNormals)
{
    const auto quad = loadText("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    EXPECT_EQ(listsOf(quad->vertexFaces),
              (std::vector<std::vector<int>>{{0, 1}, {0}, {0, 1}, {1}}));
    EXPECT_EQ(floats(quad->faceNormals), (std::vector<std::vector<float>>{{0, 0, 1}, {0, 0, 1}}));

    const auto twice = loadText("v 0 0 0\nv 1 0 0\nv 5 5 5\nf 1 1 2\n");
    EXPECT_EQ(listsOf(twice->vertexFaces), (std::vector<std::vector<int>>{{0, 0}, {0}, {}}));
    EXPECT_EQ(floats(twice->faceNormals), (std::vector<std::vector<float>>{{0, 0, 0}}));
}

// The lists built at once for a loaded mesh equal those that adding its triangles one at a time
// gives: corners used twice, vertices no triangle uses, the first and
// the last vertex.
TEST(VertexFaceLists, BuiltAtOnceAsAddedOneByOne)
{
    constexpr int vertexCount = 50;
    std::vector<IndexTriple> faces;
    unsigned seed = 12345;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % (vertexCount - 10)); // the last ten vertices stay unused
    };
    for (int f = 0; f < 300; ++f)
        faces.push_back(IndexTriple{{next(), f % 7 == 0 ? 0 : next(), next()}});
    faces.push_back(IndexTriple{{vertexCount - 1, 0, vertexCount - 1}});
    VertexFaceLists added;
    for (int v = 0; v < vertexCount; ++v)
        added.addList();
    for (std::size_t f = 0; f < faces.size(); ++f)
        added.addTriangle(faces[f][0], faces[f][1], faces[f][2], int(f));
    ASSERT_EQ(added.entryCount(), 3 * faces.size());
    EXPECT_EQ(listsOf(added)[vertexCount - 1], (std::vector<int>{300, 300}));
    VertexFaceLists built;
    ASSERT_TRUE(built.build(faces, vertexCount));
    EXPECT_EQ(listsOf(built), listsOf(added));
    VertexFaceLists none;
    ASSERT_TRUE(none.build({}, 3));
    EXPECT_EQ(listsOf(none), std::vector<std::vector<int>>(3));
}

TEST(ObjNumbers, SlotsAreSharedAndKeptWhenANumberIsMissing)
{
    using Floats = std::vector<std::vector<float>>;
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        std::string text;
        Floats vertices, texCoords, fileNormals;
    };
    const Case cases[] = {
        {"vt 16 8", {}, {{0.5f, 0.25f}}, {}},
        {"v 1 2 3\nvt 4\nv 7\nvn\n", {{1, 2, 3}, {7, 2, 3}}, {{0.125f, 0.0625f}}, {{7, 2, 3}}},
        {"vn 5 6 7\nvp 1 2\nv 1 x 3", {{5, 6, 7}, {1, 6, 7}}, {}, {{5, 6, 7}}},
        {"v\nvn 5", {{0, 0, 0}}, {}, {{5, 0, 0}}},
        {"vt 1 2 3\nv 9 9", {{9, 9, 0}}, {{0.03125f, 0.0625f}}, {}},
        {"v 1 2 3 4\nv1 2 3", {{1, 2, 3}, {1, 2, 3}}, {}, {}},
        {"v 0.1 16777217 1e-45", {{0.1f, 16777216.0f, tiny}}, {}, {}},
        {"v 1e40 -1e40 0x1p3\nv 1e-50 -0 0", {{inf, -inf, 8}, {0, -0.0f, 0}}, {}, {}},
        {"v -.5 +2. 3e-1\nv 1.5.25 7", {{-0.5f, 2, 0.3f}, {1.5f, 0.25f, 7}}, {}, {}},
        {"v 1 2 3\r\nvn\t1\t2\t3\r\nvt 32 64\r", {{1, 2, 3}}, {{1, 2}}, {{1, 2, 3}}},
        {"v 1 2 3\n v 4 5 6\nV 7 8 9\n# v 1\n\n", {{1, 2, 3}}, {}, {}},
        {"v 1 2\0 3\nv 4 5 6"s, {{1, 2, 0}, {4, 5, 6}}, {}, {}},
        {"v 4 5 6", {{4, 5, 6}}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto model = loadText(c.text);
        EXPECT_EQ(floats(model->vertices), c.vertices);
        EXPECT_EQ(floats(model->texCoords), c.texCoords);
        EXPECT_EQ(floats(model->fileNormals), c.fileNormals);
        EXPECT_EQ(listsOf(model->vertexFaces), std::vector<std::vector<int>>(c.vertices.size()));
        EXPECT_TRUE(model->faces.empty());
        EXPECT_TRUE(model->faceNormals.empty());
    }
}

// Plain decimals are divided out in double arithmetic; that must round exactly as sscanf does,
// also where the quotient falls halfway between two floats and around the exactness limits.
TEST(ObjNumbers, PlainDecimalsRoundAsSscanfDoes)
{
    std::vector<std::string> texts;
    const auto addDecimal = [&texts](unsigned long long digits, int fractionLength) {
        std::string text = std::to_string(digits);
        if (fractionLength > 0) {
            text.insert(0, std::size_t(std::max(0, fractionLength + 1 - int(text.size()))), '0');
            text.insert(text.size() - std::size_t(fractionLength), ".");
        }
        for (const char* affix : {"", "-", "+"})
            texts.push_back(affix + text);
        texts.push_back(text + "000");
    };
    for (unsigned long long digits = 16777200; digits < 16777240; ++digits)
        for (int fractionLength = 0; fractionLength <= 12; ++fractionLength)
            addDecimal(digits, fractionLength);
    for (unsigned long long digits = (1ULL << 53) - 3; digits < (1ULL << 53) + 3; ++digits)
        for (int fractionLength : {0, 5, 16, 22, 23})
            addDecimal(digits, fractionLength);
    // 16- and 17-digit strings between 2^53 and 2^54 do not fit the exact division and must go
    // to the library: sampled densely near both ends and across the range.
    for (unsigned long long digits = (1ULL << 53); digits < (1ULL << 53) + 2000; ++digits)
        addDecimal(digits, int(digits % 18));
    for (unsigned long long digits = (1ULL << 54) - 2000; digits < (1ULL << 54); ++digits)
        addDecimal(digits, int(digits % 18));
    for (unsigned long long k = 0; k < 20000; ++k)
        addDecimal((1ULL << 53) + k * ((1ULL << 53) / 20000) + k % 7, int(k % 19));
    for (unsigned long long k = 0; k < 5000; ++k) // 16 digits on both sides of 2^53
        addDecimal(9007199254740992ULL - 2500 + k, 15 - int(k % 4));
    // Double quotients exactly halfway between two floats, though the decimals are not.
    for (const char* text : {"25.19597339630127", "21.01014232635498", "24.76207447052002"})
        texts.push_back(text);
    unsigned long long state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const unsigned long long digits = state >> (11 + (state >> 4) % 50); // 1 to 17 digits
        addDecimal(digits, int((state >> 8) % 24));
    }
    for (const std::string& text : texts) {
        float fast = 7;
        float library = 7;
        ASSERT_EQ(scanFloats(text, 1, &fast), 1) << text;
        ASSERT_EQ(std::sscanf(text.c_str(), "%f", &library), 1) << text;
        ASSERT_EQ(std::memcmp(&fast, &library, sizeof fast), 0) << text;
    }
}

// Digits after a point are read eight at a time from a copy of the text: every character that
// can follow them, at every fraction length and wherever the number ends in the text, must end
// the number or spoil it exactly as sscanf says.
TEST(ObjNumbers, WhatFollowsTheDigitsReadsAsSscanfSays)
{
    const auto expectSame = [](const std::string& text) {
        float fast[3] = {7, 8, 9};
        float library[3] = {7, 8, 9};
        const int fastRead = scanFloats(text, 3, fast);
        int libraryRead =
            std::sscanf(text.c_str(), " %f %f %f", &library[0], &library[1], &library[2]);
        libraryRead = std::max(libraryRead, 0);
        if (fastRead == libraryRead && std::memcmp(fast, library, sizeof fast) == 0)
            return true;
        ADD_FAILURE() << '"' << text << "\" read " << fastRead << " against " << libraryRead;
        return false;
    };
    const std::string fractionDigits = "98765432109876543210123";
    for (std::size_t length = 0; length <= fractionDigits.size(); ++length) {
        const std::string number = "-12." + fractionDigits.substr(0, length);
        for (int code = 1; code < 256; ++code)
            for (const char* before : {"", " ", "1 \t"})
                for (const char* after : {"", "5 6"}) {
                    const std::string text = before + number + char(code) + after;
                    if (!expectSame(text) || !expectSame(before + number))
                        return;
                }
    }
    // Texts of every length around the ways they are copied, the longest read by sscanf alone.
    for (std::size_t length : {1, 2, 8, 15, 16, 17, 31, 32, 33, 64, 1022, 1023, 1024, 1100}) {
        for (const char* numbers : {"1.5 -2.25 3", "0.000001 16777217 -0"}) {
            std::string text(numbers);
            text.insert(0, length > text.size() ? length - text.size() : 0, ' ');
            if (!expectSame(text.substr(text.size() - std::min(length, text.size()))))
                return;
        }
    }
}

// Face indices are read eight characters at a time where eight are left: at every length of the
// digits, whatever follows them and wherever the text ends, the index must be the first nine
// digits at most, and none at all after a leading 0. The text sits in a buffer of its own size,
// so that a sanitized build sees any read past its end.
TEST(ObjNumbers, PlainIntegersAreTheFirstNineDigits)
{
    const std::string digits = "98765432101";
    for (const char* first : {"", "0"}) {
        for (std::size_t length = 0; length <= digits.size(); ++length) {
            for (int code = -1; code < 256; ++code) { // -1: the text ends after the digits
                std::string text = first + digits.substr(0, length);
                if (code >= 0)
                    text += char(code);
                text += "/12"; // beyond the end handed over but for the shortest texts
                for (std::size_t size = length; size <= text.size(); ++size) {
                    std::unique_ptr<char[]> buffer(new char[size]);
                    std::memcpy(buffer.get(), text.data(), size);
                    std::size_t expectedLength = 0;
                    int expected = 0;
                    if (size > 0 && text[0] != '0') {
                        while (expectedLength < std::min<std::size_t>(size, 9) &&
                               std::isdigit(static_cast<unsigned char>(text[expectedLength])))
                            expected = expected * 10 + (text[expectedLength++] - '0');
                    }
                    int value = -1;
                    const char* const end =
                        readPlainInteger(buffer.get(), buffer.get() + size, value);
                    ASSERT_EQ(end - buffer.get(), long(expectedLength))
                        << '"' << text.substr(0, size) << '"';
                    if (expectedLength > 0) {
                        ASSERT_EQ(value, expected) << '"' << text.substr(0, size) << '"';
                    }
                }
            }
        }
    }
}

TEST(ObjLines, OnlyTheFirst1023CharactersOfALineCount)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::string pad(1016, ' ');
    const std::string text = vertexLines(3) + "v 1 2 " + pad + "3\n" + // 1023 characters: all read
                             "v 1 2 " + pad + "45\n" +                 // the 5 is dropped
                             "f 1 2 3" + pad + "4\n" +                 // the 4 is dropped
                             "v 7 8 " + std::string(600000, '9') +     // longer than a read chunk
                             "\nv 5 6 7\nf 4 5 6" + std::string(3000, ' ');
    const auto model = loadText(text);
    EXPECT_EQ(floats(model->vertices),
              (std::vector<std::vector<float>>{
                  {0, 0, 1}, {1, 1, 1}, {2, 4, 1}, {1, 2, 3}, {1, 2, 4}, {7, 8, inf}, {5, 6, 7}}));
    EXPECT_EQ(triples(model->faces), (Triples{{0, 1, 2}, {3, 4, 5}}));
}

TEST(ObjLines, LinesAcrossReadChunksArriveWhole)
{
    std::string text;
    const int lineCount = 60000; // well over one read chunk; powers of ten up to 1e22 are exact
    for (int k = 0; k < lineCount; ++k)
        text += "v " + std::to_string(k) + " -" + std::to_string(k) + ".5 1e" +
                std::to_string(k % 23) + "\n";
    const auto model = loadText(text);
    ASSERT_EQ(model->vertices.size(), std::size_t(lineCount));
    for (int k = 0; k < lineCount; ++k) {
        const Vec3 v = model->vertices[k];
        if (v.x != float(k) || v.y != -(float(k) + 0.5f) || v.z != float(std::pow(10.0, k % 23))) {
            ADD_FAILURE() << "line " << k << ": " << v.x << " " << v.y << " " << v.z;
            break;
        }
    }
}

TEST(ObjReport, CountsLinesCutLinesAndLeftOutTriangles)
{
    struct Case {
        std::string text;
        long lines;
        long cutLines, firstCutLine;
        long leftOut;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"\n", 1, 0, 0, 0},
        {"v 1 2 3", 1, 0, 0, 0},
        {"v 1 2 3\n", 1, 0, 0, 0},
        {"a\nb\n\nc", 4, 0, 0, 0},
        {std::string("\0abc", 4), 1, 0, 0, 0}, // a last line that a NUL empties is still a line
        {std::string(1023, '#') + "\n" + std::string(1024, '#') + "\n", 2, 1, 2, 0},
        {"\n\n" + std::string(600000, '#'), 3, 1, 3, 0}, // longer than a read chunk, at the end
        {vertexLines(3) + "f 1 2 3 9 0\nf 1 2\nf 3 2 1\n", 6, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::istringstream in(c.text);
        Model model;
        ObjReport report;
        readObjFromStream(model, in, report);
        EXPECT_EQ(report.lineCount, c.lines);
        EXPECT_EQ(report.cutLines.lineCount, c.cutLines);
        EXPECT_EQ(report.cutLines.firstLine, c.firstCutLine);
        EXPECT_EQ(report.skippedTriangles, c.leftOut);
    }
}

// Each left-out triangle is charged to the first of its corners that names no vertex, by what
// that corner's text is; a '.' in a reference is named even when every triangle is kept.
TEST(ObjReport, LeftOutTrianglesAreChargedToTheirCause)
{
    struct Expected {
        long lineCount, firstLine, triangles;
    };
    struct Case {
        std::string faceLines; // after four vertices, so that the first face line is line 5
        Expected comment, point, beyond, notANumber;
    };
    const Case cases[] = {
        {"f 1/1/1 2/2/1 3/3/1 4/4/1  # quad\nf 1 2 3 # x\n", {2, 5, 4}, {}, {}, {}},
        {"f 1 2 3 4 #5 6 7\n", {1, 5, 3}, {}, {}, {}},
        {"f 1 2 3#x\n", {}, {}, {}, {}}, // a '#' inside a corner's text ends its number
        {"f 1.0 2.0 3.0\n", {}, {1, 5, 4}, {}, {}},
        {"f 1.2 3 4\nf 1 2 3\nf 1 2.3 4\n", {}, {2, 5, 0}, {}, {}},
        {"f 1 2 9\nf -5 1 2\nf 1 2 0\n", {}, {}, {2, 5, 2}, {1, 7, 1}},
        {"f 1 2 x 3 4 /2 # 1.2\n", {1, 5, 1}, {}, {}, {1, 5, 4}},
        {"f 1.5 2 3 # 9 9\n", {1, 5, 3}, {1, 5, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faceLines);
        std::istringstream in(vertexLines(4) + c.faceLines);
        Model model;
        ObjReport report;
        readObjFromStream(model, in, report);
        const Expected expected[faceProblemCount] = {c.comment, c.point, c.beyond, c.notANumber};
        long leftOut = 0;
        for (int p = 0; p < faceProblemCount; ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(report.faces[p].lineCount, expected[p].lineCount);
            EXPECT_EQ(report.faces[p].firstLine, expected[p].firstLine);
            EXPECT_EQ(report.faces[p].count, expected[p].triangles);
            leftOut += report.faces[p].count;
        }
        EXPECT_EQ(leftOut, report.skippedTriangles);
    }
}

TEST(ObjReport, NonFiniteVerticesAreCountedFromTheirFirstLine)
{
    std::istringstream in("v 1 2 3\nv nan 0 0\nvn inf 0 0\nv 1e39 1 1\nv 0 0 -inf\nv 1 x 3\n");
    Model model;
    ObjReport report;
    readObjFromStream(model, in, report);
    EXPECT_EQ(report.nonFiniteVertices.firstLine, 2);
    EXPECT_EQ(report.nonFiniteVertices.count, 4); // the last one keeps the slots of "v 0 0 -inf"
}

TEST(ObjFile, MissingFileIsReportedOnceOnItsOwnLine)
{
    const std::string path = ::testing::TempDir() + "meshTest-none/missing.obj";
    ::testing::internal::CaptureStdout();
    const Model model(path.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error opening file \"" + path + "\"\n");
    EXPECT_TRUE(model.vertices.empty());
    EXPECT_TRUE(model.vertexFaces.empty());
    EXPECT_TRUE(model.faces.empty());
}

TEST(ObjFile, UnreadableStreamEndsReadingQuietly)
{
    ::testing::internal::CaptureStdout();
    const Model directory(::testing::TempDir().c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(directory.vertices.empty());

    // A device that fails after some data: reading stops there instead of retrying forever.
    FailingBuffer device(std::string(400000, '\n') + "v 1 2 3\n");
    std::istream in(&device);
    Model model;
    ObjReport report;
    readObjFromStream(model, in, report);
    EXPECT_LE(model.vertices.size(), 1u);
    EXPECT_TRUE(in.bad());
}

// The line reader reads 4096 bytes first and carries the unfinished line over to the next read:
// a NUL in the carried part still ends the line, wherever the cut falls around it.
TEST(ObjReport, NulInALineCarriedOverARefillEndsTheLine)
{
    const std::string line = "f 1 2 3"s + '\0' + " 4";
    for (std::size_t nulAt = 4088; nulAt <= 4100; ++nulAt) {
        SCOPED_TRACE(nulAt);
        std::string text = vertexLines(4);
        const std::size_t lineAt = nulAt - line.find('\0');
        text += std::string(lineAt - text.size() - 1, '#') + "\n" + line + "\n";
        ASSERT_EQ(text[nulAt], '\0');
        std::istringstream in(text);
        Model model;
        ObjReport report;
        readObjFromStream(model, in, report);
        EXPECT_EQ(triples(model.faces), (Triples{{0, 1, 2}}));
    }
}

// A writer that holds a named pipe open and sends nothing: after a while the reading says that
// it waits, once, and reads what comes once the writer sends it.
TEST(ObjFile, NamedPipeWithAQuietWriterIsWaitedForAndSaidSo)
{
    const std::string path =
        ::testing::TempDir() + "meshTest-quiet-" + std::to_string(::getpid()) + ".obj";
    std::remove(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const int keepAlive = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(keepAlive, 0);
    ASSERT_GE(writer, 0);
    ::close(keepAlive); // the writer holds the pipe open now

    std::mutex mutex;
    std::condition_variable told;
    int waitingCalls = 0;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration quietFor{};
    std::thread sender([&] {
        std::unique_lock<std::mutex> lock(mutex);
        told.wait_for(lock, std::chrono::seconds(60), [&] { return waitingCalls > 0; });
        lock.unlock();
        const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
        EXPECT_EQ(::write(writer, text.data(), text.size()), ssize_t(text.size()));
        ::close(writer);
    });
    ObjReadOptions options;
    options.progress = [&](const ObjProgress& progress) {
        if (!progress.waiting)
            return;
        std::lock_guard<std::mutex> lock(mutex);
        if (waitingCalls++ == 0)
            quietFor = std::chrono::steady_clock::now() - start;
        told.notify_one();
    };
    Model model;
    readObj(model, path.c_str(), options);
    sender.join();
    std::remove(path.c_str());
    EXPECT_EQ(waitingCalls, 1);
    EXPECT_GE(quietFor, std::chrono::seconds(pipeQuietSeconds));
    EXPECT_EQ(model.vertices.size(), 3u);
    EXPECT_EQ(model.faces.size(), 1u);
}

TEST(ObjFile, NamedPipeIsReadWithoutWaitingForAWriter)
{
    const std::string path =
        ::testing::TempDir() + "meshTest-pipe-" + std::to_string(::getpid()) + ".obj";
    std::remove(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    ::testing::internal::CaptureStdout();
    const Model nobodyWrites(path.c_str()); // would wait for ever with a plain open
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(nobodyWrites.vertices.empty());

    // Text left in the pipe by a writer that has gone is read, then the pipe ends. A reader of
    // our own keeps the pipe, and its text, alive meanwhile.
    const int keepAlive = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(keepAlive, 0);
    ASSERT_GE(writer, 0);
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    ASSERT_EQ(::write(writer, text.data(), text.size()), ssize_t(text.size()));
    ::close(writer);
    Model fed;
    const ObjReport report = readObj(fed, path.c_str());
    ::close(keepAlive);
    EXPECT_EQ(fed.vertices.size(), 3u);
    EXPECT_EQ(fed.faces.size(), 1u);
    ContentHash hash; // the pipe's fingerprint is that of the same bytes from anywhere else
    hash.add(text.data(), text.size());
    EXPECT_EQ(report.contentHash, hash.value());
    std::remove(path.c_str());
}

// A device or a socket may never end or may wait for ever: it is named and left unread.
TEST(ObjFile, DevicesAndSocketsAreNotRead)
{
    const std::string socketPath =
        ::testing::TempDir() + "meshTest-socket-" + std::to_string(::getpid()) + ".obj";
    std::remove(socketPath.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    const std::pair<std::string, UnreadKind> cases[] = {
        {"/dev/zero", UnreadKind::characterDevice},
        {"/dev/null", UnreadKind::characterDevice},
        {socketPath, UnreadKind::socket},
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        Model model;
        ::testing::internal::CaptureStdout();
        const ObjReport report = readObj(model, path.c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(report.unread, kind);
        EXPECT_EQ(report.openError, 0);
        EXPECT_EQ(report.lineCount, 0);
        EXPECT_TRUE(model.vertices.empty());
    }
    ::close(listener);
    std::remove(socketPath.c_str());
}

// The fingerprint depends on the bytes alone: not on the pieces they arrive in, nor on whether
// they come from a file, a pipe or a stream.
// The word mixer four words at a time, where the processor can, against one word at a time: the
// same sum for every length, start and word position, the positions' wrap-around included.
TEST(ObjReport, ContentHashOfWideWordsEqualsTheWordByWordOne)
{
    std::string bytes(300, '\0');
    std::uint64_t state = 12345;
    for (char& c : bytes) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        c = char(state >> 56);
    }
    for (const std::uint64_t firstWord :
         {std::uint64_t(0), std::uint64_t(7), ~std::uint64_t(0) - 5})
        for (std::size_t begin = 0; begin < 16; ++begin)
            for (std::size_t length = 0; begin + length <= bytes.size(); length += 7)
                ASSERT_EQ(hashWords(bytes.data() + begin, length, firstWord),
                          hashWordsPortable(bytes.data() + begin, length, firstWord))
                    << begin << " " << length << " " << firstWord;
}

TEST(ObjReport, ContentHashDependsOnTheBytesAlone)
{
    std::string text = vertexLines(3000) + "f 1 2 3\n";
    text += std::string(5, '\0') + "tail without a line feed";
    const auto hashInPieces = [&text](std::size_t piece) {
        ContentHash hash;
        for (std::size_t at = 0; at < text.size(); at += piece)
            hash.add(text.data() + at, std::min(piece, text.size() - at));
        return hash.value();
    };
    const std::uint64_t whole = hashInPieces(text.size());
    for (std::size_t piece : {1, 3, 7, 8, 9, 64, 4097})
        EXPECT_EQ(hashInPieces(piece), whole) << piece;
    std::uint64_t split = 0;
    for (std::size_t at = 0; at < text.size(); at += 8 * 333)
        split +=
            hashWords(text.data() + at, std::min<std::size_t>(8 * 333, text.size() - at), at / 8);
    EXPECT_EQ(finishHash(split, text.size()), whole);

    std::istringstream in(text);
    Model streamed;
    ObjReport report;
    readObjFromStream(streamed, in, report);
    EXPECT_EQ(report.contentHash, whole);
    Model fromFile;
    const std::string path =
        ::testing::TempDir() + "meshTest-hash-" + std::to_string(::getpid()) + ".obj";
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(readObj(fromFile, path.c_str()).contentHash, whole);
    std::remove(path.c_str());

    // Any change of a byte, of the order of two words or of the length changes it.
    std::string changed = text;
    changed[100] ^= 1;
    std::string swapped = text;
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    for (const std::string& other : {changed, swapped, text + '\0', text.substr(1)}) {
        ContentHash hash;
        hash.add(other.data(), other.size());
        EXPECT_NE(hash.value(), whole);
    }
}

TEST(ObjSamples, RealExportsLoadCompletely)
{
    struct Case {
        const char* file;
        std::size_t vertices, texCoords, fileNormals, triangles;
    };
    // Triangles: the sum over the face lines of (corner count - 2), counted separately.
    const Case cases[] = {
        {"stanford-bunny.obj", 35947, 0, 0, 69451},
        {"beast.obj", 32311, 33963, 0, 64618},
        {"spot.obj", 2930, 3225, 0, 5856},
        {"suzanne.obj", 507, 0, 507, 968},
    };
    const std::string directory = SKYVARN_SHARED_DIR "/obj-samples/";
    if (!std::filesystem::exists(directory))
        GTEST_SKIP() << "no sample directory " << directory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Model model((directory + c.file).c_str());
        EXPECT_EQ(model.vertices.size(), c.vertices);
        EXPECT_EQ(model.texCoords.size(), c.texCoords);
        EXPECT_EQ(model.fileNormals.size(), c.fileNormals);
        EXPECT_EQ(model.faces.size(), c.triangles);
        EXPECT_EQ(model.texCoordIndices.size(), c.texCoords > 0 ? c.triangles : 0);
        EXPECT_EQ(model.fileNormalIndices.size(), c.fileNormals > 0 ? c.triangles : 0);
        const auto allBelow = [](const std::vector<IndexTriple>& list, std::size_t length) {
            for (const IndexTriple& t : list)
                for (int k = 0; k < 3; ++k)
                    if (t[k] < 0 || std::size_t(t[k]) >= length)
                        return false;
            return true;
        };
        EXPECT_TRUE(allBelow(model.faces, model.vertices.size()));
        EXPECT_TRUE(allBelow(model.texCoordIndices, model.texCoords.size()));
        EXPECT_TRUE(allBelow(model.fileNormalIndices, model.fileNormals.size()));
        EXPECT_EQ(model.vertexFaces.entryCount(), 3 * c.triangles);
    }
}
