// war3map.w3i of the 1.31.0 and 2.0 editors (formats 26, 27, 32 and 33): read
// in their own layouts by the full conversion's converter and written as
// format 25, while the plain converter keeps refusing or misreading them.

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

testing::Conversion convertFull(const std::string& input) {
    return testing::convertInProcess(convertMapInfoWithNewerEditors, input);
}

testing::Conversion convertPlain(const std::string& input) {
    return testing::convertInProcess(convertMapInfo, input);
}

struct NewerCase {
    const char* name;
    std::string input;
    std::string expected;
    std::int32_t gameVersion;
    std::int32_t editorVersion;
    std::string plainStop;  // what the plain converter stops with on the same file
};

void PrintTo(const NewerCase& c, std::ostream* os) { *os << c.name; }

class NewerMapInfo : public ::testing::TestWithParam<NewerCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, NewerMapInfo,
    ::testing::Values(
        NewerCase{"Format26FrozenThrone", map131Tft(), map131TftConverted(), 0, 6071, kCorruptMap},
        NewerCase{"Format26ReignOfChaos", map131Roc(), map131RocConverted(), 0, 6071, kCorruptMap},
        NewerCase{"Format27", map131GameVersion(), map131GameVersionConverted(), 131, 6071, kCorruptMap},
        NewerCase{"Format32", map203Ptr(), map203PtrConverted(), 200, 6116, kMapTooNew},
        NewerCase{"Format33", map204(), map204Converted(), 200, 6117, kMapTooNew}),
    [](const auto& info) { return info.param.name; });

// Written as format 25 with the newer fields gone and the flags as they were,
// and that output is a complete format 25 file: the plain reader takes every
// byte of it.
TEST_P(NewerMapInfo, FullConverterWritesFormat25) {
    const NewerCase& c = GetParam();
    setMapVersions(-7, -7);
    CStreamReader stream(c.input);
    convertMapInfoWithNewerEditors(stream);
    const std::string output = stream.contents();
    EXPECT_TRUE(bytesMatch(output, c.expected));
    EXPECT_EQ(mapGameVersion(), c.gameVersion);
    EXPECT_EQ(mapEditorVersion(), c.editorVersion);

    CStreamReader again(output);
    readMapInfo(again);
    EXPECT_FALSE(again.fail());
    EXPECT_EQ(again.bytesLeft(), 0u);
    EXPECT_EQ(mapEditorVersion(), kEditorVersion126);
    mapInfo = MapInfo{};
}

// The plain run predates these formats: 26 and 27 are misread in the short
// layout and end in the general message, 32 and 33 are refused.
TEST_P(NewerMapInfo, PlainConverterStaysAsItWas) {
    const NewerCase& c = GetParam();
    const testing::Conversion plain = convertPlain(c.input);
    EXPECT_EQ(plain.stopped, c.plainStop);
    EXPECT_EQ(plain.output, "");
}

// Wherever the file is cut, including inside the zoom fields and the trailing
// int32, the full converter stops with the general message.
TEST_P(NewerMapInfo, EveryCutFileStops) {
    const std::string& input = GetParam().input;
    for (std::size_t length = 0; length < input.size(); ++length) {
        ASSERT_EQ(convertFull(input.substr(0, length)).stopped, kCorruptMap) << "cut at " << length;
    }
}

