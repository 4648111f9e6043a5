// war3map.wts: the string a TRIGSTR_n reference names, in the line ends and
// forms the editors and other tools leave.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mapinfo/map_strings.h"

namespace w3x {
namespace {

// Each row pairs a whole string table and a number with the text the lookup must give. The tables
// are written out byte for byte, because line ends and a leading byte order mark are part of what
// is tested.
struct TableCase {
    const char* name;
    std::string table;
    std::uint32_t number;
    // nullopt means the table gives no string for the number, which differs from the empty string
    // of a block with nothing between its braces.
    std::optional<std::string> text;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class StringTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(StringTable, GivesTheTextBetweenTheBraces) {
    const TableCase& c = GetParam();
    EXPECT_EQ(tableString(c.table, c.number), c.text);
}

// The line end before the closing brace is not part of the text, while those between lines are.
// Numbers match by value and in full: 007 answers for 7, but STRING 10, placed first, must not
// answer for 1.
INSTANTIATE_TEST_SUITE_P(
    Strings, StringTable,
    ::testing::Values(
        TableCase{"CrLfWithComment", "STRING 1\r\n// Map name\r\n{\r\nRivers\r\n}\r\n", 1, "Rivers"},
        TableCase{"ByteOrderMarkFirst", "\xEF\xBB\xBFSTRING 1\r\n{\r\nRivers\r\n}\r\n", 1, "Rivers"},
        TableCase{"LineFeeds", "STRING 3\n{\nA\n}\nSTRING 4\n{\nB\n}\n", 4, "B"},
        TableCase{"CarriageReturns", "STRING 4\r{\rB\r}\r", 4, "B"},
        TableCase{"LeadingZerosInTheTable", "STRING 007\r\n{\r\nSeven\r\n}\r\n", 7, "Seven"},
        TableCase{"SeveralLinesKeepTheirEnds", "STRING 1\r\n{\r\nOne\r\nTwo\r\n}\r\n", 1, "One\r\nTwo"},
        TableCase{"EmptyText", "STRING 1\r\n{\r\n}\r\n", 1, ""},
        TableCase{"NumberNotThere", "STRING 1\r\n{\r\nA\r\n}\r\n", 2, std::nullopt},
        TableCase{"BlockNeverClosed", "STRING 1\r\n{\r\nA\r\n", 1, std::nullopt},
        TableCase{"AnotherNumberThatStartsTheSame", "STRING 10\r\n{\r\nTen\r\n}\r\nSTRING 1\r\n{\r\nOne\r\n}\r\n", 1,
                  "One"}),
    [](const auto& info) { return info.param.name; });

TEST(StringReference, IsTrigstrAndDigitsAlone) {
    EXPECT_EQ(triggerStringNumber("TRIGSTR_001"), 1u);
    EXPECT_EQ(triggerStringNumber("TRIGSTR_12"), 12u);
    EXPECT_EQ(triggerStringNumber("TRIGSTR_"), std::nullopt);
    EXPECT_EQ(triggerStringNumber("TRIGSTR_1 and more"), std::nullopt);
    EXPECT_EQ(triggerStringNumber("Rivers"), std::nullopt);
    // Too large for 32 bits, so it must be refused and not wrapped to some other string's number.
    EXPECT_EQ(triggerStringNumber("TRIGSTR_99999999999"), std::nullopt);
}

TEST(StringReference, ResolvesOrStaysAsItIs) {
    const std::string table = "STRING 1\r\n{\r\nRivers\r\n}\r\n";
    EXPECT_EQ(resolvedText("TRIGSTR_001", &table), "Rivers");
    // A well-formed reference that the table lacks stays visible instead of becoming empty.
    EXPECT_EQ(resolvedText("TRIGSTR_002", &table), "TRIGSTR_002");
    EXPECT_EQ(resolvedText("TRIGSTR_001", nullptr), "TRIGSTR_001");
    EXPECT_EQ(resolvedText("Plain name", &table), "Plain name");
}

}  // namespace
}  // namespace w3x
