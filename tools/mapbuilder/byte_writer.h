#pragma once

// Builds the bytes of a map file value by value, in the little-endian layout
// that every map file uses. Tests describe their fixtures with it:
//
//   ByteWriter w;
//   w.i32(8).i32(11).id("hfoo").text("Footman").f32(1.5f);

#include <cstdint>
#include <string>
#include <string_view>

namespace w3x::mapbuilder {

class ByteWriter {
public:
    ByteWriter& i32(std::int32_t value);
    ByteWriter& u32(std::uint32_t value);
    ByteWriter& f32(float value);
    // A float given as its bit pattern (NaN payloads, negative zero).
    ByteWriter& f32bits(std::uint32_t bits);
    ByteWriter& u8(std::uint8_t value);
    // Exactly four bytes: the identifier, cut or padded with zero bytes.
    ByteWriter& id(std::string_view fourBytes);
    // The text's bytes and one zero byte.
    ByteWriter& text(std::string_view value);
    // Bytes as they are, nothing added.
    ByteWriter& raw(std::string_view bytes);
    ByteWriter& append(const ByteWriter& other) { return raw(other.bytes()); }

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

}  // namespace w3x::mapbuilder
