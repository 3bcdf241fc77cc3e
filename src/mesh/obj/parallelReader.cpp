// SPDX-License-Identifier: MIT
// The file is cut into parts of a fixed size, and every part reads the lines that start in it,
// side by side, into lists of its own, before the list lengths and the line number at its first
// line are known: the vertices, coordinates and normals it defines do not depend on them, and
// neither do its triangles while every corner names a vertex defined before the part or in it
// before the line. Once every part is read, the lengths and line numbers follow from the parts'
// counts in file order; a part that met a line needing them (a relative index, a triangle left
// out, a '.' in a face) or named a vertex its lines may not have reached is read again, knowing
// them. What a part could not know (number slots last set before it) is put in afterwards in file
// order. The lists are then joined in order, and the face normals and per-vertex triangle lists
// are built side by side. No thread outlives the call.
#include "mesh/obj/parallelReader.h"

#include "mesh/faceNormals.h"
#include "mesh/listMemory.h"
#include "mesh/obj/contentHash.h"
#include "mesh/obj/lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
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

// One byte range of the file read through a line reader, hashed on the way when asked.
class RangeSource : public ByteSource {
public:
    RangeSource(int descriptor, std::uint64_t begin, std::uint64_t end, RangeHash* hash)
        : descriptor_(descriptor), at_(begin), end_(end), hash_(hash)
    {
    }

    std::size_t read(char* to, std::size_t count) override
    {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(count, end_ - at_));
        const std::size_t got = readAt(descriptor_, to, wanted, at_);
        at_ += got;
        failed_ = failed_ || got < wanted;
        if (hash_ != nullptr)
            hash_->add(to, got);
        return got;
    }

    bool failed() const { return failed_; }

private:
    int descriptor_;
    std::uint64_t at_;
    std::uint64_t end_;
    RangeHash* hash_;
    bool failed_ = false;
};

// A slot that a part's line took from before the part: put in once the slots are known.
struct SlotFix {
    int list;       // 0 vertices, 1 texture coordinates, 2 normals
    int index;      // in the part's list
    unsigned slots; // bit k: slot k
    long line;      // counted from the part's first line, for the report of a vertex that turns
                    // out not finite
};

// One part of the file and what its lines define. Line numbers in its report and fixes count
// from its first line as 1.
struct Part {
    std::uint64_t begin = 0; // the part's bytes [begin, end)
    std::uint64_t end = 0;
    std::uint64_t linesBegin = 0; // the bytes of the lines that start in them; equal when none
    std::uint64_t linesEnd = 0;
    bool failed = false;       // the part could not be read whole
    std::uint64_t hashSum = 0; // the word sum of its lines' bytes

    bool lengthsKnown = false; // first[] holds the list lengths at the part's first line
    int first[3] = {0, 0, 0};
    int count[3] = {0, 0, 0}; // vertices, texture coordinates and normals the part defines
    // A face line was read that needs the lengths: read again once they are known.
    bool unsure = false;
    // The most by which a corner's vertex index passed the vertices the part had defined before
    // the corner's line; every triangle is as one reading would keep it while this stays below
    // first[0].
    int excess = std::numeric_limits<int>::min();

    MappedList<Vec3> vertices;
    MappedList<TexCoord> texCoords;
    MappedList<Vec3> fileNormals;
    MappedList<IndexTriple> faces;
    MappedList<IndexTriple> texCoordIndices;
    MappedList<IndexTriple> fileNormalIndices;
    MappedList<int> fileNormalTriangles; // counted from the part's first triangle, as the model's
    std::vector<SlotFix> fixes;
    NumberSlots slotsAtEnd{{0, 0, 0}, 7}; // a part with no line sets no slot
    ObjReport report;                     // the part's messages and the lines it read

    long firstLine = 0;            // the file's number of the part's first line, once placed
    int firstTriangle = 0;         // the model's number of the part's first triangle
    std::size_t normalTriples = 0; // fileNormalIndices.size(), kept when it is joined

