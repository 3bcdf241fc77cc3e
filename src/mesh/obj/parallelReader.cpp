// SPDX-License-Identifier: MIT
// The file is cut into parts of a fixed size. A first pass counts, for each part, the lines that
// start in it and the vertices, texture coordinates and normals they define, and hashes its
// bytes; from those counts every part knows the list lengths and the line number at its first
// line, so a second pass reads all parts side by side exactly as one reading from the start would
// see them, writing the three lists in place and keeping its triangles apart. What a part could
// not know (number slots last set before it) is put in afterwards in file order. The triangles
// are then joined in order, and the face normals and per-vertex triangle lists are built side by
// side. No thread outlives the call.
#include "mesh/obj/parallelReader.h"

#include "mesh/faceNormals.h"
#include "mesh/listMemory.h"
#include "mesh/obj/contentHash.h"
#include "mesh/obj/lineStarts.h"
#include "mesh/obj/lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

// Reads up to `count` bytes at `offset`; fewer only at the end of the file or on an error.
std::size_t readAt(int descriptor, char* to, std::size_t count, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor, to + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

// One byte range of the file read through a line reader.
class RangeSource : public ByteSource {
public:
    RangeSource(int descriptor, std::uint64_t begin, std::uint64_t end)
        : descriptor_(descriptor), at_(begin), end_(end)
    {
    }

    std::size_t read(char* to, std::size_t count) override
    {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, end_ - at_));
        const std::size_t got = readAt(descriptor_, to, wanted, at_);
        at_ += got;
        failed_ = failed_ || got < wanted;
        return got;
    }

    bool failed() const { return failed_; }

private:
    int descriptor_;
    std::uint64_t at_;
    std::uint64_t end_;
    bool failed_ = false;
};

// What the first pass finds in one part [begin, end) of the file.
struct PartCount {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    LineStarts starts;         // the lines that start in the part
    std::uint64_t hashSum = 0; // hashWords over the part's bytes
    bool failed = false;       // the part could not be read whole
};

// A slot that a part's line took from before the part: put in once the slots are known.
struct SlotFix {
    int list;       // 0 vertices, 1 texture coordinates, 2 normals
    int index;      // in that list
    unsigned slots; // bit k: slot k
    long line;      // for the report of a vertex that turns out not finite
};

// What the second pass builds from one part: the three lists in place in the model, its
// triangles here until they are joined.
struct PartSink {
    Model* model = nullptr;
    int first[3] = {0, 0, 0};   // list lengths before the part's first line
    int count[3] = {0, 0, 0};   // elements the part has added
    int planned[3] = {0, 0, 0}; // what the first pass counted
    bool overrun = false;       // more lines of a kind than counted: the file changed
    MappedList<IndexTriple> faces;
    MappedList<IndexTriple> texCoordIndices;
    MappedList<IndexTriple> fileNormalIndices;
    MappedList<int> fileNormalTriangles; // counted from the part's first triangle, as the model's
    int firstTriangle = 0;               // the model's number of the part's first triangle
    std::size_t normalTriples = 0;       // fileNormalIndices.size(), kept when it is joined
    std::vector<SlotFix> fixes;
    NumberSlots slotsAtEnd{{0, 0, 0}, 7}; // a part with no line sets no slot
    long firstLine = 0;                   // the number of the part's first line
    ObjReport report;                     // the part's messages and the lines it read

    int listLength(int list) const { return first[list] + count[list]; }

    // The place of the next element of a list, or -1 when the part has no room left.
    int take(int list, long line, unsigned fromBefore)
    {
        if (count[list] == planned[list]) {
            overrun = true;
            return -1;
        }
        const int index = first[list] + count[list]++;
        if (fromBefore != 0)
            fixes.push_back(SlotFix{list, index, fromBefore, line});
        return index;
    }
    void addVertex(Vec3 v, long line, unsigned fromBefore)
    {
        const int at = take(0, line, fromBefore);
        if (at >= 0)
            model->vertices[std::size_t(at)] = v;
    }
    void addTexCoord(TexCoord t, long line, unsigned fromBefore)
    {
        const int at = take(1, line, fromBefore);
        if (at >= 0)
            model->texCoords[std::size_t(at)] = t;
    }
    void addFileNormal(Vec3 n, long line, unsigned fromBefore)
    {
        const int at = take(2, line, fromBefore);
        if (at >= 0)
            model->fileNormals[std::size_t(at)] = n;
    }
    void addTriangle(const Corner& a, const Corner& b, const Corner& c)
    {
        faces.push_back(partTriple(a, b, c, 0));
        if (hasPart(a, b, c, 1))
            texCoordIndices.push_back(partTriple(a, b, c, 1));
        const bool hasNormals = hasPart(a, b, c, 2);
        keepNormalOwner(fileNormalTriangles, fileNormalIndices.size(), faces.size() - 1,
                        hasNormals);
        if (hasNormals)
            fileNormalIndices.push_back(partTriple(a, b, c, 2));
    }
};

