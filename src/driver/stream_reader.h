#pragma once

// CStreamReader: the byte stream through which every converter sees one map
// entry. Map files are flat little-endian records of five kinds of value:
//
//   integer     4 bytes, signed two's complement
//   float       4 bytes, IEEE binary32, carried as its bit pattern
//   byte        1 byte, unsigned
//   identifier  4 raw bytes, held as a text of exactly four characters
//   text        the bytes of the text and one zero byte
//
// A converter reads the whole old layout, calls resetForWriting once and
// writes the whole new layout into the same stream; contents() is then the
// new entry.
//
// Running out of data never stops anything here. A read that needs more bytes
// than remain takes the ones that remain (the missing ones read as zero) and
// sets both the end-of-data flag (eof()) and the failed flag (fail()). Once
// either flag is set, every further read takes nothing and sets the failed
// flag, until resetForWriting clears both. Converters decide what a short file
// means; record_checks.h has the checks they share.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

namespace w3x {

namespace detail {

// The buffer's get and put areas, which a stream may not touch directly. The
// reads and writes of values of a few bytes copy straight from and into them
// when they hold the value, instead of going through the buffer's general
// (virtual) bulk copy; near the end of the data they fall back to it.
struct BufferAreas : std::streambuf {
    static char* next(std::streambuf& b) { return (b.*&BufferAreas::gptr)(); }
    static char* end(std::streambuf& b) { return (b.*&BufferAreas::egptr)(); }
    static void advance(std::streambuf& b, int n) { (b.*&BufferAreas::gbump)(n); }
    static char* nextPut(std::streambuf& b) { return (b.*&BufferAreas::pptr)(); }
    static char* endPut(std::streambuf& b) { return (b.*&BufferAreas::epptr)(); }
    static void advancePut(std::streambuf& b, int n) { (b.*&BufferAreas::pbump)(n); }
};

}  // namespace detail

class CStreamReader : public std::stringstream {
public:
    // Bytes of an integer, float or identifier in the data, and the fewest
    // bytes a text takes (its zero byte alone): the smallest size of a record
    // is a sum of these.
    static constexpr std::size_t kIntBytes = 4;
    static constexpr std::size_t kMinTextBytes = 1;

    // The stream holds its own copy of the bytes; the read position is 0.
    explicit CStreamReader(std::string bytes);

    CStreamReader(const CStreamReader&) = delete;
    CStreamReader& operator=(const CStreamReader&) = delete;

    std::int32_t readInt() {
        // The usual case, inline: four bytes ahead in the get area.
        if (rdstate() == std::ios::goodbit) {
            std::streambuf& buffer = *rdbuf();
            const char* next = detail::BufferAreas::next(buffer);
            if (next != nullptr && detail::BufferAreas::end(buffer) - next >= 4) {
                std::uint32_t value;
                std::memcpy(&value, next, 4);
                detail::BufferAreas::advance(buffer, 4);
                return static_cast<std::int32_t>(asLittleEndian(value));
            }
        }
        return readIntNearEnd();
    }
    float readFloat();
    std::uint8_t readByte();
    // Always four characters; missing bytes read as zero characters.
    std::string readId();
    // The bytes up to the next zero byte, which is consumed and not kept. A
    // final text without its zero byte is returned whole with only the
    // end-of-data flag set; the next read then fails.
    std::string readString();
    // The same, into `text` (its old contents replaced), so that a model's
    // field takes the text without a temporary.
    void readString(std::string& text);
    // Exactly n bytes, whatever they hold (zero bytes included), into `bytes`
    // (its old contents replaced). When fewer than n remain, nothing is taken,
    // `bytes` is left empty and the failed flag is set, as for skip.
    void readBytes(std::size_t n, std::string& bytes);
    // Moves the read position forward. Does nothing once the failed flag is
    // set; a position beyond the end sets the failed flag (not the end-of-data
    // flag) and leaves the position where it was.
    void skip(std::uint32_t n);
    // Clears both flags and moves the read position to `offset` bytes from
    // the start of the data, for a reader that reads the same bytes a second
    // way. An offset beyond the end sets the failed flag (not the end-of-data
    // flag) and leaves the position where it was.
    void rewindTo(std::size_t offset);

    // Bytes between the read position and the end of the data.
    std::size_t bytesLeft();

    // Empties the stream and clears both flags; the first write lands at 0.
    // The buffer that held the old bytes is kept for the new ones, so a
    // converter whose output is no longer than its input writes without
    // the buffer growing.
    void resetForWriting();

    void writeInt(std::int32_t value) {
        const std::uint32_t bits = asLittleEndian(static_cast<std::uint32_t>(value));
        writeRaw(&bits, 4);
    }
    void writeFloat(float value);
    void writeByte(std::uint8_t value);
    // The first four bytes of the identifier, or four zero bytes when it has
    // fewer than four (an empty identifier, for instance).
    void writeId(const std::string& id);
    void writeString(const std::string& text);
    // The bytes as they are, with no zero byte added.
    void writeBytes(std::string_view bytes) { writeRaw(bytes.data(), bytes.size()); }

    // Everything from the first byte up to the furthest byte ever written: the
    // bytes written since resetForWriting, or, for a stream that was never
    // reset, the bytes it was built from.
    std::string contents() const;
    // The same bytes, seen in place: valid until the next write or reset.
    std::string_view contentsView() const;

    // The same bytes, moved out of the stream instead of copied; the stream
    // is left empty. For the pipeline, which takes a converter's output once.
    std::string takeContents();

private:
    // Four bytes between file order and the host's: as they are on a
    // little-endian host, swapped on a big-endian one (the same swap both
    // ways, for reads and writes).
    static std::uint32_t asLittleEndian(std::uint32_t loaded) {
        if constexpr (std::endian::native == std::endian::little) {
            return loaded;
        } else {
            return (loaded >> 24) | ((loaded >> 8) & 0xff00u) | ((loaded << 8) & 0xff0000u) | (loaded << 24);
        }
    }

    std::int32_t readIntNearEnd();
    // Fixed-size read into a zero-filled buffer, with the flag rules above.
    void readFixed(unsigned char* out, std::size_t n);

    void writeRaw(const void* data, std::size_t n) {
        std::streambuf& buffer = *rdbuf();
        char* next = detail::BufferAreas::nextPut(buffer);
        if (next != nullptr && static_cast<std::size_t>(detail::BufferAreas::endPut(buffer) - next) >= n &&
            n <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            std::memcpy(next, data, n);
            detail::BufferAreas::advancePut(buffer, static_cast<int>(n));
            return;
        }
        writeRawGrowing(data, n);
    }
    void writeRawGrowing(const void* data, std::size_t n);
};

}  // namespace w3x