    // Without the lengths no vertex index is out of range: whether one was is told by excess.
    int listLength(int list) const
    {
        return lengthsKnown ? first[list] + count[list] : std::numeric_limits<int>::max();
    }
    void take(int list, long line, unsigned fromBefore)
    {
        if (fromBefore != 0)
            fixes.push_back(SlotFix{list, count[list], fromBefore, line});
        ++count[list];
    }
    void addVertex(Vec3 v, long line, unsigned fromBefore)
    {
        take(0, line, fromBefore);
        vertices.push_back(v);
    }
    void addTexCoord(TexCoord t, long line, unsigned fromBefore)
    {
        take(1, line, fromBefore);
        texCoords.push_back(t);
    }
    void addFileNormal(Vec3 n, long line, unsigned fromBefore)
    {
        take(2, line, fromBefore);
        fileNormals.push_back(n);
    }
    void addTriangle(const Corner& a, const Corner& b, const Corner& c)
    {
        // An index counted back from a length the part did not know.
        unsure = unsure || a.fromEnd || b.fromEnd || c.fromEnd;
        const int highest = std::max({a.index[0], b.index[0], c.index[0]});
        excess = std::max(excess, highest - count[0]);
        faces.push_back(partTriple(a, b, c, 0));
        if (hasPart(a, b, c, 1))
            texCoordIndices.push_back(partTriple(a, b, c, 1));
        const bool hasNormals = hasPart(a, b, c, 2);
        keepNormalOwner(fileNormalTriangles, fileNormalIndices.size(), faces.size() - 1,
                        hasNormals);
        if (hasNormals)
            fileNormalIndices.push_back(partTriple(a, b, c, 2));
    }
    void faceLineProblems(std::string_view line, const int (&lengths)[3], long lineNumber,
                          LineProblem (&problems)[faceProblemCount])
    {
        if (lengthsKnown)
            describeFaceLine(line, lengths, lineNumber, problems);
        else
            unsure = true;
    }

    // Room in each list for the part's lines.
    void reserveLists()
    {
        const std::size_t entries = roomForText(linesEnd - linesBegin);
        reserveRoom([&](auto& list) { list.reserve(entries); }, vertices, texCoords, fileNormals,
                    faces, texCoordIndices, fileNormalIndices);
    }
    // Back to nothing read, for a second reading with the lengths known.
    void forgetLines()
    {
        MappedList<Vec3>().swap(vertices);
        MappedList<TexCoord>().swap(texCoords);
        MappedList<Vec3>().swap(fileNormals);
        MappedList<IndexTriple>().swap(faces);
        MappedList<IndexTriple>().swap(texCoordIndices);
        MappedList<IndexTriple>().swap(fileNormalIndices);
        MappedList<int>().swap(fileNormalTriangles);
        std::vector<SlotFix>().swap(fixes);
        std::fill(std::begin(count), std::end(count), 0);
        report = ObjReport();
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

// The first line start at or after `from` (0 < from <= size): one past the first line feed at or
// after byte from - 1, or `size` when no line feed follows. False when the file cannot be read.
bool nextLineStart(int descriptor, std::uint64_t from, std::uint64_t size, std::uint64_t& start)
{
    char bytes[4096];
    for (std::uint64_t at = from - 1; at < size;) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(sizeof bytes, size - at));
        const std::size_t got = readAt(descriptor, bytes, wanted, at);
        if (got < wanted)
            return false;
        const void* feed = std::memchr(bytes, '\n', got);
        if (feed != nullptr) {
            start = at + std::uint64_t(static_cast<const char*>(feed) - bytes) + 1;
            return true;
        }
        at += got;
    }
    start = size;
    return true;
}

// The part's lines: from its first line start to the first one at or after its end.
bool findLines(int descriptor, std::uint64_t size, Part& part)
{
    if (part.begin > 0 && !nextLineStart(descriptor, part.begin, size, part.linesBegin))
        return false;
    if (part.linesBegin >= part.end) { // no line starts in the part
        part.linesEnd = part.linesBegin;
        return true;
    }
    if (part.end == size) {
        part.linesEnd = size;
        return true;
    }
    return nextLineStart(descriptor, part.end, size, part.linesEnd);
}