// Runs work(worker) on `threads` threads, this one among them, and returns when all are done.
// Work is handed out through counters inside `work`, so a thread that cannot be started only
// leaves more for the others.
template <class Work> void runOnThreads(int threads, const Work& work)
{
    std::vector<std::thread> started;
    for (int worker = 1; worker < threads; ++worker) {
        try {
            started.emplace_back(work, worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0);
    for (std::thread& thread : started)
        thread.join();
}

// Hands out 0, 1, 2, ... to the threads that ask, then -1.
class WorkCounter {
public:
    explicit WorkCounter(int count) : count_(count) {}
    int next()
    {
        const int item = next_.fetch_add(1, std::memory_order_relaxed);
        return item < count_ ? item : -1;
    }

private:
    std::atomic<int> next_{0};
    int count_;
};

constexpr std::size_t windowBytes = std::size_t(1) << 18; // a multiple of 8, for the hash

// The first pass over one part: line starts, what the lines define, and the hash. The window
// holds windowLength bytes (a multiple of 8, for the hash) and the slack.
void countPart(int descriptor, std::uint64_t size, PartCount& part, std::vector<char>& window,
               std::size_t windowLength)
{
    bool atLineStart = part.begin == 0;
    if (!atLineStart) {
        char before = 0;
        part.failed = readAt(descriptor, &before, 1, part.begin - 1) != 1;
        atLineStart = before == '\n';
    }
    for (std::uint64_t at = part.begin; at < part.end && !part.failed; at += windowLength) {
        const std::size_t length =
            std::size_t(std::min<std::uint64_t>(windowLength, part.end - at));
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(length + 1, size - at));
        const std::size_t got = readAt(descriptor, window.data(), wanted, at);
        if (got < wanted) {
            part.failed = true;
            return;
        }
        window[length] = got > length ? window[length] : '\0';
        part.hashSum += hashWords(window.data(), length, at / 8);
        countLineStarts(window.data(), length, atLineStart, at, part.starts);
        atLineStart = window[length - 1] == '\n';
    }
}

// The second pass over the lines that start in one part, from its first line to the next
// part's first line.
void readPart(int descriptor, std::uint64_t begin, std::uint64_t end, long firstLine,
              PartSink& sink)
{
    RangeSource source(descriptor, begin, end);
    LineReader reader(source);
    NumberSlots slots;
    if (firstLine > 1)
        slots.unknown = 7;
    readLines(sink, reader, firstLine, slots, sink.report);
    sink.slotsAtEnd = slots;
    sink.report.lineCount = reader.lineCount();
    sink.overrun = sink.overrun || source.failed();
}

float& slot(Vec3& v, int k)
{
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// Puts in the slot values that parts took from the lines before them, in file order, and judges
// the vertices that got them.
void fixSlots(Model& model, std::vector<PartSink>& sinks, ObjReport& report)
{
    NumberSlots carried; // as the last "v", "vt" or "vn" line before the part left them
    for (PartSink& sink : sinks) {
        for (const SlotFix& fix : sink.fixes) {
            for (int k = 0; k < 3; ++k) {
                if ((fix.slots & (1u << k)) == 0)
                    continue;
                const float value = carried.value[k];
                if (fix.list == 0)
                    slot(model.vertices[std::size_t(fix.index)], k) = value;
                else if (fix.list == 2)
                    slot(model.fileNormals[std::size_t(fix.index)], k) = value;
                else if (k == 0)
                    model.texCoords[std::size_t(fix.index)].u = value * texelsToUnits;
                else
                    model.texCoords[std::size_t(fix.index)].v = value * texelsToUnits;
            }
            if (fix.list == 0) {
                const Vec3 v = model.vertices[std::size_t(fix.index)];
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    report.nonFiniteVertices.add(fix.line, 1);
            }
        }
        for (int k = 0; k < 3; ++k)
            if ((sink.slotsAtEnd.unknown & (1u << k)) == 0)
                carried.value[k] = sink.slotsAtEnd.value[k];
    }
}

// Runs independent steps side by side, each on one thread.
template <class... Steps> void runSteps(int threads, const Steps&... steps)
{
    const std::function<void()> list[] = {steps...};
    WorkCounter counter{int(sizeof...(steps))};
    runOnThreads(std::min(threads, int(sizeof...(steps))), [&](int) {
        for (int s; (s = counter.next()) >= 0;)
            list[s]();
    });
}

// Appends one list of every part to the model's list in part order, freeing each part's list
// once it is copied, so that the memory in use stays about the same.
void appendAndFree(std::vector<IndexTriple>& to, std::vector<PartSink>& sinks,
                   MappedList<IndexTriple> PartSink::*list, std::size_t total)
{
    reserveLarge(to, total);
    for (PartSink& sink : sinks) {
        MappedList<IndexTriple>& from = sink.*list;
        to.insert(to.end(), from.begin(), from.end());
        MappedList<IndexTriple>().swap(from);
    }
}

// The triangles of the parts' normal triples, counted from the model's first triangle; none when
// every triangle has its triple. A part whose every triangle has one kept none of its own.
void appendTrianglesAndFree(std::vector<int>& to, std::vector<PartSink>& sinks, std::size_t triples,
                            std::size_t triangles)
{
    if (triples == triangles)
        return;
    reserveLarge(to, triples);
    for (PartSink& sink : sinks) {
        if (sink.fileNormalTriangles.empty())
            for (std::size_t t = 0; t < sink.normalTriples; ++t)
                to.push_back(sink.firstTriangle + int(t));
        else
            for (int f : sink.fileNormalTriangles)
                to.push_back(sink.firstTriangle + f);
        MappedList<int>().swap(sink.fileNormalTriangles);
    }
}

// The face normals in many small shares, so that a thread the system holds back leaves its work
// to the others, beside the per-vertex triangle lists on one thread: both need only the
// triangles.
void buildNormalsAndLists(Model& model, int threads)
{
    const std::size_t faceCount = model.faces.size();
    const int normalShareCount = 16 * threads;
    WorkCounter normalShares(normalShareCount);
    WorkCounter lists(1);
    runOnThreads(threads, [&](int) {
        if (lists.next() == 0)
            model.vertexFaces.build(model.faces, model.vertices.size(), 1);
        for (int share; (share = normalShares.next()) >= 0;) {
            const std::size_t from = faceCount * std::size_t(share) / std::size_t(normalShareCount);
            const std::size_t to =
                faceCount * std::size_t(share + 1) / std::size_t(normalShareCount);
            triangleNormals(model.vertices.data(), model.faces.data() + from, to - from,
                            model.faceNormals.data() + from);
        }
    });
}

// How far the two passes over the file have come, told to the progress callback by the calling
// thread; each pass counts for half of the file.
class PassProgress {
public:
    PassProgress(const ObjReadOptions& options, std::uint64_t size) : options_(options)
    {
        progress_.totalBytes = size;
    }

    // A thread has finished a part of `bytes` bytes.
    void partDone(int worker, std::uint64_t bytes)
    {
        if (!options_.progress)
            return;
        const std::uint64_t done = done_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        if (worker != 0) // the calling thread tells
            return;
        progress_.bytesRead = std::min(done / 2, progress_.totalBytes);
        options_.progress(progress_);
    }

private:
    const ObjReadOptions& options_;
    ObjProgress progress_;
    std::atomic<std::uint64_t> done_{0};
};

// The file cut into parts of a multiple of 8 bytes, so that each hashes whole words; about four
// per thread, so that a thread that finishes early takes another. Empty when there would be too
// many to count in an int.
std::vector<PartCount> cutIntoParts(std::uint64_t size, int threads, std::size_t chunkBytes)
{
    constexpr int partsPerThread = 4;
    constexpr std::size_t smallestPart = std::size_t(1) << 16;
    if (chunkBytes == 0)
        chunkBytes = std::max<std::size_t>(
            smallestPart, std::size_t(size / std::uint64_t(threads * partsPerThread)));
    chunkBytes = (std::max<std::size_t>(chunkBytes, 8) + 7) / 8 * 8;
    const std::size_t partCount = std::size_t((size + chunkBytes - 1) / chunkBytes);
    if (partCount > std::size_t(1) << 30)
        return {};
    std::vector<PartCount> parts(partCount);
    for (std::size_t p = 0; p < partCount; ++p) {
        parts[p].begin = std::uint64_t(p) * chunkBytes;
        parts[p].end = std::min<std::uint64_t>(size, parts[p].begin + chunkBytes);
    }
    return parts;
}

// The first pass, on all threads: every part's line starts and hash. False when a part could
// not be read.
bool countParts(int descriptor, std::uint64_t size, int threads, std::vector<PartCount>& parts,
                PassProgress& progress)
{
    if (parts.empty())
        return true;
    WorkCounter counting{int(parts.size())};
    const std::size_t windowLength =
        std::size_t(std::min<std::uint64_t>(windowBytes, parts[0].end - parts[0].begin));
    runOnThreads(threads, [&](int worker) {
        std::vector<char> window(windowLength + lineStartSlack);
        for (int p; (p = counting.next()) >= 0;) {
            PartCount& part = parts[std::size_t(p)];
            countPart(descriptor, size, part, window, windowLength);
            progress.partDone(worker, part.end - part.begin);
        }
    });
    return std::none_of(parts.begin(), parts.end(), [](const PartCount& p) { return p.failed; });
}

// List lengths and line numbers at each part's first line, from the counts of the parts before
// it, with room for each part's triangles. False when a list would be too long for an int.
bool placeParts(Model& model, const std::vector<PartCount>& parts, long long (&totals)[3],
                std::vector<PartSink>& sinks)
{
    sinks.resize(parts.size());
    long lines = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        PartSink& sink = sinks[p];
        sink.model = &model;
        for (int k = 0; k < 3; ++k) {
            sink.first[k] = int(std::min<long long>(totals[k], std::numeric_limits<int>::max()));
            sink.planned[k] = parts[p].starts.lists[k];
            totals[k] += parts[p].starts.lists[k];
        }
        sink.firstLine = lines + 1;
        lines += parts[p].starts.lines;
        // Room for two triangles per face line, as quads make, so that the lists of a part seldom
        // grow; what is never written of it is never mapped into memory.
        const std::size_t room = 2 * std::size_t(parts[p].starts.faceLines);
        sink.faces.reserve(room);
        sink.texCoordIndices.reserve(room);
        sink.fileNormalIndices.reserve(room);
    }
    return std::all_of(std::begin(totals), std::end(totals),
                       [](long long total) { return total <= std::numeric_limits<int>::max(); });
}

// The lists that parts write in place, at their full length. The first writes of fresh memory
// cost page faults: the four lists take them side by side.
void sizeLists(Model& model, int threads, const long long (&totals)[3])
{
    const auto size = [](auto& list, long long length) {
        reserveLarge(list, std::size_t(length));
        list.resize(std::size_t(length));
    };
    runSteps(
        threads, [&] { size(model.vertices, totals[0]); },
        [&] { size(model.texCoords, totals[1]); }, [&] { size(model.fileNormals, totals[2]); });
}

// The second pass, on all threads: each part's lines, from its first line to the next part's.
void readParts(int descriptor, std::uint64_t size, int threads, const std::vector<PartCount>& parts,
               std::vector<PartSink>& sinks, PassProgress& progress)
{
    WorkCounter reading{int(parts.size())};
    runOnThreads(threads, [&](int worker) {
        for (int p; (p = reading.next()) >= 0;) {
            const PartCount& part = parts[std::size_t(p)];
            if (part.starts.firstLine != noLine) {
                std::uint64_t end = size;
                for (std::size_t q = std::size_t(p) + 1; q < parts.size(); ++q)
                    if (parts[q].starts.firstLine != noLine) {
                        end = parts[q].starts.firstLine;
                        break;
                    }
                PartSink& sink = sinks[std::size_t(p)];
                readPart(descriptor, part.starts.firstLine, end, sink.firstLine, sink);
            }
            progress.partDone(worker, part.end - part.begin);
        }
    });
}

// Whether every part read what the first pass counted: not so when the file changed between the
// passes.
bool partsReadAsCounted(const std::vector<PartCount>& parts, const std::vector<PartSink>& sinks)
{
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const PartSink& sink = sinks[p];
        const LineStarts& starts = parts[p].starts;
        if (sink.overrun || (starts.firstLine != noLine && sink.report.lineCount != starts.lines))
            return false;
        for (int k = 0; k < 3; ++k)
            if (sink.count[k] != sink.planned[k])
                return false;
    }
    return true;
}

