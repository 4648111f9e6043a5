/*
 * Converts text between UTF-8 and Windows-1251 through the one table kUpperHalf, leaving ASCII
 * bytes as they are.
 */
#include "driver/cp1251.h"

namespace w3x::cp1251 {

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Character character = decodeUtf8(utf8, i);
        // Drops what was converted so far; going on with length 0 would also never advance the
        // loop.
        if (character.length == 0) return std::string(utf8);
        out += byteOf(character.codePoint).value_or('?');
        i += character.length;
    }
    return out;
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
            continue;
        }
        const char32_t cp = kUpperHalf[b - 0x80];
        // Table values fit in two or three bytes: 0xC0 maps to 0x0410, which is written as D0 90.
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace w3x::cp1251
