// The HM3W map header's bytes, as the 1.26-era editors write them.

#include <gtest/gtest.h>

#include <string>

#include "driver/map_header.h"

namespace w3x {
namespace {

TEST(MapHeader, IsMagicZeroNameFlagsSlotsAndZerosTo512) {
    const std::string bytes = mapHeaderBytes({"Rivers", 0x00048410, 8});
    ASSERT_EQ(bytes.size(), 512u);
    const std::string expected = std::string("HM3W\0\0\0\0Rivers\0", 15) + std::string("\x10\x84\x04\0\x08\0\0\0", 8);
    EXPECT_TRUE(bytes.substr(0, expected.size()) == expected);
    EXPECT_EQ(bytes.find_first_not_of('\0', expected.size()), std::string::npos);
    EXPECT_TRUE(startsWithMapHeader(bytes));
    const MapHeader read = readMapHeader(bytes);
    EXPECT_EQ(read.name, "Rivers");
    EXPECT_EQ(read.flags, 0x00048410);
    EXPECT_EQ(read.userSlots, 8);
}

TEST(MapHeader, NameIsCutToFitAtACharacterAndAtItsFirstZero) {
    // 494 single bytes and a two-byte character: the character would end
    // beyond the 495 bytes that fit, and goes whole.
    const std::string longName = std::string(494, 'a') + "\xD0\x96" + "tail";
    const MapHeader fitted = readMapHeader(mapHeaderBytes({longName, -1, 12}));
    EXPECT_EQ(fitted.name, std::string(494, 'a'));
    EXPECT_EQ(fitted.flags, -1);
    EXPECT_EQ(fitted.userSlots, 12);
    EXPECT_EQ(readMapHeader(mapHeaderBytes({std::string("ab\0cd", 5), 0, 1})).name, "ab");
}

TEST(MapHeader, IsKnownByItsMagicOnAWholeHeader) {
    EXPECT_FALSE(startsWithMapHeader("HM3W"));
    EXPECT_FALSE(startsWithMapHeader(std::string(512, '\0')));
    EXPECT_TRUE(startsWithMapHeader("HM3W" + std::string(508, '\0')));
}

}  // namespace
}  // namespace w3x
