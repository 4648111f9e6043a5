// war3map.w3i and war3map.w3u through real runs of the tool.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/mpq_builder.h"
#include "support/w3i_samples.h"
#include "support/bytes_match.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

// Left unconverted because it goes into the expected transcript; the in-process tests compare with
// its win1251 form instead.
const std::string& kCorruptMap = kGeneralMessage;

// A 1.32 unit object file: the team colour of a custom unit set to slot 14.
std::string unitObjects132() {
    ByteWriter w;
    w.i32(2);
    // First table, for standard units: one object with an empty new id and one integer
    // modification (type 0), 500, which must come through unchanged.
    w.i32(1).id("hfoo").id("").i32(1).id("uhpm").i32(0).i32(500).id("");
    // Second table, for custom units: h000 is based on hkni and has two modifications.
    w.i32(1).id("hkni").id("h000").i32(2);
    w.id("utco").i32(0).i32(14).id("");
    w.id("unam").i32(3).text("Red knight").id("");
    return w.bytes();
}

// Differs from unitObjects132 in one value only: team colour 14 is lowered by 12 to 2. Everything
// else, including the string modification behind it, must keep its bytes.
std::string unitObjects132Converted() {
    ByteWriter w;
    w.i32(2);
    w.i32(1).id("hfoo").id("").i32(1).id("uhpm").i32(0).i32(500).id("");
    w.i32(1).id("hkni").id("h000").i32(2);
    w.id("utco").i32(0).i32(2).id("");
    w.id("unam").i32(3).text("Red knight").id("");
    return w.bytes();
}

// The editor version of the map information reaches the unit object data
// converter that runs last.
TEST(MapFilesEndToEnd, Map132ConvertsByteExact) {
    Workspace ws;
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, "war3map.w3i", w3i::map132());
    setEntry(entries, "war3map.w3u", unitObjects132());
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", entries);

    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));
    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    // Asserted rather than expected, since at() below throws when the entry is missing.
    ASSERT_TRUE(converted.count("war3map.w3i"));
    ASSERT_TRUE(converted.count("war3map.w3u"));
    EXPECT_TRUE(bytesMatch(converted.at("war3map.w3i"), w3i::map132Converted()));
    EXPECT_TRUE(bytesMatch(converted.at("war3map.w3u"), unitObjects132Converted()));
}

// The name also becomes the gtest parameter name, so it must be unique and free of spaces and
// punctuation.
struct DamageCase {
    const char* name;
    const char* entry;  // war3map.w3i or war3map.w3u
    std::string bytes;
    std::string message;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class MapFilesDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MapFilesDamage, StopWithMessageAndLeaveNoCopy) {
    const DamageCase& c = GetParam();
    Workspace ws;
    const RunResult run = runOnMinimalMapWith(ws, c.entry, c.bytes);
    EXPECT_EQ(run.output, failedTranscript(linesUntilConverting(c.entry), c.message));
    EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
    // Comparing the whole file list also catches a partial or temporary file left under another
    // name.
    EXPECT_EQ(ws.files(), (std::set<std::string>{"m.w3x", "TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt"}));
}

// The sample map information file up to its third player, cut inside it.
std::string w3iCutInPlayer() {
    const std::string whole = w3i::map132();
    // These sections are built only to measure them, so they must match the layout of map132 field
    // for field, or the cut lands elsewhere.
    const std::string upToPlayers = w3i::head(31, 17, 6112) + w3i::gameVersion(1, 32, 10, 18820) + w3i::mapArea() +
                                    w3i::longPresentation() + w3i::scriptLanguage() + w3i::reforgedModes();
    const std::string twoPlayers = w3i::players({0, 1}, true);
    // The player count is already inside twoPlayers, so the 10 extra bytes all belong to the third
    // player's record.
    return whole.substr(0, upToPlayers.size() + twoPlayers.size() + 10);
}

// The map information file with its player count (or the count after the
// players) replaced.
std::string w3iWithCounts(std::int32_t players, std::int32_t forces) {
    const std::string head = w3i::head(25, 1, 6059) + w3i::mapArea() + w3i::longPresentation();
    ByteWriter w;
    // The zeros read as further counts of 0. If a force count of -1 were taken as an empty list,
    // the rest would pass as a complete file, so only rejecting the count itself gives the
    // expected message.
    w.raw(head).i32(players).i32(forces).raw(std::string(100, '\0'));
    return w.bytes();
}

std::string w3uCutInModification() {
    const std::string whole = unitObjects132();
    // Keeps the four id characters and two of the four bytes of the type that follows, so the cut
    // falls inside a number.
    return whole.substr(0, whole.find("utco") + 6);
}

// W3iFormat32 swaps only the leading format number of an otherwise whole file, so the version
// message must win over the general one. The object count case leaves the first table empty to put
// the huge count on the second.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, MapFilesDamage,
    ::testing::Values(
        DamageCase{"W3iCutInPlayer", "war3map.w3i", w3iCutInPlayer(), kCorruptMap},
        DamageCase{"W3iPlayerCountTwoBillion", "war3map.w3i", w3iWithCounts(2000000000, 0), kCorruptMap},
        DamageCase{"W3iNegativeForceCount", "war3map.w3i", w3iWithCounts(0, -1), kCorruptMap},
        DamageCase{"W3iEmpty", "war3map.w3i", "", kCorruptMap},
        DamageCase{"W3iFormat32", "war3map.w3i", ByteWriter().i32(32).bytes() + w3i::map132().substr(4),
                   "Версия карты выше 1.32 не поддерживается!"},
        DamageCase{"W3uCutInModification", "war3map.w3u", w3uCutInModification(), kCorruptMap},
        DamageCase{"W3uModificationCountMinusOne", "war3map.w3u",
                   ByteWriter().i32(2).i32(1).id("hfoo").id("").i32(-1).raw(std::string(64, '\0')).bytes(),
                   kCorruptMap},
        DamageCase{"W3uObjectCountTwoBillion", "war3map.w3u",
                   ByteWriter().i32(2).i32(0).i32(2000000000).raw(std::string(64, '\0')).bytes(), kCorruptMap}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
