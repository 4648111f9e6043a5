// The placement files through real runs of the tool. The minimal map
// information file of these maps predates the game version fields, so the
// runs convert at game version 0 and editor version 0.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/mpq_builder.h"
#include "support/byte_difference.h"
#include "support/end_to_end.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

// A doodad record at game version 0, format 8, with no drop sets.
ByteWriter doodad() {
    ByteWriter w;
    w.id("LTlt").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    w.u8(2).u8(100).i32(-1).i32(0).i32(1);
    return w;
}

// A sub-version 11 unit record at game version 0 up to its inventory count.
ByteWriter unitStart() {
    ByteWriter w;
    w.id("hfoo").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    w.u8(2).i32(0).u8(0).u8(0).i32(-1).i32(-1).i32(-1).i32(0);  // ... item table, no drop sets
    w.i32(0).f32(-1.0f).i32(1).i32(0).i32(0).i32(0);            // gold .. hero attributes
    return w;
}

ByteWriter unitsHeader(std::int32_t count) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(count);
    return w;
}

std::string withoutLastBytes(const std::string& bytes, std::size_t n) { return bytes.substr(0, bytes.size() - n); }

// Two cameras, the first with a long name, so that the count fits the file
// when the second is cut inside its floats.
std::string camerasCutInsideSecond() {
    ByteWriter w;
    w.i32(0).i32(2);
    for (int i = 0; i < 10; ++i) w.f32(0.0f);
    w.text(std::string(60, 'n'));
    for (int i = 0; i < 5; ++i) w.f32(0.0f);
    return w.bytes();
}

struct DamagedEntry {
    const char* name;
    std::string entry;
    std::string bytes;
};

void PrintTo(const DamagedEntry& c, std::ostream* os) { *os << c.name; }

class DamagedPlacementFiles : public ::testing::TestWithParam<DamagedEntry> {};

TEST_P(DamagedPlacementFiles, StopWithGeneralMessageAndLeaveNoCopy) {
    const DamagedEntry& c = GetParam();
    Workspace ws;
    const RunResult run = runOnMinimalMapWith(ws, c.entry, c.bytes);
    EXPECT_EQ(run.output, failedTranscript(linesUntilConverting(c.entry), kGeneralMessage));
    EXPECT_EQ(ws.files(), (std::set<std::string>{"m.w3x", "TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Placement, DamagedPlacementFiles,
    ::testing::Values(
        DamagedEntry{"DoodadCountOfTwoBillion", "war3map.doo",
                     ByteWriter().raw("W3do").i32(8).i32(11).i32(2000000000).i32(0).i32(0).bytes()},
        DamagedEntry{"DoodadFileCutInsideRecord", "war3map.doo",
                     withoutLastBytes(ByteWriter().raw("W3do").i32(8).i32(11).i32(1).append(doodad()).bytes(), 6)},
        DamagedEntry{"DoodadFileWithoutSpecialSection", "war3map.doo",
                     ByteWriter().raw("W3do").i32(8).i32(11).i32(1).append(doodad()).bytes()},
        DamagedEntry{"NegativeInventoryCount", "war3mapUnits.doo",
                     unitsHeader(1).append(unitStart()).i32(-1).i32(0).i32(3).i32(-1).i32(-1).i32(0).bytes()},
        // The count fits the bytes left; the record ends inside its last integer.
        DamagedEntry{"UnitsFileCutInsideRecord", "war3mapUnits.doo",
                     withoutLastBytes(
                         unitsHeader(1).append(unitStart()).i32(0).i32(0).i32(0).u8(1).u8(2).u8(3).u8(4)
                             .i32(-1).i32(-1).i32(0).bytes(),
                         3)},
        DamagedEntry{"NegativeCameraCount", "war3map.w3c", ByteWriter().i32(0).i32(-1).bytes()},
        DamagedEntry{"CameraFileCutInsideCamera", "war3map.w3c", camerasCutInsideSecond()}),
    [](const auto& info) { return info.param.name; });

// Older layouts of all three files come out in the 1.26 layouts.
TEST(PlacementRun, ConvertsAllThreeFiles) {
    Workspace ws;
    std::vector<ArchiveEntry> entries = minimalMapEntries();

    ByteWriter doodads;  // format 7: no item data
    doodads.raw("W3do").i32(7).i32(9).i32(1).id("LTlt").i32(2);
    for (int i = 0; i < 7; ++i) doodads.f32(2.0f);
    doodads.u8(2).u8(255).i32(42).i32(0).i32(1).id("D00a").i32(1).i32(2).i32(3);
    setEntry(entries, "war3map.doo", doodads.bytes());

    ByteWriter units;  // sub-version 9: no item table and no hero attributes
    units.raw("W3do").i32(8).i32(9).i32(1).id("sloc").i32(0);
    for (int i = 0; i < 7; ++i) units.f32(2.0f);
    units.u8(2).i32(12).u8(0).u8(0).i32(-1).i32(-1).i32(0).i32(0).f32(-1.0f).i32(1);
    units.i32(0).i32(0).i32(1).i32(4).i32(2).i32(-1).i32(-1).i32(5);
    setEntry(entries, "war3mapUnits.doo", units.bytes());

    ByteWriter cameras;
    cameras.i32(0).i32(1);
    for (int i = 0; i < 10; ++i) cameras.f32bits(0x7fc00001u);
    cameras.text("Camera 001").raw("behind");
    setEntry(entries, "war3map.w3c", cameras.bytes());

    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", entries);
    const RunResult run = runOnMap(ws, "m.w3x");
    ASSERT_EQ(run.output, completeTranscript(kConvertedEntries));
    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));

    ByteWriter doodadsOut;
    doodadsOut.raw("W3do").i32(8).i32(11).i32(1).id("LTlt").i32(2);
    for (int i = 0; i < 7; ++i) doodadsOut.f32(2.0f);
    doodadsOut.u8(2).u8(255).i32(-1).i32(0).i32(42).i32(0).i32(1).id("D00a").i32(1).i32(2).i32(3);
    EXPECT_EQ(hex(converted.at("war3map.doo")), hex(doodadsOut.bytes()));

    ByteWriter unitsOut;  // editor version 0: the start location of player 12 stays
    unitsOut.raw("W3do").i32(8).i32(11).i32(1).id("sloc").i32(0);
    for (int i = 0; i < 7; ++i) unitsOut.f32(2.0f);
    unitsOut.u8(2).i32(12).u8(0).u8(0).i32(-1).i32(-1).i32(-1).i32(0).i32(0).f32(-1.0f).i32(1).i32(0).i32(0).i32(0);
    unitsOut.i32(0).i32(0).i32(1).i32(4).i32(2).i32(-1).i32(-1).i32(5);
    EXPECT_EQ(hex(converted.at("war3mapUnits.doo")), hex(unitsOut.bytes()));

    ByteWriter camerasOut;
    camerasOut.i32(0).i32(1);
    for (int i = 0; i < 10; ++i) camerasOut.f32bits(0x7fc00001u);
    camerasOut.text("Camera 001");
    EXPECT_EQ(hex(converted.at("war3map.w3c")), hex(camerasOut.bytes()));
}

}  // namespace
}  // namespace w3x::testing
