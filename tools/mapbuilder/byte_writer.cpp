/*
 * Appends values to one growing string, the numbers wider than a byte all going through u32 so
 * that byte order is decided in one place; each call returns the writer for chaining.
 */
#include "mapbuilder/byte_writer.h"

#include <cstring>

namespace w3x::mapbuilder {

ByteWriter& ByteWriter::u32(std::uint32_t value) {
    // Lowest byte first, whatever the host's order: 0x01020304 is stored as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift));
    return *this;
}

ByteWriter& ByteWriter::i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }

ByteWriter& ByteWriter::f32(float value) {
    std::uint32_t bits;
    // Copies the bits unchanged; a cast would convert the number instead.
    std::memcpy(&bits, &value, sizeof bits);
    return u32(bits);
}

ByteWriter& ByteWriter::f32bits(std::uint32_t bits) { return u32(bits); }

ByteWriter& ByteWriter::u8(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

ByteWriter& ByteWriter::id(std::string_view fourBytes) {
    std::string padded(fourBytes.substr(0, 4));
    padded.resize(4, '\0');
    bytes_ += padded;
    return *this;
}

ByteWriter& ByteWriter::text(std::string_view value) {
    bytes_ += value;
    bytes_.push_back('\0');
    return *this;
}

ByteWriter& ByteWriter::raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

}  // namespace w3x::mapbuilder