// For every format the plain run reads right, the full converter writes the
// same bytes, publishes the same versions and stops with the same message.
TEST(NewerMapInfoFormats, OlderFormatsConvertAsInThePlainRun) {
    const std::string samples[] = {
        map132(),
        head(30, 2, 6090) + gameVersion(1, 32, 0, 16000) + mapArea() + longPresentation() + scriptLanguage() +
            players({0, 1, 2}, false) + forcesToUnitTables() + randomItemTables(),
        head(28, 5, 6105) + gameVersion(1, 31, 1, 12173) + mapArea() + longPresentation() + scriptLanguage() +
            players({0, 1}, false) + forcesToUnitTables() + randomItemTables(),
        head(25, 9, 6052) + mapArea() + longPresentation() + players({0, 1, 2, 3}, false) + forcesToUnitTables() +
            randomItemTables() + "trailing",
        head(24, 1, 6040) + mapArea() + shortPresentation() + players({0, 1}, false) + forcesToUnitTables(),
        head(18, 1, 6011) + mapArea() + shortPresentation() + players({0}, false) + forcesToUnitTables(),
        map132().substr(0, 300),
    };
    for (const std::string& sample : samples) {
        setMapVersions(-7, -7);
        const testing::Conversion plain = convertPlain(sample);
        const std::int32_t plainGame = mapGameVersion();
        const std::int32_t plainEditor = mapEditorVersion();
        setMapVersions(-7, -7);
        const testing::Conversion full = convertFull(sample);
        EXPECT_TRUE(bytesMatch(full.output, plain.output));
        EXPECT_EQ(full.stopped, plain.stopped);
        EXPECT_EQ(mapGameVersion(), plainGame);
        EXPECT_EQ(mapEditorVersion(), plainEditor);
    }
}

// Above 33 the full converter refuses the file as the plain one refuses 32,
// before anything else is read and leaving the versions alone.
TEST(NewerMapInfoFormats, Above33Stops) {
    for (const std::int32_t format : {34, 35, INT_MAX}) {
        w3i::expectRefusedAsTooNew(convertMapInfoWithNewerEditors, format, 600);
    }
}

// What the check report relies on: which formats each reading takes in their
// own layout.
TEST(NewerMapInfoFormats, FormatsReadByEachRun) {
    struct Row {
        std::int32_t format;
        bool plain;
        bool full;
    };
    const Row rows[] = {{INT_MIN, true, true}, {18, true, true},   {25, true, true},   {26, false, true},
                        {27, false, true},     {28, true, true},   {31, true, true},   {32, false, true},
                        {33, false, true},     {34, false, false}, {INT_MAX, false, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(mapInfoFormatRead(row.format, w3x::Conversion::Plain), row.plain) << row.format;
        EXPECT_EQ(mapInfoFormatReadByFull(row.format), row.full) << row.format;
    }
}

struct CountCase {
    const char* name;
    std::string input;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class NewerMapInfoCounts : public ::testing::TestWithParam<CountCase> {};

// A count that cannot be true never sizes a list, wherever the newer fields
// move it to.
TEST_P(NewerMapInfoCounts, StopWithGeneralMessage) {
    EXPECT_EQ(convertFull(GetParam().input).stopped, kCorruptMap);
}

// A format 33 file up to its player count.
std::string map204UpToPlayers() {
    return head(33, 1, 6117) + gameVersion(2, 0, 4, 23745) + mapArea() + longPresentation(0) + scriptLanguage() +
           reforgedModes() + cameraZoom({1250, 1250, 1250});
}

// A format 26 file up to its random item table count.
std::string map131UpToItemTables() {
    return head(26, 1, 6071) + mapArea() + longPresentation(0) + players({0}, false) + forcesToUnitTables();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NewerMapInfoCounts,
    ::testing::Values(
        CountCase{"Format33PlayersHuge", map204UpToPlayers() + ByteWriter().i32(INT_MAX).bytes() + std::string(64, '\0')},
        CountCase{"Format33PlayersNegative", map204UpToPlayers() + ByteWriter().i32(-1).bytes() + std::string(64, '\0')},
        CountCase{"Format26ItemTablesHuge", map131UpToItemTables() + ByteWriter().i32(INT_MAX).i32(0).bytes()},
        CountCase{"Format26ItemTablesNegative", map131UpToItemTables() + ByteWriter().i32(-1).i32(0).bytes()},
        CountCase{"Format27SetsHuge", head(27, 1, 6071) + gameVersion(1, 31, 0, 11527) + mapArea() +
                                          longPresentation(0) + players({0}, false) + forcesToUnitTables() +
                                          ByteWriter().i32(1).i32(0).text("T").i32(INT_MAX).i32(0).bytes()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