// The parts' messages, lines and fingerprint joined into the report.
void joinReports(const std::vector<PartCount>& parts, const std::vector<PartSink>& sinks,
                 std::uint64_t size, ObjReport& report)
{
    std::uint64_t hashSum = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const ObjReport& part = sinks[p].report;
        report.lineCount += parts[p].starts.lines;
        hashSum += parts[p].hashSum;
        report.skippedTriangles += part.skippedTriangles;
        report.cutLines.add(part.cutLines);
        report.nonFiniteVertices.add(part.nonFiniteVertices);
        for (int f = 0; f < faceProblemCount; ++f)
            report.faces[f].add(part.faces[f]);
    }
    report.contentHash = finishHash(hashSum, size);
}

// The parts' triangles, texture and normal triples and the triangles of the latter joined in file
// order, side by side; then the face normals and per-vertex triangle lists built from them.
void joinTriangles(Model& model, int threads, std::vector<PartSink>& sinks)
{
    std::size_t triangles[3] = {0, 0, 0};
    for (PartSink& sink : sinks) {
        sink.firstTriangle = int(triangles[0]);
        triangles[0] += sink.faces.size();
        triangles[1] += sink.texCoordIndices.size();
        triangles[2] += sink.fileNormalIndices.size();
        sink.normalTriples = sink.fileNormalIndices.size();
    }
    runSteps(
        threads, [&] { appendAndFree(model.faces, sinks, &PartSink::faces, triangles[0]); },
        [&] {
            reserveLarge(model.faceNormals, triangles[0]);
            model.faceNormals.resize(triangles[0]);
        },
        [&] {
            appendAndFree(model.texCoordIndices, sinks, &PartSink::texCoordIndices, triangles[1]);
        },
        [&] {
            appendAndFree(model.fileNormalIndices, sinks, &PartSink::fileNormalIndices,
                          triangles[2]);
        },
        [&] {
            appendTrianglesAndFree(model.fileNormalTriangles, sinks, triangles[2], triangles[0]);
        });
    buildNormalsAndLists(model, threads);
}

} // namespace

