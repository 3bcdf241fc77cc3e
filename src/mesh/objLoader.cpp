// Reads the OBJ subset the scene files use into a model: "v", "vt", "vn" and polygon faces cut
// into triangle fans, everything else skipped.
#include "mesh/objLoader.h"

#include "mesh/objNumbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are handled as if read into a 1024-character buffer: at most 1023 characters of a line
// count, and a NUL ends the text early, as it ends a C string.
constexpr std::size_t maxLineLength = 1023;

// Hands out the lines of a stream without its line feeds, reading it in large chunks.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in), buffer_(firstChunkSize) {}

    // The next line, or false once the last one (the text after the final line feed, which may
    // be empty) has been given. A failed read ends the stream like its end does. The view stays
    // valid until the next call.
    bool next(std::string_view& line)
    {
        if (finished_)
            return false;
        for (;;) {
            const char* start = buffer_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const void* feed = std::memchr(start, '\n', available);
            if (feed != nullptr) {
                const std::size_t length = std::size_t(static_cast<const char*>(feed) - start);
                begin_ += length + 1;
                line = cut(start, length);
                return true;
            }
            if (available > maxLineLength)
                return takeLongLine(line);
            if (streamEnded_) {
                finished_ = true;
                begin_ = end_;
                line = cut(start, available);
                return true;
            }
            refill();
        }
    }

private:
    // Small files need only a small buffer; large ones are read in chunks of up to 256 KiB. The
    // buffer always has room for a line of maxLineLength characters and more.
    static constexpr std::size_t firstChunkSize = std::size_t(1) << 12;
    static constexpr std::size_t lastChunkSize = std::size_t(1) << 18;

    std::string_view cut(const char* start, std::size_t length) const
    {
        length = std::min(length, maxLineLength);
        if (!bufferHasNul_)
            return {start, length};
        const void* nul = std::memchr(start, '\0', length);
        if (nul != nullptr)
            length = std::size_t(static_cast<const char*>(nul) - start);
        return {start, length};
    }

    // Keeps the first characters of an overlong line and drops the rest up to its line feed.
    bool takeLongLine(std::string_view& line)
    {
        std::memcpy(longLine_, buffer_.data() + begin_, maxLineLength);
        line = cut(longLine_, maxLineLength);
        begin_ = end_;
        for (;;) {
            if (begin_ == end_) {
                if (streamEnded_) {
                    finished_ = true;
                    return true;
                }
                refill();
                continue;
            }
            const char* start = buffer_.data() + begin_;
            const void* feed = std::memchr(start, '\n', end_ - begin_);
            if (feed != nullptr) {
                begin_ += std::size_t(static_cast<const char*>(feed) - start) + 1;
                return true;
            }
            begin_ = end_;
        }
    }

    // Moves the unread tail to the front and fills the rest of the buffer from the stream.
    void refill()
    {
        const std::size_t tail = end_ - begin_;
        std::memmove(buffer_.data(), buffer_.data() + begin_, tail);
        begin_ = 0;
        end_ = tail;
        if (readCount_++ > 0 && buffer_.size() < lastChunkSize)
            buffer_.resize(buffer_.size() * 2);
        in_.read(buffer_.data() + end_, std::streamsize(buffer_.size() - end_));
        end_ += std::size_t(in_.gcount());
        bufferHasNul_ = std::memchr(buffer_.data(), '\0', end_) != nullptr;
        if (!in_)
            streamEnded_ = true;
    }

    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;     // first unread character in buffer_
    std::size_t end_ = 0;       // one past the last character read into buffer_
    int readCount_ = 0;         // reads so far; the buffer doubles before each one after the first
    bool bufferHasNul_ = false; // lines need a NUL search only when the buffer holds one
    bool streamEnded_ = false;
    bool finished_ = false;
    char longLine_[maxLineLength];
};

bool isFaceDelimiter(char c)
{
    return c == ' ' || c == '\t' || c == '.' || c == '\r' || c == '\n';
}

