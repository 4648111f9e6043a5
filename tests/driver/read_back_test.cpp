// The read-back of a converted entry before it is stored: what each
// converter wrote passes, bytes that would not read back as written stop the
// run with the general message, and a broken writer inside the pipeline
// leaves the entry in the archive as it was.

#include "driver/read_back.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/archive.h"
#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapbuilder/byte_writer.h"
#include "mapbuilder/mpq_builder.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "support/end_to_end.h"
#include "support/in_process.h"
#include "triggers/catalogue.h"
#include "triggers/catalogue_set.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;

// The message the read-back stopped with, empty when it passed.
std::string readBackStop(MapFileKind kind, const std::string& written) {
    try {
        readBackOf(kind)(written);
    } catch (const FatalError& e) {
        return e.message();
    }
    return "";
}

struct KindCase {
    const char* name;
    MapFileKind kind;
    std::string (*minimal)();
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class ReadBack : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        std::istringstream catalogue(minimalCatalogue());
        const TriggerCatalogue parsed = parseTriggerData(catalogue);
        setCatalogues(parsed, parsed);
    }
    // What the converter wrote for the kind's smallest file, at the versions
    // of a 1.32 map, which the read-back keeps for the converters after it.
    static std::string written() {
        const KindCase& c = GetParam();
        const Conversion first = convertInProcess([&](CStreamReader& s) { convertMapFile(c.kind, s); }, c.minimal());
        EXPECT_TRUE(first.stopped.empty()) << first.stopped;
        return first.output;
    }
};

TEST_P(ReadBack, WhatTheConverterWroteReadsBack) {
    const std::string bytes = written();
    setMapVersions(132, 6114);
    EXPECT_EQ(readBackStop(GetParam().kind, bytes), "");
    EXPECT_EQ(mapGameVersion(), 132);
    EXPECT_EQ(mapEditorVersion(), 6114);
}

// A byte behind the end, or the last byte missing: the reader would not end
// at the file's last byte.
TEST_P(ReadBack, BytesThatDoNotReadToTheirEndStop) {
    const std::string bytes = written();
    setMapVersions(132, 6114);
    EXPECT_EQ(readBackStop(GetParam().kind, bytes + '\x01'), generalMessage());
    EXPECT_EQ(readBackStop(GetParam().kind, bytes.substr(0, bytes.size() - 1)), generalMessage());
    EXPECT_EQ(mapGameVersion(), 132);
    EXPECT_EQ(mapEditorVersion(), 6114);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadBack,
    ::testing::Values(KindCase{"MapInformation", MapFileKind::MapInformation, minimalMapInfo},
                      KindCase{"Triggers", MapFileKind::Triggers, minimalTriggers},
                      KindCase{"CustomText", MapFileKind::CustomTextTriggers, minimalCustomText},
                      KindCase{"Units", MapFileKind::Units, minimalUnits},
                      KindCase{"Doodads", MapFileKind::Doodads, minimalDoodads},
                      KindCase{"Cameras", MapFileKind::Cameras, minimalCameras},
                      KindCase{"UnitObjects", MapFileKind::UnitObjects, minimalUnitObjects}),
    [](const auto& info) { return info.param.name; });

// The custom text a writer that cut texts at their first zero byte made of a
// size that counts more: the file holds the bytes it promises, but not in
// the places its sizes say.
TEST(ReadBackCustomText, SizesThatDoNotFitTheirTextsStop) {
    const std::string cases[] = {
        // The size of a text that was cut: 431,104 bytes promised, none there.
        ByteWriter().i32(1).text("").i32(0).i32(2).i32(431104).text("").i32(0).bytes(),
        // A size one byte longer than the text and its zero.
        ByteWriter().i32(1).text("").i32(0).i32(2).i32(5).text("abc").i32(0).bytes(),
    };
    for (const std::string& written : cases) {
        EXPECT_EQ(readBackStop(MapFileKind::CustomTextTriggers, written), generalMessage());
    }
}

// A broken writer in the pipeline: the entry keeps its old bytes, and the
// run stops with the general message.
TEST(ReadBackPipeline, BrokenWriterIsCaughtBeforeTheEntryIsStored) {
    Workspace ws;
    ws.buildMap("m.w3x", minimalMapEntries());
    {
        ArchiveHandle archive = openMapArchive(ws.path("m.w3x"));
        MapEntryHandle handle;
        // The cameras' count written, but not the camera it promises.
        const EntryConverter broken = [](CStreamReader& stream) {
            stream.resetForWriting();
            stream.writeInt(0);
            stream.writeInt(1);
        };
        try {
            processMapFile(archive, handle, "war3map.w3c", broken, readBackOf(MapFileKind::Cameras));
            ADD_FAILURE() << "the broken entry was stored";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.message(), generalMessage());
        }
    }
    EXPECT_EQ(mapbuilder::readArchive(ws.path("m.w3x")).at("war3map.w3c"), minimalCameras());
}

}  // namespace
}  // namespace w3x::testing