// Reads the part's lines into its lists, hashing their bytes when `hash` is given.
void readPart(int descriptor, Part& part, RangeHash* hash)
{
    RangeSource source(descriptor, part.linesBegin, part.linesEnd, hash);
    LineReader reader(source);
    NumberSlots slots;
    if (part.linesBegin > 0)
        slots.unknown = 7;
    readLines(part, reader, 1, slots, part.report);
    part.slotsAtEnd = slots;
    part.report.lineCount = reader.lineCount();
    part.failed = part.failed || source.failed();
}

// Finds, hashes and reads a part's lines without the lengths before it.
void readPartFirst(int descriptor, std::uint64_t size, Part& part)
{
    if (!findLines(descriptor, size, part)) {
        part.failed = true;
        return;
    }
    if (part.linesBegin == part.linesEnd)
        return;
    part.reserveLists();
    RangeHash hash(part.linesBegin);
    readPart(descriptor, part, &hash);
    // The word that runs past the part's lines is completed from the next part's bytes.
    char rest[8];
    const std::size_t wanted =
        std::size_t(std::min<std::uint64_t>(hash.missing(), size - part.linesEnd));
    const std::size_t got = readAt(descriptor, rest, wanted, part.linesEnd);
    part.failed = part.failed || got < wanted;
    part.hashSum = hash.wordSum(rest, got);
}

// How far the reading has come, told to the progress callback by the calling thread.
class PartProgress {
public:
    PartProgress(const ObjReadOptions& options, std::uint64_t size) : options_(options)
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
        progress_.bytesRead = std::min(done, progress_.totalBytes);
        options_.progress(progress_);
    }

private:
    const ObjReadOptions& options_;
    ObjProgress progress_;
    std::atomic<std::uint64_t> done_{0};
};

// The file cut into parts, one per thread. More parts would let a thread that finishes early take
// another, but every part's lists are unmapped as they are joined, and each unmapping while the
// other threads run flushes their page tables: with four parts a thread the load on fifteen
// threads takes a third longer. Empty when there would be too many parts to count in an int.
std::vector<Part> cutIntoParts(std::uint64_t size, int threads, std::size_t chunkBytes)
{
    constexpr int partsPerThread = 1;
    constexpr std::size_t smallestPart = std::size_t(1) << 16;
    if (chunkBytes == 0)
        chunkBytes = std::max<std::size_t>(
            smallestPart, std::size_t(size / std::uint64_t(threads * partsPerThread)));
    chunkBytes = (std::max<std::size_t>(chunkBytes, 8) + 7) / 8 * 8;
    const std::size_t partCount = std::size_t((size + chunkBytes - 1) / chunkBytes);
    if (partCount > std::size_t(1) << 30)
        return {};
    std::vector<Part> parts(partCount);
    for (std::size_t p = 0; p < partCount; ++p) {
        parts[p].begin = std::uint64_t(p) * chunkBytes;
        parts[p].end = std::min<std::uint64_t>(size, parts[p].begin + chunkBytes);
    }
    return parts;
}

// Every part's lines, on all threads. False when a part could not be read.
bool readParts(int descriptor, std::uint64_t size, int threads, std::vector<Part>& parts,
               PartProgress& progress)
{
    WorkCounter reading{int(parts.size())};
    runOnThreads(threads, [&](int worker) {
        for (int p; (p = reading.next()) >= 0;) {
            Part& part = parts[std::size_t(p)];
            readPartFirst(descriptor, size, part);
            progress.partDone(worker, part.end - part.begin);
        }
    });
    return std::none_of(parts.begin(), parts.end(), [](const Part& p) { return p.failed; });
}