int objReadThreads(const ObjReadOptions& options)
{
    if (options.threads > 0)
        return options.threads;
    cpu_set_t usable;
    if (::sched_getaffinity(0, sizeof usable, &usable) == 0)
        return std::max(1, CPU_COUNT(&usable));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool readObjInParallel(Model& model, int descriptor, std::uint64_t size, int threads,
                       const ObjReadOptions& options, ObjReport& report)
{
    std::vector<PartCount> parts = cutIntoParts(size, threads, options.chunkBytes);
    if (parts.empty() && size > 0)
        return false;
    threads = int(std::min(std::size_t(threads), std::max<std::size_t>(parts.size(), 1)));
    PassProgress progress(options, size);
    if (!countParts(descriptor, size, threads, parts, progress))
        return false;
    long long totals[3] = {0, 0, 0};
    std::vector<PartSink> sinks;
    if (!placeParts(model, parts, totals, sinks))
        return false;
    sizeLists(model, threads, totals);
    readParts(descriptor, size, threads, parts, sinks, progress);
    if (!partsReadAsCounted(parts, sinks)) {
        model.clearMesh();
        return false;
    }
    joinReports(parts, sinks, size, report);
    fixSlots(model, sinks, report);
    joinTriangles(model, threads, sinks);
    return true;
}
