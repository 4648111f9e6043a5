// 1.31.0's trigger pair through the real binary: a melee map of that editor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapbuilder/mpq_builder.h"
#include "melee_1310_fixtures.h"
#include "support/end_to_end.h"
#include "support/w3i_samples.h"

namespace w3x::testing {
namespace {

// A 1.31.0 melee map through the real binary: its map information of format
// 27 and this trigger pair convert with --full, and stop a plain run as they
// always did.
TEST(Triggers1310, MeleeMapConvertsWithFullAndStopsAPlainRun) {
    std::string catalogue = "[TriggerEvents]\nMapInitializationEvent=0\n[TriggerActions]\n";
    for (const char* action : kMeleeActions) catalogue += std::string(action) + "=0\n";
    std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, "war3map.w3i", w3i::map131GameVersion());
    setEntry(entries, "war3map.wtg", meleeTriggers(kMarker1310));
    setEntry(entries, "war3map.wct", meleeCustomText());

    {
        Workspace ws;
        ws.writeCatalogues(catalogue, catalogue);
        ws.buildMap("m.w3x", entries);
        const RunResult run = runTool(ws, {"--full", "--no-pause", "m.w3x"});
        ASSERT_TRUE(run.output.ends_with(lines({"Завершено!"}))) << run.output;
        const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
        EXPECT_TRUE(converted.at("war3map.w3i") == w3i::map131GameVersionConverted());
        EXPECT_TRUE(converted.at("war3map.wtg") == meleeTriggersConverted());
        EXPECT_TRUE(converted.at("war3map.wct") == meleeCustomTextConverted());
    }
    {
        Workspace ws;
        ws.writeCatalogues(catalogue, catalogue);
        ws.buildMap("m.w3x", entries);
        const RunResult run = runOnMap(ws, "m.w3x");
        EXPECT_EQ(run.output, failedTranscript(linesUntilConverting("war3map.w3i"), kGeneralMessage));
        EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
    }
}

}  // namespace
}  // namespace w3x::testing
