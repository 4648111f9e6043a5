// The bundled sample map: a 1.32 map with every kind of data the tool changes.
// Its converted entries must match the hand-checked descriptions in
// samples/sample132/expected byte for byte.

#include <gtest/gtest.h>

#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

// The tests first hold the sample archives against their manifests, then use them as input for the
// tool. One conversion is compared with a manifest of expected entries, and the SecondRun table
// feeds a converted map back in and compares the two results entry by entry. The conversions work
// on copies inside a Workspace, as the tool writes its output next to its input. W3X126_SOURCE_DIR
// must be defined by the build as a string literal.
const std::string kSamples = std::string(W3X126_SOURCE_DIR) + "/samples";

TEST(Sample, CommittedMapsMatchTheirDescriptions) {
    for (const std::string name : {"132", "200"}) {
        const mapbuilder::Manifest manifest = mapbuilder::loadManifest(kSamples + "/sample" + name + "/manifest.txt");
        const auto archived = mapbuilder::readArchive(kSamples + "/Sample" + name + ".w3x");
        // The manifest decides what is compared; an entry found only in the archive is not looked
        // at.
        for (const mapbuilder::ArchiveEntry& entry : manifest.entries) {
            ASSERT_TRUE(archived.count(entry.name)) << entry.name;
            // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message,
            // which names the entry instead.
            EXPECT_TRUE(archived.at(entry.name) == entry.bytes)
                << entry.name << " differs from its description: rebuild samples/Sample" << name << ".w3x";
        }
    }
}

TEST(Sample, ConvertsToTheExpectedEntries) {
    Workspace ws;
    writeSampleCatalogues(ws);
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

// A converted map converts again to itself: the second run, plain or full,
// writes the same bytes into every entry the first one wrote. The trigger
// file holds the notes the first run put in place of the functions 1.26
// lacks, which the second reads as functions without parameters.
struct SecondRunCase {
    const char* name;
    const char* sample;
    // The options of each run, without --no-pause and the map, which the test appends. An empty
    // list means a plain run.
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> compared;
};

void PrintTo(const SecondRunCase& c, std::ostream* os) { *os << c.name; }

class SecondRun : public ::testing::TestWithParam<SecondRunCase> {};

TEST_P(SecondRun, ChangesNothing) {
    const SecondRunCase& c = GetParam();
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.writeFile("m.w3x", mapbuilder::readFileBytes(kSamples + "/" + c.sample));
    // Takes args by value so that it can append to them. ASSERT_TRUE needs a function returning
    // void and leaves only this lambda, not the test.
    const auto run = [&](std::vector<std::string> args, const std::string& map) {
        args.insert(args.end(), {"--no-pause", map});
        const RunResult result = runTool(ws, args);
        // Only the last line is checked, so the same test serves plain and full runs.
        ASSERT_TRUE(result.output.ends_with(lines({"Завершено!"}))) << map << "\n" << result.output;
    };
    run(c.first, "m.w3x");
    // The new name makes the second run write again_CONVERTED.w3x, so the first result stays
    // available for the comparison.
    ws.writeFile("again.w3x", ws.readFile("m_CONVERTED.w3x"));
    run(c.second, "again.w3x");

    const auto once = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    const auto twice = mapbuilder::readArchive(ws.path("again_CONVERTED.w3x"));
    for (const std::string& name : c.compared) {
        ASSERT_TRUE(once.count(name) && twice.count(name)) << name;
        EXPECT_TRUE(once.at(name) == twice.at(name)) << name << " changed in the second run";
    }
}

// Adds the two entries that are compared as well when both runs use --full.
std::vector<std::string> withFullEntries(std::vector<std::string> names) {
    names.insert(names.end(), {"war3map.w3s", "war3map.j"});
    return names;
}

// FullThenPlain compares only the plain list, although its first run is a full one.
INSTANTIATE_TEST_SUITE_P(
    Samples, SecondRun,
    ::testing::Values(SecondRunCase{"PlainTwice", "Sample132.w3x", {}, {}, kConvertedEntries},
                      SecondRunCase{"FullTwice", "Sample132.w3x", {"--full"}, {"--full"},
                                    withFullEntries(kConvertedEntries)},
                      SecondRunCase{"FullThenPlain", "Sample132.w3x", {"--full"}, {}, kConvertedEntries},
                      SecondRunCase{"Sample200FullTwice", "Sample200.w3x", {"--full"}, {"--full"}, [] {
                                        // The lambda is called on the spot because insert returns
                                        // an iterator, so the longer list cannot be built in a
                                        // single expression from it.
                                        std::vector<std::string> names = withFullEntries(kConvertedEntries);
                                        names.insert(names.end(), {"war3map.w3a", "war3map.w3e"});
                                        return names;
                                    }()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
