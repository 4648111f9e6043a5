#pragma once

// Windows-1251, the code page of the Russian console. The tool's texts are
// written in UTF-8 in the source and turned into Windows-1251 bytes while
// compiling, so the program only ever holds the bytes it prints; a character
// that the code page lacks is a compile error, not a question mark at run time.
// Texts that come from a map are turned into the code page while running,
// by the same reading of UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace w3x::cp1251 {

// Unicode code points of the bytes 0x80..0xFF. The one byte that the code page
// leaves undefined (0x98) is shown as the replacement character.
inline constexpr char32_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// A text in Windows-1251 bytes, made at compile time. N bounds the length.
template <std::size_t N>
struct Text {
    char bytes[N]{};
    std::size_t size = 0;

    constexpr std::string_view view() const { return {bytes, size}; }
    constexpr operator std::string_view() const { return view(); }
};

// The byte of a code point in the code page, or nothing when the code page
// lacks it (the replacement character of 0x98 included).
constexpr std::optional<char> byteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp == 0xFFFD) return std::nullopt;
    for (std::size_t i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == cp) return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// One character of UTF-8 text: its code point and the bytes it takes.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: the bytes at that place are not UTF-8
};

// The character that starts at `at` in `text` (char or char8_t bytes). A
// lead byte of a sequence longer than four bytes, a stray continuation
// byte, a sequence cut short by the end of the text and a continuation byte
// missing from one are not UTF-8.
template <typename Char>
constexpr Utf8Character decodeUtf8(std::basic_string_view<Char> text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t extra = 0;
    char32_t cp = lead;
    if (lead < 0x80) return {cp, 1};
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return {};
    }
    if (at + extra >= text.size()) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, extra + 1};
}

template <std::size_t N>
consteval Text<N> encode(const char8_t (&utf8)[N]) {
    // The last element is the literal's terminating zero.
    const std::u8string_view text(utf8, N - 1);
    Text<N> out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = decodeUtf8(text, i);
        const std::optional<char> byte = byteOf(character.codePoint);
        // Reached only for a text that is not UTF-8 or a character outside
        // the code page: a throw cannot be evaluated at compile time, so
        // such a text does not compile.
        if (character.length == 0 || !byte) throw "text outside Windows-1251";
        out.bytes[out.size++] = *byte;
        i += character.length;
    }
    return out;
}

// A text from a map (the editors save UTF-8) in the code page, for the
// console: each character that the code page has becomes its byte, any other
// a question mark. A text that is not UTF-8 throughout is taken to be in the
// code page already and comes back as it is.
std::string fromUtf8(std::string_view utf8);

// The reverse direction, for showing Windows-1251 bytes on a UTF-8 terminal.
std::string toUtf8(std::string_view bytes);

}  // namespace w3x::cp1251
