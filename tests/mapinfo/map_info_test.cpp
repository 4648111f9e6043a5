// war3map.w3i: every format version in, format 25 out.

#include "mapinfo/map_info.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "driver/fatal_error.h"
#include "mapbuilder/byte_writer.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "support/w3i_samples.h"
#include "support/bytes_match.h"
#include "support/console_texts.h"
#include "support/in_process.h"

namespace w3x {
namespace {

using mapbuilder::ByteWriter;
using testing::bytesMatch;
using namespace w3i;

const std::string kCorruptMap = testing::win1251(testing::kGeneralMessage);
const std::string kMapTooNew = testing::win1251("Версия карты выше 1.32 не поддерживается!");

// The message a conversion stops with, or "" when it completes.
std::string stopMessage(const std::string& input) { return testing::convertInProcess(convertMapInfo, input).stopped; }

struct ConvertCase {
    const char* name;
    std::string input;
    std::string expected;
    std::int32_t gameVersion;
    std::int32_t editorVersion;  // as saved, whatever the output says
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class MapInfoConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(MapInfoConversion, WritesFormat25AndPublishesVersions) {
    const ConvertCase& c = GetParam();
    setMapVersions(-7, -7);
    CStreamReader stream(c.input);
    convertMapInfo(stream);
    EXPECT_TRUE(bytesMatch(stream.contents(), c.expected));
    EXPECT_EQ(mapGameVersion(), c.gameVersion);
    EXPECT_EQ(mapEditorVersion(), c.editorVersion);
}

// Random unit and item tables made of the smallest records there are, filling
// the file to its end: a count check must not ask more bytes of them than
// they take.
std::string tightTables() {
    ByteWriter w;
    w.i32(0).i32(0).i32(0).i32(0);                   // players, forces, upgrades, techs
    w.i32(1).i32(7).text("").i32(0).i32(12);          // a unit table without positions, 12 rows
    for (int i = 0; i < 12; ++i) w.i32(i);
    w.i32(1).i32(0).text("").i32(4).i32(0).i32(0).i32(0).i32(0);  // an item table, 4 empty sets
    return w.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Versions, MapInfoConversion,
    ::testing::Values(
        // Players 0 to 23 in order: 0 to 11 stay.
        ConvertCase{"Map132", map132(), map132Converted(), 132, 6112},
        // Format 30 has the game version block and the script language, but
        // not the fields that 31 adds.
        ConvertCase{"Format30",
                    head(30, 2, 6090) + gameVersion(1, 32, 0, 16000) + mapArea() + longPresentation() +
                        scriptLanguage() + players({0, 1, 2}, false) + forcesToUnitTables() + randomItemTables(),
                    head(25, 2, 6059) + mapArea() + longPresentation() + players({0, 1, 2}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    132, 6090},
        ConvertCase{"Format28Game131",
                    head(28, 5, 6105) + gameVersion(1, 31, 1, 12173) + mapArea() + longPresentation() +
                        scriptLanguage() + players({0, 1}, false) + forcesToUnitTables() + randomItemTables(),
                    head(25, 5, 6059) + mapArea() + longPresentation() + players({0, 1}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    131, 6105},
        // Only the editor version changes; bytes behind the last section go.
        ConvertCase{"Format25KeepsLayout",
                    head(25, 9, 6052) + mapArea() + longPresentation() + players({0, 1, 2, 3}, false) +
                        forcesToUnitTables() + randomItemTables() + "trailing",
                    head(25, 9, 6059) + mapArea() + longPresentation() + players({0, 1, 2, 3}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    0, 6052},
        // Below 28 only 25 has the long block: a 27 is read short and without
        // random item tables, so the tables behind it are never taken.
        ConvertCase{"Format27IsShort",
                    head(27, 1, 6031) + mapArea() + shortPresentation() + players({0, 1}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    head(25, 1, 6059) + mapArea() + shortPresentationAsLong() + players({0, 1}, false) +
                        forcesToUnitTables() + ByteWriter().i32(0).bytes(),
                    0, 6031},
        ConvertCase{"Format18GainsFixedValues",
                    head(18, 1, 6011) + mapArea() + shortPresentation() + players({0}, false) +
                        forcesToUnitTables(),
                    head(25, 1, 6059) + mapArea() + shortPresentationAsLong() + players({0}, false) +
                        forcesToUnitTables() + ByteWriter().i32(0).bytes(),
                    0, 6011},
        ConvertCase{"PlayersAboveElevenScattered",
                    head(31, 1, 6112) + gameVersion(1, 32, 10, 18820) + mapArea() + longPresentation() +
                        scriptLanguage() + reforgedModes() + players({12, 0, 13, 14, 1, 23, 11, 2, 20}, true) +
                        forcesToUnitTables() + randomItemTables(),
                    head(25, 1, 6059) + mapArea() + longPresentation() + players({0, 1, 11, 2}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    132, 6112},
        // Numbers are compared as signed values; a negative one stays.
        ConvertCase{"OnlyPlayersAboveEleven",
                    head(25, 1, 6059) + mapArea() + longPresentation() + players({-1, 12, 0x7fffffff}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    head(25, 1, 6059) + mapArea() + longPresentation() + players({-1}, false) +
                        forcesToUnitTables() + randomItemTables(),
                    0, 6059},
        ConvertCase{"TightTables", head(25, 1, 6059) + mapArea() + longPresentation() + tightTables(),
                    head(25, 1, 6059) + mapArea() + longPresentation() + tightTables(), 0, 6059}),
    [](const auto& info) { return info.param.name; });

// A newer format stops the run before anything else is read: here there is
// nothing else, which would otherwise be a damaged file.
TEST(MapInfoFormat, Above31Stops) {
    for (const std::int32_t format : {32, 33, INT_MAX}) w3i::expectRefusedAsTooNew(convertMapInfo, format, 0);
}

// Wherever a file is cut, some read runs short, and the reader stops with the
// general message instead of writing.
TEST(MapInfoDamage, EveryCutFileStops) {
    const std::string samples[] = {
        map132(),
        head(18, 1, 6011) + mapArea() + shortPresentation() + players({0, 1}, false) + forcesToUnitTables(),
    };
    for (const std::string& sample : samples) {
        for (std::size_t length = 0; length < sample.size(); ++length) {
            ASSERT_EQ(stopMessage(sample.substr(0, length)), kCorruptMap) << "cut at " << length;
        }
    }
}

struct CountCase {
    const char* name;
    std::string sections;  // everything behind the presentation block of a format 25 file
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class MapInfoCounts : public ::testing::TestWithParam<CountCase> {};

// A count that cannot be true never sizes a list.
TEST_P(MapInfoCounts, StopWithGeneralMessage) {
    const std::string input =
        head(25, 1, 6059) + mapArea() + longPresentation() + GetParam().sections + std::string(64, '\0');
    EXPECT_EQ(stopMessage(input), kCorruptMap);
}

// No players, forces, upgrades or techs.
ByteWriter noPlayersToTechs() {
    ByteWriter w;
    w.i32(0).i32(0).i32(0).i32(0);
    return w;
}

// One random unit table, up to its position count.
ByteWriter unitTableHead() {
    ByteWriter w = noPlayersToTechs();
    w.i32(1).i32(0).text("T");
    return w;
}

// No random unit tables, one random item table, up to its set count.
ByteWriter itemTableHead() {
    ByteWriter w = noPlayersToTechs();
    w.i32(0).i32(1).i32(0).text("T");
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MapInfoCounts,
    ::testing::Values(CountCase{"PlayersTwoBillion", ByteWriter().i32(2000000000).bytes()},
                      CountCase{"PlayersNegative", ByteWriter().i32(-1).bytes()},
                      CountCase{"ForcesNegative", ByteWriter().i32(0).i32(-3).bytes()},
                      CountCase{"UpgradesHuge", ByteWriter().i32(0).i32(0).i32(INT_MAX).bytes()},
                      CountCase{"TechsNegative", ByteWriter().i32(0).i32(0).i32(0).i32(INT_MIN).bytes()},
                      CountCase{"UnitTablesHuge", noPlayersToTechs().i32(INT_MAX).bytes()},
                      CountCase{"PositionsHuge", unitTableHead().i32(INT_MAX).bytes()},
                      CountCase{"PositionsNegative", unitTableHead().i32(-1).bytes()},
                      CountCase{"RowsHuge", unitTableHead().i32(2).i32(0).i32(1).i32(INT_MAX).bytes()},
                      CountCase{"RowsNegative", unitTableHead().i32(0).i32(-1).bytes()},
                      CountCase{"ItemTablesNegative", noPlayersToTechs().i32(0).i32(-1).bytes()},
                      CountCase{"SetsHuge", itemTableHead().i32(INT_MAX).bytes()},
                      CountCase{"ItemsHuge", itemTableHead().i32(1).i32(INT_MAX).bytes()},
                      CountCase{"ItemsNegative", itemTableHead().i32(1).i32(-2).bytes()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
