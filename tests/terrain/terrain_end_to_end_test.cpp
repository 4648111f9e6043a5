// war3map.w3e through the real binary with --full, on the minimal map with a
// terrain added: a version 12 terrain of 16 ground tile types becomes version
// 11 after the plain seven entries, with its own four progress lines; a
// version 11 terrain is left alone and prints nothing; one that version 11
// cannot hold stops the run with the terrain's message and leaves no copy.
// A plain run never touches the terrain.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapbuilder/mpq_builder.h"
#include "support/bytes_match.h"
#include "support/end_to_end.h"
#include "terrain/terrain_fixtures.h"

namespace w3x::testing {
namespace {

using namespace terrain_fixtures;

const std::string kTerrainEntry = "war3map.w3e";

std::vector<std::string> plainEntryLines() {
    std::vector<std::string> all = startLines();
    for (const std::string& entry : kConvertedEntries) {
        for (std::string& line : entryLines(entry)) all.push_back(std::move(line));
    }
    return all;
}

// Builds m.w3x from the minimal entries and `terrain`, and runs the tool on
// it with `args` before the map's name.
RunResult runWithTerrain(const Workspace& ws, const std::string& terrain, std::vector<std::string> args) {
    std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, kTerrainEntry, terrain);
    ws.buildMap("m.w3x", entries);
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    args.push_back("m.w3x");
    return runTool(ws, args);
}

struct ConvertedCase {
    const char* name;
    std::string input;
    std::string expected;  // the converted map's war3map.w3e
    bool step;             // the terrain's four lines follow the plain seven
};

void PrintTo(const ConvertedCase& c, std::ostream* os) { *os << c.name; }

class TerrainFullRun : public ::testing::TestWithParam<ConvertedCase> {};

TEST_P(TerrainFullRun, WritesVersion11) {
    const ConvertedCase& c = GetParam();
    Workspace ws;
    const RunResult run = runWithTerrain(ws, c.input, {"--full"});

    std::vector<std::string> expected = plainEntryLines();
    if (c.step) {
        for (std::string& line : entryLines(kTerrainEntry)) expected.push_back(std::move(line));
    }
    const std::string before = lines(expected);
    ASSERT_EQ(run.output.substr(0, before.size()), before) << run.output;
    const std::string after = run.output.substr(before.size());
    EXPECT_EQ(after.find(win1251("Открытие ")), std::string::npos) << after;
    EXPECT_TRUE(after.ends_with(lines({"Завершено!", pauseLine()}))) << after;

    const std::string converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x")).at(kTerrainEntry);
    EXPECT_TRUE(bytesMatch(converted, c.expected));
    expectReadsAsVersion11(converted);
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainFullRun,
    ::testing::Values(ConvertedCase{"Version12SixteenGroundTileTypes",
                                    terrainFile(12, 16, cornersOf(sixteenTextures(), true), 4),
                                    terrainFile(11, 16, cornersOf(sixteenTextures(), false), 4), true},
                      ConvertedCase{"Version11LeftAlone", terrainFile(11, 16, cornersOf(sixteenTextures(), false), 4),
                                    terrainFile(11, 16, cornersOf(sixteenTextures(), false), 4), false}),
    [](const auto& info) { return info.param.name; });

struct StoppedCase {
    const char* name;
    std::string input;
    std::string message;  // UTF-8
    // A damaged file stops the full conversion's look at the map, before the
    // first entry; a file it reads but cannot write stops the terrain step.
    bool beforeTheEntries = false;
};

void PrintTo(const StoppedCase& c, std::ostream* os) { *os << c.name; }

class TerrainFullRunStops : public ::testing::TestWithParam<StoppedCase> {};

TEST_P(TerrainFullRunStops, WithTheTerrainMessageAndNoCopy) {
    const StoppedCase& c = GetParam();
    Workspace ws;
    const RunResult run = runWithTerrain(ws, c.input, {"--full"});

    std::vector<std::string> before = startLines();
    if (!c.beforeTheEntries) {
        before = plainEntryLines();
        const std::vector<std::string> four = entryLines(kTerrainEntry);
        before.insert(before.end(), four.begin(), four.begin() + 3);  // open, read, convert
    }
    EXPECT_EQ(run.output, failedTranscript(before, c.message));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(ws.files(), (std::set<std::string>{"TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt", "m.w3x"}));
}

std::vector<CornerMapping> everyFlagWithCorner4(std::uint16_t textureAndFlags) {
    std::vector<CornerMapping> corners = kEveryFlag;
    corners[4].version12 = textureAndFlags;
    return corners;
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainFullRunStops,
    ::testing::Values(StoppedCase{"SeventeenGroundTileTypes", terrainFile(12, 17, cornersOf(kEveryFlag, true), 3),
                                  "Ландшафт карты нельзя записать для 1.26: в нём больше 16 типов почвы!"},
                      StoppedCase{"Texture16", terrainFile(12, 16, cornersOf(everyFlagWithCorner4(0x0010), true), 3),
                                  "Ландшафт карты нельзя записать для 1.26: в нём больше 16 типов почвы!"},
                      StoppedCase{"Bit10", terrainFile(12, 16, cornersOf(everyFlagWithCorner4(0x0400), true), 3),
                                  "Ландшафт карты нельзя записать для 1.26: в нём есть данные, которых 1.26 не "
                                  "знает!"},
                      StoppedCase{"Damaged", terrainFile(12, 16, cornersOf(kEveryFlag, true), 3) + "x",
                                  kGeneralMessage, true}),
    [](const auto& info) { return info.param.name; });

// Without --full the terrain stays as it is, even one version 11 cannot hold.
TEST(TerrainPlainRun, LeavesVersion12Alone) {
    Workspace ws;
    const std::string terrain = terrainFile(12, 17, cornersOf(kEveryFlag, true), 3);
    const RunResult run = runWithTerrain(ws, terrain, {});
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));
    EXPECT_TRUE(bytesMatch(mapbuilder::readArchive(ws.path("m_CONVERTED.w3x")).at(kTerrainEntry), terrain));
}

}  // namespace
}  // namespace w3x::testing
