// Damaged maps through real runs: whatever a map file claims, the run ends in
// one of the tool's messages, with no copy left and memory in proportion to
// the map, never in a crash or an allocation the size of a lie.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "mapbuilder/byte_writer.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

const std::string& kGeneral = kGeneralMessage;

// The minimal file with the int32 at `offset` (from the end when negative)
// replaced by `value`.
std::string withInt(std::string bytes, long offset, std::int32_t value) {
    const std::size_t at = offset < 0 ? bytes.size() - static_cast<std::size_t>(-offset) : static_cast<std::size_t>(offset);
    ByteWriter w;
    w.i32(value);
    bytes.replace(at, 4, w.bytes());
    return bytes;
}

struct DamageCase {
    const char* name;
    std::string entry;
    std::function<std::string()> bytes;
    std::string message;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

constexpr std::int32_t kTwoBillion = 2000000000;

class DamagedMaps : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedMaps, EndInAMessageWithMemoryInProportion) {
    const DamageCase& c = GetParam();
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, c.entry, c.bytes());
    // A large import makes the map big enough that the process's own start-up
    // memory does not hide what the converters allocate.
    std::mt19937 random(7);
    std::string import(16 << 20, '\0');
    for (char& byte : import) byte = static_cast<char>(random());
    entries.push_back({"war3mapImported\\big.bin", std::move(import)});
    ws.buildMap("m.w3x", entries);
    const long mapKilobytes = static_cast<long>(ws.readFile("m.w3x").size() / 1024);

    const RunResult run = runOnMapMeasured(ws, "m.w3x");
    EXPECT_EQ(run.output, failedTranscript(linesUntilConverting(c.entry), c.message));
    EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
    EXPECT_LT(run.peakMemoryKilobytes, 2 * mapKilobytes)
        << "peak " << run.peakMemoryKilobytes << " KB for a map of " << mapKilobytes << " KB";
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DamagedMaps,
    ::testing::Values(
        // Each file's first count claims two billion records.
        DamageCase{"MapInfoPlayers", "war3map.w3i", [] { return withInt(minimalMapInfo(), -24, kTwoBillion); },
                   kGeneral},
        DamageCase{"MapInfoRandomItemTables", "war3map.w3i",
                   [] { return withInt(minimalMapInfo(), -4, kTwoBillion); }, kGeneral},
        DamageCase{"TriggerCategories", "war3map.wtg", [] { return withInt(minimalTriggers(), 8, kTwoBillion); },
                   kGeneral},
        DamageCase{"TriggerVariables", "war3map.wtg", [] { return withInt(minimalTriggers(), 16, kTwoBillion); },
                   kGeneral},
        DamageCase{"CustomTextEntries", "war3map.wct", [] { return withInt(minimalCustomText(), -4, kTwoBillion); },
                   kGeneral},
        DamageCase{"Units", "war3mapUnits.doo", [] { return withInt(minimalUnits(), 12, kTwoBillion); }, kGeneral},
        DamageCase{"Doodads", "war3map.doo", [] { return withInt(minimalDoodads(), 12, kTwoBillion); }, kGeneral},
        DamageCase{"SpecialDoodads", "war3map.doo", [] { return withInt(minimalDoodads(), -4, kTwoBillion); },
                   kGeneral},
        DamageCase{"Cameras", "war3map.w3c", [] { return withInt(minimalCameras(), 4, kTwoBillion); }, kGeneral},
        DamageCase{"UnitObjects", "war3map.w3u", [] { return withInt(minimalUnitObjects(), 4, kTwoBillion); },
                   kGeneral},
        DamageCase{"CustomUnitObjects", "war3map.w3u", [] { return withInt(minimalUnitObjects(), 8, -1); },
                   kGeneral},
        // Entries of length 0: every converter meets the end of its data at once.
        DamageCase{"EmptyMapInfo", "war3map.w3i", [] { return std::string(); }, kGeneral},
        DamageCase{"EmptyTriggers", "war3map.wtg", [] { return std::string(); }, "Неизвестная версия war3map.wtg!"},
        DamageCase{"EmptyCustomText", "war3map.wct", [] { return std::string(); }, kGeneral},
        DamageCase{"EmptyUnits", "war3mapUnits.doo", [] { return std::string(); }, kGeneral},
        DamageCase{"EmptyDoodads", "war3map.doo", [] { return std::string(); }, kGeneral},
        DamageCase{"EmptyCameras", "war3map.w3c", [] { return std::string(); }, kGeneral},
        DamageCase{"EmptyUnitObjects", "war3map.w3u", [] { return std::string(); }, kGeneral}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
