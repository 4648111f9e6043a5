// The bundled sample map: a 1.32 map with every kind of data the tool changes.
// Its converted entries must match the hand-checked descriptions in
// samples/sample132/expected byte for byte.

#include <gtest/gtest.h>

#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

const std::string kSamples = std::string(W3X126_SOURCE_DIR) + "/samples";

TEST(Sample, CommittedMapsMatchTheirDescriptions) {
    for (const std::string name : {"132", "200"}) {
        const mapbuilder::Manifest manifest = mapbuilder::loadManifest(kSamples + "/sample" + name + "/manifest.txt");
        const auto archived = mapbuilder::readArchive(kSamples + "/Sample" + name + ".w3x");
        for (const mapbuilder::ArchiveEntry& entry : manifest.entries) {
            ASSERT_TRUE(archived.count(entry.name)) << entry.name;
            EXPECT_TRUE(archived.at(entry.name) == entry.bytes)
                << entry.name << " differs from its description: rebuild samples/Sample" << name << ".w3x";
        }
    }
}

TEST(Sample, ConvertsToTheExpectedEntries) {
    Workspace ws;
    ws.writeFile("TriggerData_JNGP_32.txt", mapbuilder::readFileBytes(kSamples + "/TriggerData_JNGP_32.txt"));
    ws.writeFile("TriggerData_JNGP_26.txt", mapbuilder::readFileBytes(kSamples + "/TriggerData_JNGP_26.txt"));
    ws.writeFile("Sample132.w3x", mapbuilder::readFileBytes(kSamples + "/Sample132.w3x"));

    const RunResult run = runOnMap(ws, "Sample132.w3x");
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));

    const mapbuilder::Manifest expected = mapbuilder::loadManifest(kSamples + "/sample132/expected/manifest.txt");
    const auto converted = mapbuilder::readArchive(ws.path("Sample132_CONVERTED.w3x"));
    for (const mapbuilder::ArchiveEntry& entry : expected.entries) {
        ASSERT_TRUE(converted.count(entry.name)) << entry.name;
        EXPECT_EQ(converted.at(entry.name), entry.bytes) << entry.name;
    }
}

}  // namespace
}  // namespace w3x::testing
