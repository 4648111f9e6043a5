#include "driver/stream_reader.h"

#include <cstring>
#include <istream>

namespace w3x {

namespace {

std::uint32_t loadLittleEndian32(const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void storeLittleEndian32(std::uint32_t v, unsigned char* b) {
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

CStreamReader::CStreamReader(std::string bytes)
    : std::stringstream(std::move(bytes), std::ios::in | std::ios::out | std::ios::binary) {}

void CStreamReader::readFixed(unsigned char* out, std::size_t n) {
    if (!good()) {
        setstate(std::ios::failbit);
        return;
    }
    // Byte by byte through the buffer's inline fast path: for values of one
    // to four bytes this is much cheaper than the virtual bulk read.
    std::streambuf* buffer = rdbuf();
    for (std::size_t i = 0; i < n; ++i) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            setstate(std::ios::eofbit | std::ios::failbit);
            return;
        }
        out[i] = static_cast<unsigned char>(c);
    }
}

std::int32_t CStreamReader::readInt() {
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
    // getline with a zero delimiter has exactly the text rules: the zero is
    // consumed and not kept, the end of the data sets eof, and taking nothing
    // at all (neither a byte nor the zero) sets fail as well.
    std::string text;
    std::getline(*this, text, '\0');
    return text;
}

void CStreamReader::skip(std::uint32_t n) {
    if (fail()) return;
    if (n > bytesLeft()) {
        setstate(std::ios::failbit);
        return;
    }
    rdbuf()->pubseekoff(static_cast<std::streamoff>(n), std::ios::cur, std::ios::in);
}

std::size_t CStreamReader::bytesLeft() {
    const std::streamsize left = rdbuf()->in_avail();
    return left > 0 ? static_cast<std::size_t>(left) : 0;
}

void CStreamReader::resetForWriting() {
    str(std::string());
    clear();
}

void CStreamReader::writeRaw(const void* data, std::size_t n) {
    // Short values go through the buffer's inline fast path, texts in bulk.
    std::streambuf* buffer = rdbuf();
    const char* bytes = static_cast<const char*>(data);
    if (n > 8) {
        buffer->sputn(bytes, static_cast<std::streamsize>(n));
        return;
    }
    for (std::size_t i = 0; i < n; ++i) buffer->sputc(bytes[i]);
}

void CStreamReader::writeInt(std::int32_t value) {
    unsigned char b[4];
    storeLittleEndian32(static_cast<std::uint32_t>(value), b);
    writeRaw(b, 4);
}

void CStreamReader::writeFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char b[4];
    storeLittleEndian32(bits, b);
    writeRaw(b, 4);
}

void CStreamReader::writeByte(std::uint8_t value) { writeRaw(&value, 1); }

void CStreamReader::writeId(const std::string& id) {
    static constexpr char kZeroId[4] = {0, 0, 0, 0};
    writeRaw(id.size() >= 4 ? id.data() : kZeroId, 4);
}

void CStreamReader::writeString(const std::string& text) {
    writeRaw(text.data(), text.size());
    writeByte(0);
}

std::string CStreamReader::contents() const { return str(); }

}  // namespace w3x
