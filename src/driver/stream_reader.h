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

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace w3x {

class CStreamReader : public std::stringstream {
public:
    // The stream holds its own copy of the bytes; the read position is 0.
    explicit CStreamReader(std::string bytes);

    CStreamReader(const CStreamReader&) = delete;
    CStreamReader& operator=(const CStreamReader&) = delete;

    std::int32_t readInt();
    float readFloat();
    std::uint8_t readByte();
    // Always four characters; missing bytes read as zero characters.
    std::string readId();
    // The bytes up to the next zero byte, which is consumed and not kept. A
    // final text without its zero byte is returned whole with only the
    // end-of-data flag set; the next read then fails.
    std::string readString();
    // Moves the read position forward. Does nothing once the failed flag is
    // set; a position beyond the end sets the failed flag (not the end-of-data
    // flag) and leaves the position where it was.
    void skip(std::uint32_t n);

    // Bytes between the read position and the end of the data.
    std::size_t bytesLeft();

    // Empties the stream and clears both flags; the first write lands at 0.
    void resetForWriting();

    void writeInt(std::int32_t value);
    void writeFloat(float value);
    void writeByte(std::uint8_t value);
    // The first four bytes of the identifier, or four zero bytes when it has
    // fewer than four (an empty identifier, for instance).
    void writeId(const std::string& id);
    void writeString(const std::string& text);

    // Everything from the first byte up to the furthest byte ever written: the
    // bytes written since resetForWriting, or, for a stream that was never
    // reset, the bytes it was built from.
    std::string contents() const;

    // The same bytes, moved out of the stream instead of copied; the stream
    // is left empty. For the pipeline, which takes a converter's output once.
    std::string takeContents();

private:
    // Fixed-size read into a zero-filled buffer, with the flag rules above.
    void readFixed(unsigned char* out, std::size_t n);
    void writeRaw(const void* data, std::size_t n);
};

}  // namespace w3x
