// Windows-1251 and UTF-8: the one reading of UTF-8 that both the tool's own
// texts (at compile time) and the texts of a map (for the console) go
// through.

#include "driver/cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace w3x {
namespace {

struct FromUtf8Case {
    const char* name;
    std::string utf8;
    std::string expected;  // Windows-1251 bytes
};

void PrintTo(const FromUtf8Case& c, std::ostream* os) { *os << c.name; }

class FromUtf8 : public ::testing::TestWithParam<FromUtf8Case> {};

TEST_P(FromUtf8, GivesTheCodePagesBytes) {
    const FromUtf8Case& c = GetParam();
    EXPECT_EQ(cp1251::fromUtf8(c.utf8), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cp1251, FromUtf8,
    ::testing::Values(
        FromUtf8Case{"Empty", "", ""},
        FromUtf8Case{"Ascii", "Map 1.w3x", "Map 1.w3x"},
        FromUtf8Case{"TwoByteCyrillic", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 \xD0\x81\xD1\x91",
                     "\xCA\xE0\xF0\xF2\xE0 \xA8\xB8"},
        // The ellipsis, the euro sign and the numero sign.
        FromUtf8Case{"ThreeByteInTheCodePage", "\xE2\x80\xA6\xE2\x82\xAC\xE2\x84\x96", "\x85\x88\xB9"},
        FromUtf8Case{"OutsideTheCodePage", "a\xE6\x97\xA5z", "a?z"},
        // One question mark for the four bytes of one character.
        FromUtf8Case{"FourByte", "a\xF0\x9F\x98\x80z", "a?z"},
        // 0x98 stands for the replacement character in the table, but the
        // code page has no byte for it.
        FromUtf8Case{"ReplacementCharacter", "a\xEF\xBF\xBDz", "a?z"},
        // A text that is not UTF-8 throughout comes back whole, the valid
        // characters before the fault included.
        FromUtf8Case{"TruncatedAtTheEnd", "\xD0\x9A\xE2\x80", "\xD0\x9A\xE2\x80"},
        FromUtf8Case{"BadContinuation", "\xD0\x9A\xD0\x41", "\xD0\x9A\xD0\x41"},
        FromUtf8Case{"StrayContinuation", "a\x98z", "a\x98z"},
        FromUtf8Case{"LeadOfFiveBytes", "\xF8\x88\x80\x80\x80", "\xF8\x88\x80\x80\x80"},
        // A text saved in Windows-1251 already: "Карта".
        FromUtf8Case{"AlreadyInTheCodePage", "\xCA\xE0\xF0\xF2\xE0", "\xCA\xE0\xF0\xF2\xE0"}),
    [](const auto& info) { return info.param.name; });

// Every byte of the code page, written as UTF-8 and read back, is itself;
// 0x98, which the code page leaves undefined, is a question mark.
TEST(Cp1251, EveryByteComesBackFromItsUtf8) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(cp1251::fromUtf8(cp1251::toUtf8(byte)), b == 0x98 ? "?" : byte) << b;
    }
}

// The tool's own texts are read by the same decoder while compiling.
TEST(Cp1251, EncodesTextsOfOneToThreeBytesACharacter) {
    constexpr auto text = cp1251::encode(u8"a Ёё №…");
    EXPECT_EQ(std::string(text.view()), "a \xA8\xB8 \xB9\x85");
}

}  // namespace
}  // namespace w3x