// List lengths and line numbers at each part's first line, from the counts of the parts before
// it; a part whose corners may name vertices not yet defined is unsure. False when a list would
// be too long for an int.
bool placeParts(std::vector<Part>& parts, long long (&totals)[3])
{
    long lines = 0;
    for (Part& part : parts) {
        for (int k = 0; k < 3; ++k) {
            part.first[k] = int(std::min<long long>(totals[k], std::numeric_limits<int>::max()));
            totals[k] += part.count[k];
        }
        part.firstLine = lines + 1;
        lines += part.report.lineCount;
        part.unsure = part.unsure || part.excess >= part.first[0];
    }
    return std::all_of(std::begin(totals), std::end(totals),
                       [](long long total) { return total <= std::numeric_limits<int>::max(); });
}

// The unsure parts read again with the lengths known, on all threads. False when one reads
// otherwise than the first time: the file changed in between.
bool rereadUnsureParts(int descriptor, int threads, std::vector<Part>& parts)
{
    std::vector<Part*> unsure;
    for (Part& part : parts)
        if (part.unsure)
            unsure.push_back(&part);
    if (unsure.empty())
        return true;
    std::atomic<bool> changed{false};
    WorkCounter reading{int(unsure.size())};
    runOnThreads(std::min(threads, int(unsure.size())), [&](int) {
        for (int u; (u = reading.next()) >= 0;) {
            Part& part = *unsure[std::size_t(u)];
            const int counted[3] = {part.count[0], part.count[1], part.count[2]};
            const long lines = part.report.lineCount;
            part.forgetLines();
            part.lengthsKnown = true;
            part.reserveLists();
            readPart(descriptor, part, nullptr);
            if (part.failed || lines != part.report.lineCount ||
                !std::equal(std::begin(counted), std::end(counted), std::begin(part.count)))
                changed = true;
        }
    });
    return !changed;
}

void shiftLines(LineProblem& problem, long by)
{
    if (problem.lineCount > 0)
        problem.firstLine += by;
}

// The parts' messages, lines and fingerprint joined into the report, their line numbers counted
// from the file's first line.
void joinReports(std::vector<Part>& parts, std::uint64_t size, ObjReport& report)
{
    std::uint64_t hashSum = 0;
    for (Part& part : parts) {
        ObjReport& own = part.report;
        const long shift = part.firstLine - 1;
        report.lineCount += own.lineCount;
        hashSum += part.hashSum;
        report.skippedTriangles += own.skippedTriangles;
        shiftLines(own.cutLines, shift);
        report.cutLines.add(own.cutLines);
        shiftLines(own.nonFiniteVertices, shift);
        report.nonFiniteVertices.add(own.nonFiniteVertices);
        for (int f = 0; f < faceProblemCount; ++f) {
            shiftLines(own.faces[f], shift);
            report.faces[f].add(own.faces[f]);
        }
    }
    report.contentHash = finishHash(hashSum, size);
}

float& slot(Vec3& v, int k)
{
    return k == 0 ? v.x : k == 1 ? v.y : v.z;
}

// Puts in the slot values that parts took from the lines before them, in file order, and judges
// the vertices that got them.
void fixSlots(Model& model, const std::vector<Part>& parts, ObjReport& report)
{
    NumberSlots carried; // as the last "v", "vt" or "vn" line before the part left them
    for (const Part& part : parts) {
        for (const SlotFix& fix : part.fixes) {
            const std::size_t index = std::size_t(part.first[fix.list] + fix.index);
            for (int k = 0; k < 3; ++k) {
                if ((fix.slots & (1u << k)) == 0)
                    continue;
                const float value = carried.value[k];
                if (fix.list == 0)
                    slot(model.vertices[index], k) = value;
                else if (fix.list == 2)
                    slot(model.fileNormals[index], k) = value;
                else if (k == 0)
                    model.texCoords[index].u = value * texelsToUnits;
                else
                    model.texCoords[index].v = value * texelsToUnits;
            }
            if (fix.list == 0) {
                const Vec3 v = model.vertices[index];
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    report.nonFiniteVertices.add(part.firstLine - 1 + fix.line, 1);
            }
        }
        for (int k = 0; k < 3; ++k)
            if ((part.slotsAtEnd.unknown & (1u << k)) == 0)
                carried.value[k] = part.slotsAtEnd.value[k];
    }
}

