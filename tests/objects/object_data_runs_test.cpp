// Object data of the 1.33 and later editors through the real binary: a plain
// run stops on format 3 before it changes anything, leaving an earlier
// converted copy as it was; --full writes the same files as format 2. A
// format no editor wrote stops both.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;

const std::string kEarlierCopy = "the converted map of an earlier run";

// One custom object with one integer modification, in `format`; abilities
// carry a level and a data column in each modification, units do not.
std::string objectFile(std::int32_t format, const std::string& baseId, const std::string& newId,
                       const std::string& field, bool levelAndColumn) {
    ByteWriter w;
    w.i32(format).i32(0).i32(1).id(baseId).id(newId);
    if (format == 3) w.i32(1).i32(0);  // one set, set flag 0
    w.i32(1).id(field).i32(0);
    if (levelAndColumn) w.i32(1).i32(0);
    w.i32(300).i32(0);
    return w.bytes();
}

struct NewerMap {
    const char* name;
    std::string entry;
    std::string baseId;
    std::string newId;
    std::string field;
    bool levelAndColumn;
};

void PrintTo(const NewerMap& c, std::ostream* os) { *os << c.name; }

class NewerObjectData : public ::testing::TestWithParam<NewerMap> {
protected:
    std::string file(std::int32_t format) const {
        const NewerMap& c = GetParam();
        return objectFile(format, c.baseId, c.newId, c.field, c.levelAndColumn);
    }
    // The minimal map with the kind's file in `format`; no war3map.w3u when
    // the kind is another.
    void buildMap(const Workspace& ws, std::int32_t format) const {
        std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
        if (GetParam().entry != "war3map.w3u") removeEntry(entries, "war3map.w3u");
        setEntry(entries, GetParam().entry, file(format));
        ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
        ws.buildMap("m.w3x", entries);
    }
};

TEST_P(NewerObjectData, PlainRunStopsBeforeChangingAnything) {
    Workspace ws;
    buildMap(ws, 3);
    ws.writeFile("m_CONVERTED.w3x", kEarlierCopy);
    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, failedTranscript(startLines(), "Версия карты выше 1.32 не поддерживается!"));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(ws.readFile("m_CONVERTED.w3x"), kEarlierCopy);
    EXPECT_EQ(ws.files(), (std::set<std::string>{"TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt", "m.w3x",
                                                  "m_CONVERTED.w3x"}));
}

TEST_P(NewerObjectData, FullConversionWritesFormat2) {
    Workspace ws;
    buildMap(ws, 3);
    const RunResult run = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    ASSERT_TRUE(ws.exists("m_CONVERTED.w3x")) << run.output;
    EXPECT_EQ(mapbuilder::readArchive(ws.path("m_CONVERTED.w3x")).at(GetParam().entry), file(2));
}

// Neither run knows the layout of a format no editor wrote.
TEST_P(NewerObjectData, UnknownFormatStopsEveryRun) {
    for (const std::int32_t format : {0, 4}) {
        for (const bool full : {false, true}) {
            SCOPED_TRACE(std::to_string(format) + (full ? " --full" : ""));
            Workspace ws;
            buildMap(ws, format);
            const RunResult run =
                full ? runTool(ws, {"--full", "m.w3x"}) : runOnMap(ws, "m.w3x");
            EXPECT_EQ(run.output, failedTranscript(startLines(), kGeneralMessage));
            EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NewerObjectData,
    ::testing::Values(NewerMap{"Units", "war3map.w3u", "hfoo", "h000", "umvs", false},
                      // A 2.0 map may keep no unit data, only the other kinds.
                      NewerMap{"AbilitiesAlone", "war3map.w3a", "AHbz", "A000", "amcs", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