// Steps over the delimiters at `at`; false when the line ends there.
bool skipFaceDelimiters(const char*& at, const char* end)
{
    while (at < end && isFaceDelimiter(*at))
        ++at;
    return at < end;
}

const char* faceTokenEnd(const char* at, const char* end)
{
    while (at < end && !isFaceDelimiter(*at))
        ++at;
    return at;
}

// Vertex, texture-coordinate and normal index of one polygon corner, 0-based, -1 when absent.
struct Corner {
    int index[3] = {-1, -1, -1};
};

// Turns a file index into a list index: 1 is the first element, -1 the last one read so far.
// 0, a relative index before the first element, or no number at all give -1.
int listIndex(std::string_view part, int listLength)
{
    int number = 0;
    if (part.empty() || !scanInteger(part, number) || number == 0)
        return -1;
    if (number > 0)
        return number - 1;
    const long long fromEnd = static_cast<long long>(listLength) + number;
    return fromEnd < 0 ? -1 : int(fromEnd);
}

// Reads "v", "v/t", "v/t/n", "v//n" ... into the corner. Only the parts the token has are
// written, so a shorter token keeps the later indices of the corner it overwrites; parts after
// the third are ignored.
void readCornerParts(std::string_view token, const int (&listLengths)[3], Corner& corner)
{
    const char* at = token.data();
    const char* const end = at + token.size();
    for (int k = 0; k < 3; ++k) {
        const char* slash = std::find(at, end, '/');
        corner.index[k] = listIndex(std::string_view(at, std::size_t(slash - at)), listLengths[k]);
        if (slash == end)
            return;
        at = slash + 1;
    }
}

// Reads the corner reference whose token starts at `at` and leaves `at` at the token's end. The
// usual "12/7/9" with parts of up to nine digits and no leading zero is read in one pass here;
// any other token goes through readCornerParts from its start, which writes the same indices.
void readCorner(const char*& at, const char* end, const int (&listLengths)[3], Corner& corner)
{
    constexpr long maxPlainDigits = 9; // cannot overflow an int
    const char* p = at;
    for (int k = 0; k < 3; ++k) {
        const char* const digits = p;
        int number = 0;
        if (p < end && *p >= '1' && *p <= '9')
            while (p < end && *p >= '0' && *p <= '9' && p - digits < maxPlainDigits)
                number = number * 10 + (*p++ - '0');
        if (p == digits)
            break;
        if (p == end || isFaceDelimiter(*p)) {
            corner.index[k] = number - 1;
            at = p;
            return;
        }
        if (*p != '/' || k == 2)
            break;
        corner.index[k] = number - 1;
        ++p;
    }
    const char* const tokenEnd = faceTokenEnd(at, end);
    readCornerParts(std::string_view(at, std::size_t(tokenEnd - at)), listLengths, corner);
    at = tokenEnd;
}

void addFanTriangle(Model& model, const Corner& a, const Corner& b, const Corner& c)
{
    const int vertexCount = int(model.vertices.size());
    for (const Corner* corner : {&a, &b, &c}) {
        const int vertex = corner->index[0];
        if (vertex < 0 || vertex >= vertexCount)
            return; // a triangle naming a vertex that is not there is left out whole
    }
    model.addTriangle(a.index[0], b.index[0], c.index[0]);
    if (a.index[1] != -1 && b.index[1] != -1 && c.index[1] != -1)
        model.texCoordIndices.push_back(IndexTriple{{a.index[1], b.index[1], c.index[1]}});
    if (a.index[2] != -1 && b.index[2] != -1 && c.index[2] != -1)
        model.fileNormalIndices.push_back(IndexTriple{{a.index[2], b.index[2], c.index[2]}});
}

