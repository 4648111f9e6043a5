// war3map.w3u: the same layout back, with the "utco" rule for 24-slot maps.

#include "mapinfo/unit_object_data.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/fatal_error.h"
#include "mapbuilder/byte_writer.h"
#include "mapinfo/map_versions_set.h"
#include "support/bytes_match.h"
#include "support/console_texts.h"
#include "support/in_process.h"

namespace w3x {
namespace {

using mapbuilder::ByteWriter;
using testing::bytesMatch;

const std::string kCorruptMap = testing::win1251(testing::kGeneralMessage);

// Modifications, each: field id, value type, value, end token.
std::string intMod(const std::string& id, std::int32_t value) {
    return ByteWriter().id(id).i32(0).i32(value).id("\0\0\0\0").bytes();
}

// A file holding `mods` (count of them) in a standard unit and in a custom
// one, and some bytes behind the custom table that the conversion drops.
std::string unitFile(std::int32_t count, const std::string& mods, const std::string& behind = "") {
    ByteWriter w;
    w.i32(2);
    w.i32(2).id("hfoo").id(std::string(4, '\0')).i32(count).raw(mods);  // standard table
    w.id("hpea").id(std::string(4, '\0')).i32(0);                       // no modifications
    w.i32(1).id("hkni").id("h000").i32(count).raw(mods);                // custom table
    w.raw(behind);
    return w.bytes();
}

struct UtcoCase {
    const char* name;
    std::int32_t editorVersion;
    std::int32_t count;
    std::string in;
    std::string out;
};

void PrintTo(const UtcoCase& c, std::ostream* os) { *os << c.name; }

class UnitObjectConversion : public ::testing::TestWithParam<UtcoCase> {};

TEST_P(UnitObjectConversion, LowersTeamColourOfHigherSlots) {
    const UtcoCase& c = GetParam();
    setMapVersions(132, c.editorVersion);
    CStreamReader stream(unitFile(c.count, c.in, "behind the tables"));
    convertUnitObjectData(stream);
    EXPECT_TRUE(bytesMatch(stream.contents(), unitFile(c.count, c.out)));
}

INSTANTIATE_TEST_SUITE_P(
    Utco, UnitObjectConversion,
    ::testing::Values(
        UtcoCase{"TwelveToZero", 6060, 1, intMod("utco", 12), intMod("utco", 0)},
        UtcoCase{"TwentyThreeToEleven", 6112, 1, intMod("utco", 23), intMod("utco", 11)},
        UtcoCase{"TwentyFourToTwelve", 6060, 1, intMod("utco", 24), intMod("utco", 12)},
        UtcoCase{"ElevenZeroNegativeStay", 6060, 3, intMod("utco", 11) + intMod("utco", 0) + intMod("utco", -20),
                 intMod("utco", 11) + intMod("utco", 0) + intMod("utco", -20)},
        UtcoCase{"Editor6059Stays", 6059, 1, intMod("utco", 23), intMod("utco", 23)},
        UtcoCase{"EditorZeroStays", 0, 1, intMod("utco", 23), intMod("utco", 23)},
        // Reals (types 1 and 2) and texts keep their bits, 23.0 and "23" too.
        UtcoCase{"RealAndTextStay", 6112, 3,
                 ByteWriter().id("utco").i32(1).f32(23.0f).id("\0\0\0\0").id("utco").i32(2).f32bits(0x7fa00001u)
                         .id("\0\0\0\0").id("utco").i32(3).text("23").id("\0\0\0\0").bytes(),
                 ByteWriter().id("utco").i32(1).f32(23.0f).id("\0\0\0\0").id("utco").i32(2).f32bits(0x7fa00001u)
                         .id("\0\0\0\0").id("utco").i32(3).text("23").id("\0\0\0\0").bytes()},
        UtcoCase{"OtherIdsStay", 6112, 5,
                 intMod("UTCO", 23) + intMod("Utco", 23) + intMod("utcO", 23) + intMod("utc0", 23) +
                     intMod("uhpm", 23),
                 intMod("UTCO", 23) + intMod("Utco", 23) + intMod("utcO", 23) + intMod("utc0", 23) +
                     intMod("uhpm", 23)},
        // Type 7 holds no value: the next modification starts right after
        // its end token, and is still lowered.
        UtcoCase{"TypeSevenHasNoValue", 6112, 2,
                 ByteWriter().id("umvt").i32(7).id("uend").bytes() + intMod("utco", 13),
                 ByteWriter().id("umvt").i32(7).id("uend").bytes() + intMod("utco", 1)},
        UtcoCase{"NoModifications", 6112, 0, "", ""}),
    [](const auto& info) { return info.param.name; });

std::string stopMessage(const std::string& input) {
    return testing::convertInProcess(convertUnitObjectData, input).stopped;
}

TEST(UnitObjectDamage, EveryCutFileStops) {
    setMapVersions(132, 6112);
    const std::string sample = unitFile(
        3, intMod("utco", 14) + ByteWriter().id("unam").i32(3).text("Knight").id("\0\0\0\0").bytes() +
               ByteWriter().id("uabr").i32(7).id("\0\0\0\0").bytes());
    for (std::size_t length = 0; length < sample.size(); ++length) {
        ASSERT_EQ(stopMessage(sample.substr(0, length)), kCorruptMap) << "cut at " << length;
    }
}

TEST(UnitObjectDamage, CountsThatCannotBeTrueStop) {
    const std::string padding(64, '\0');
    const std::string cases[] = {
        ByteWriter().i32(2).i32(-1).bytes(),
        ByteWriter().i32(2).i32(2000000000).bytes(),
        ByteWriter().i32(2).i32(0).i32(INT32_MIN).bytes(),
        ByteWriter().i32(2).i32(1).id("hfoo").id("").i32(-1).bytes(),
        ByteWriter().i32(2).i32(0).i32(1).id("hfoo").id("h000").i32(INT32_MAX).bytes(),
    };
    for (const std::string& input : cases) EXPECT_EQ(stopMessage(input + padding), kCorruptMap);
}

// The format decides the layout: 1 and 2 are read, 3 (whose objects have a
// set count and flag after their ids) belongs to a newer editor, and a format
// no editor wrote is not guessed at.
TEST(UnitObjectFormats, OnlyFormatsOneAndTwoAreRead) {
    setMapVersions(132, 6112);
    const std::string body = ByteWriter().i32(1).id("hfoo").id(std::string(4, '\0')).i32(1).bytes() +
                             intMod("umvs", 300) + ByteWriter().i32(0).bytes();
    for (const std::int32_t format : {1, 2}) {
        const std::string file = ByteWriter().i32(format).bytes() + body;
        EXPECT_EQ(testing::convertInProcess(convertUnitObjectData, file).output, file) << "format " << format;
    }
    EXPECT_EQ(stopMessage(ByteWriter().i32(3).bytes() + body), testing::win1251("Версия карты выше 1.32 не поддерживается!"));
    for (const std::int32_t format : {0, 4, -1}) {
        EXPECT_EQ(stopMessage(ByteWriter().i32(format).bytes() + body), kCorruptMap) << "format " << format;
    }
}

}  // namespace
}  // namespace w3x