// Appends one list of every part to the model's list in part order, giving each part's list back
// once it is copied, so that the memory in use stays about the same.
template <class T>
void appendAndFree(std::vector<T>& to, std::vector<Part>& parts, MappedList<T> Part::*list)
{
    std::size_t total = 0;
    for (const Part& part : parts)
        total += (part.*list).size();
    reserveLarge(to, total);
    for (Part& part : parts) {
        MappedList<T>& from = part.*list;
        to.insert(to.end(), from.begin(), from.end());
        MappedList<T>().swap(from);
    }
}

// The triangles of the parts' normal triples, counted from the model's first triangle; none when
// every triangle has its triple. A part whose every triangle has one kept none of its own.
void appendTrianglesAndFree(std::vector<int>& to, std::vector<Part>& parts, std::size_t triples,
                            std::size_t triangles)
{
    if (triples == triangles)
        return;
    reserveLarge(to, triples);
    for (Part& part : parts) {
        if (part.fileNormalTriangles.empty())
            for (std::size_t t = 0; t < part.normalTriples; ++t)
                to.push_back(part.firstTriangle + int(t));
        else
            for (int f : part.fileNormalTriangles)
                to.push_back(part.firstTriangle + f);
        MappedList<int>().swap(part.fileNormalTriangles);
    }
}

// Every list of the parts joined in file order, side by side.
void joinLists(Model& model, int threads, std::vector<Part>& parts)
{
    std::size_t triangles = 0;
    std::size_t triples = 0;
    for (Part& part : parts) {
        part.firstTriangle = int(triangles);
        triangles += part.faces.size();
        part.normalTriples = part.fileNormalIndices.size();
        triples += part.normalTriples;
    }
    runSteps(
        threads, [&] { appendAndFree(model.faces, parts, &Part::faces); },
        [&] { appendAndFree(model.vertices, parts, &Part::vertices); },
        [&] { appendAndFree(model.texCoords, parts, &Part::texCoords); },
        [&] { appendAndFree(model.fileNormals, parts, &Part::fileNormals); },
        [&] {
            reserveLarge(model.faceNormals, triangles);
            model.faceNormals.resize(triangles);
        },
        [&] { appendAndFree(model.texCoordIndices, parts, &Part::texCoordIndices); },
        [&] { appendAndFree(model.fileNormalIndices, parts, &Part::fileNormalIndices); },
        [&] { appendTrianglesAndFree(model.fileNormalTriangles, parts, triples, triangles); });
}

// The face normals in many small shares, so that a thread the system holds back leaves its work
// to the others, beside the per-vertex triangle lists on one thread: both need only the
// triangles and the vertices.
void buildNormalsAndLists(Model& model, int threads)
{
    const std::size_t faceCount = model.faces.size();
    const int normalShareCount = 16 * threads;
    WorkCounter normalShares(normalShareCount);
    WorkCounter lists(1);
    runOnThreads(threads, [&](int) {
        if (lists.next() == 0)
            model.vertexFaces.build(model.faces, model.vertices.size());
        for (int share; (share = normalShares.next()) >= 0;) {
            const std::size_t from = faceCount * std::size_t(share) / std::size_t(normalShareCount);
            const std::size_t to =
                faceCount * std::size_t(share + 1) / std::size_t(normalShareCount);
            triangleNormals(model.vertices.data(), model.faces.data() + from, to - from,
                            model.faceNormals.data() + from);
        }
    });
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
    std::vector<Part> parts = cutIntoParts(size, threads, options.chunkBytes);
    if (parts.empty() && size > 0)
        return false;
    threads = int(std::min(std::size_t(threads), std::max<std::size_t>(parts.size(), 1)));
    PartProgress progress(options, size);
    if (!readParts(descriptor, size, threads, parts, progress))
        return false;
    long long totals[3] = {0, 0, 0};
    if (!placeParts(parts, totals) || !rereadUnsureParts(descriptor, threads, parts))
        return false;
    joinReports(parts, size, report);
    joinLists(model, threads, parts);
    fixSlots(model, parts, report);
    buildNormalsAndLists(model, threads);
    return true;
}
