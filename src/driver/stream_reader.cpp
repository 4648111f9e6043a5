#include "driver/stream_reader.h"

#include <cstring>
#include <limits>
#include <istream>

namespace w3x {

namespace {

using detail::BufferAreas;

std::uint32_t loadLittleEndian32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

CStreamReader::CStreamReader(std::string bytes)
    : std::stringstream(std::move(bytes), std::ios::in | std::ios::out | std::ios::binary) {}

void CStreamReader::readFixed(unsigned char* out, std::size_t n) {
    if (!good()) {
        setstate(std::ios::failbit);
        return;
    }
    std::streambuf& buffer = *rdbuf();
    const char* next = BufferAreas::next(buffer);
    if (next != nullptr && static_cast<std::size_t>(BufferAreas::end(buffer) - next) >= n) {
        std::memcpy(out, next, n);
        BufferAreas::advance(buffer, static_cast<int>(n));
        return;
    }
    // Near the end: take what remains; the missing bytes stay zero.
    const auto got = buffer.sgetn(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    if (got < static_cast<std::streamsize>(n)) setstate(std::ios::eofbit | std::ios::failbit);
}

std::int32_t CStreamReader::readIntNearEnd() {
    unsigned char b[4] = {};
    readFixed(b, 4);
    return static_cast<std::int32_t>(loadLittleEndian32(b));
}

float CStreamReader::readFloat() {
    unsigned char b[4] = {};
    readFixed(b, 4);
    const std::uint32_t bits = loadLittleEndian32(b);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t CStreamReader::readByte() {
    unsigned char b[1] = {};
    readFixed(b, 1);
    return b[0];
}

std::string CStreamReader::readId() {
    unsigned char b[4] = {};
    readFixed(b, 4);
    return std::string(reinterpret_cast<const char*>(b), 4);
}

std::string CStreamReader::readString() {
    std::string text;
    readString(text);
    return text;
}

void CStreamReader::readString(std::string& text) {
    if (good()) {
        // The usual case, a text whose zero byte lies ahead in the buffer,
        // without the general line reader's per-call set-up.
        std::streambuf& buffer = *rdbuf();
        const char* next = BufferAreas::next(buffer);
        const char* end = BufferAreas::end(buffer);
        if (next != nullptr && end - next <= std::numeric_limits<int>::max()) {
            const void* zero = std::memchr(next, '\0', static_cast<std::size_t>(end - next));
            if (zero != nullptr) {
                const auto length = static_cast<std::size_t>(static_cast<const char*>(zero) - next);
                text.assign(next, length);
                BufferAreas::advance(buffer, static_cast<int>(length + 1));
                return;
            }
        }
    }
    // Everything else goes through getline with a zero delimiter, which has
    // exactly the text rules: the zero is consumed and not kept, the end of
    // the data sets eof, and taking nothing at all (neither a byte nor the
    // zero) sets fail as well. It leaves the text alone when it reads
    // nothing, so it starts empty.
    text.clear();
    std::getline(*this, text, '\0');
}

void CStreamReader::readBytes(std::size_t n, std::string& bytes) {
    bytes.clear();
    if (fail()) return;
    if (n > bytesLeft()) {
        setstate(std::ios::failbit);
        return;
    }
    bytes.resize(n);
    if (n > 0) rdbuf()->sgetn(bytes.data(), static_cast<std::streamsize>(n));
}

void CStreamReader::skip(std::uint32_t n) {
    if (fail()) return;
    if (n > bytesLeft()) {
        setstate(std::ios::failbit);
        return;
    }
    std::streambuf& buffer = *rdbuf();
    const char* next = BufferAreas::next(buffer);
    if (next != nullptr && n <= static_cast<std::size_t>(BufferAreas::end(buffer) - next) &&
        n <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        BufferAreas::advance(buffer, static_cast<int>(n));
        return;
    }
    buffer.pubseekoff(static_cast<std::streamoff>(n), std::ios::cur, std::ios::in);
}

void CStreamReader::rewindTo(std::size_t offset) {
    clear();
    seekg(static_cast<std::streamoff>(offset));
}

std::size_t CStreamReader::bytesLeft() {
    const std::streamsize left = rdbuf()->in_avail();
    return left > 0 ? static_cast<std::size_t>(left) : 0;
}

void CStreamReader::resetForWriting() {
    // Taking the string out of the buffer and handing it back empty keeps its
    // capacity, which the buffer then uses as its put area.
    std::string buffer = std::move(*rdbuf()).str();
    buffer.clear();
    rdbuf()->str(std::move(buffer));
    clear();
}

void CStreamReader::writeRawGrowing(const void* data, std::size_t n) {
    rdbuf()->sputn(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

void CStreamReader::writeFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = asLittleEndian(bits);
    writeRaw(&bits, 4);
}

void CStreamReader::writeByte(std::uint8_t value) { writeRaw(&value, 1); }

void CStreamReader::writeId(const std::string& id) {
    static constexpr char kZeroId[4] = {0, 0, 0, 0};
    writeRaw(id.size() >= 4 ? id.data() : kZeroId, 4);
}

void CStreamReader::writeString(const std::string& text) {
    // c_str() ends in the zero byte the file needs: one copy for both.
    writeRaw(text.c_str(), text.size() + 1);
}

std::string CStreamReader::contents() const { return std::string(rdbuf()->view()); }

std::string_view CStreamReader::contentsView() const { return rdbuf()->view(); }

std::string CStreamReader::takeContents() {
    std::string bytes = std::move(*rdbuf()).str();
    clear();
    return bytes;
}

}  // namespace w3x