// A polygon r1, r2, ..., rn becomes the fan (r1, r2, r3), (r1, r3, r4), ..., (r1, rn-1, rn). The
// references are the tokens after the keyword, cut as splitTokens cuts them at " \t.\r\n" (a
// face line starts with "f", so it never has an empty first token).
void readFaceLine(Model& model, std::string_view line)
{
    const int listLengths[3] = {int(model.vertices.size()), int(model.texCoords.size()),
                                int(model.fileNormals.size())};
    const char* at = line.data();
    const char* const end = at + line.size();
    at = faceTokenEnd(at, end); // the keyword
    Corner first;
    Corner previous;
    Corner current;
    if (!skipFaceDelimiters(at, end))
        return;
    readCorner(at, end, listLengths, first);
    if (!skipFaceDelimiters(at, end))
        return;
    readCorner(at, end, listLengths, previous);
    while (skipFaceDelimiters(at, end)) {
        readCorner(at, end, listLengths, current);
        addFanTriangle(model, first, previous, current);
        previous = current;
    }
}

// The three number slots that "v", "vt" and "vn" lines share: a number that cannot be read
// leaves its slot as the last line of any of these kinds set it.
struct NumberSlots {
    float value[3] = {0, 0, 0};
};

void readLine(Model& model, std::string_view line, NumberSlots& slots)
{
    constexpr float texelsToUnits = 0.03125f; // texture coordinates are written in 32-texel units
    if (line.empty())
        return;
    if (line[0] == 'f') {
        readFaceLine(model, line);
        return;
    }
    if (line[0] != 'v')
        return;
    float* s = slots.value;
    const char kind = line.size() > 1 ? line[1] : '\0';
    if (kind == 'n') {
        scanFloats(line.substr(2), 3, s);
        model.fileNormals.push_back(Vec3{s[0], s[1], s[2]});
    } else if (kind == 't') {
        scanFloats(line.substr(2), 2, s);
        model.texCoords.push_back(TexCoord{s[0] * texelsToUnits, s[1] * texelsToUnits});
    } else {
        scanFloats(line.substr(1), 3, s);
        model.addVertex(Vec3{s[0], s[1], s[2]});
    }
}

} // namespace

std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters)
{
    std::vector<std::string> tokens;
    std::string current;
    std::size_t at = 0;
    while (at < text.size()) {
        if (delimiters.find(text[at]) == std::string::npos) {
            current += text[at++];
            continue;
        }
        tokens.push_back(current);
        current.clear();
        while (at < text.size() && delimiters.find(text[at]) != std::string::npos)
            ++at;
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

void readObj(Model& model, std::istream& in)
{
    LineReader reader(in);
    NumberSlots slots;
    std::string_view line;
    while (reader.next(line))
        readLine(model, line, slots);
}

namespace {

void reportUnopenable(const char* path)
{
    std::fputs("Error opening file \"", stdout);
    std::fputs(path, stdout);
    std::fputs("\"", stdout);
}

bool isFifo(const char* path)
{
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISFIFO(status.st_mode);
}

// Reads a descriptor through the stream interface the loader uses.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override
    {
        ssize_t count;
        do
            count = ::read(descriptor_, buffer_, sizeof buffer_);
        while (count < 0 && errno == EINTR);
        if (count <= 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + count);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    int descriptor_;
    char buffer_[1 << 16];
};

// Opening a named pipe for reading normally waits for a writer, which would stop start-up for
// good. Opening it without waiting and then reading in blocking mode reads whatever a writer
// sends until it closes, and ends at once when there is no writer: an empty model.
void readFifo(Model& model, const char* path)
{
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        reportUnopenable(path);
        return;
    }
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    DescriptorBuffer buffer(descriptor);
    std::istream in(&buffer);
    readObj(model, in);
    ::close(descriptor);
}

} // namespace

void Model::loadObj(const char* path)
{
    if (isFifo(path)) {
        readFifo(*this, path);
        return;
    }
    std::ifstream file(path);
    if (!file) {
        reportUnopenable(path);
        return;
    }
    readObj(*this, file);
}
