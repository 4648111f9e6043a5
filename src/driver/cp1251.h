#pragma once

// Windows-1251, the code page of the Russian console. The tool's texts are
// written in UTF-8 in the source and turned into Windows-1251 bytes while
// compiling, so the program only ever holds the bytes it prints; a character
// that the code page lacks is a compile error, not a question mark at run time.

#include <cstddef>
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

consteval char encodeCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    for (std::size_t i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == cp && cp != 0xFFFD) return static_cast<char>(0x80 + i);
    }
    // Reached only for a character outside the code page: a throw cannot be
    // evaluated at compile time, so such a text does not compile.
    throw "character outside Windows-1251";
}

template <std::size_t N>
consteval Text<N> encode(const char8_t (&utf8)[N]) {
    Text<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {  // the last element is the literal's terminating zero
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else {
            cp = lead & 0x07;
            extra = 3;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += extra + 1;
        out.bytes[out.size++] = encodeCodePoint(cp);
    }
    return out;
}

// The reverse direction, for showing Windows-1251 bytes on a UTF-8 terminal.
std::string toUtf8(std::string_view bytes);

}  // namespace w3x::cp1251
