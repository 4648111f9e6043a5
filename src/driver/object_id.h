#pragma once

// ObjectId: a four-character id as map files store them (unit, item, ability,
// doodad, upgrade and weather types, object data fields), four raw bytes held
// in place instead of as a text on the heap. It reads as a text of exactly
// four characters, so a model's id compares with "hfoo" or
// std::string(4, '\0') the way the text it replaces did.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "driver/stream_reader.h"

namespace w3x {

class ObjectId {
public:
    static constexpr std::size_t kBytes = 4;

    // Four zero bytes, which is also what the stream writes for an empty id.
    constexpr ObjectId() = default;

    // The first four characters of `text`; a text shorter than four gives four
    // zero bytes, the bytes the stream writes for such a text.
    constexpr ObjectId(std::string_view text) {
        if (text.size() >= kBytes) {
            for (std::size_t i = 0; i < kBytes; ++i) bytes_[i] = text[i];
        }
    }
    constexpr ObjectId(const char* text) : ObjectId(std::string_view(text)) {}
    ObjectId(const std::string& text) : ObjectId(std::string_view(text)) {}

    // The four bytes, first byte lowest: the form an int32 read of the same
    // bytes has, which is how the stream hands them over without a text.
    static constexpr ObjectId fromLittleEndian(std::uint32_t value) {
        ObjectId id;
        for (std::size_t i = 0; i < kBytes; ++i) id.bytes_[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
        return id;
    }
    constexpr std::uint32_t littleEndian() const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < kBytes; ++i) {
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[i])) << (8 * i);
        }
        return value;
    }

    constexpr std::string_view view() const { return std::string_view(bytes_.data(), kBytes); }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    constexpr const char* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return kBytes; }

    friend constexpr bool operator==(const ObjectId& a, const ObjectId& b) {
        return a.littleEndian() == b.littleEndian();
    }
    friend constexpr bool operator==(const ObjectId& id, std::string_view text) { return id.view() == text; }
    friend constexpr bool operator==(const ObjectId& id, const char* text) { return id.view() == text; }
    friend bool operator==(const ObjectId& id, const std::string& text) { return id.view() == text; }

    friend std::ostream& operator<<(std::ostream& out, const ObjectId& id) { return out << id.view(); }

private:
    std::array<char, kBytes> bytes_{};
};

// An id read from the stream: the same four bytes (missing ones zero) and the
// same flags as CStreamReader::readId, without building a text.
inline ObjectId readObjectId(CStreamReader& stream) {
    return ObjectId::fromLittleEndian(static_cast<std::uint32_t>(stream.readInt()));
}

// The four bytes of `id`, as CStreamReader::writeId writes a four-character text.
inline void writeObjectId(CStreamReader& stream, const ObjectId& id) {
    stream.writeInt(static_cast<std::int32_t>(id.littleEndian()));
}

}  // namespace w3x
