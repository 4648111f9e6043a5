#include "check/map_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/check_fixtures.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/unit_object_data.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/catalogue_set.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x {
namespace {

namespace fx = testing::check;
using mapbuilder::ArchiveEntry;

// The module-level models and versions of a run, as the bytes their writers
// make of them and the published versions.
struct RunState {
    std::vector<std::string> written;
    std::int32_t gameVersion = 0;
    std::int32_t editorVersion = 0;
    bool operator==(const RunState&) const = default;
};

std::string writtenBy(const std::function<void(CStreamReader&)>& write) {
    CStreamReader stream("");
    stream.resetForWriting();
    write(stream);
    return stream.takeContents();
}

RunState runState() {
    RunState state;
    state.written = {writtenBy(writeMapInfo),         writtenBy(writeTriggers), writtenBy(writeCustomTextTriggers),
                     writtenBy(writeUnits),           writtenBy(writeDoodads),  writtenBy(writeSounds),
                     writtenBy(writeTerrain),         writtenBy(writeUnitObjectData)};
    state.gameVersion = mapGameVersion();
    state.editorVersion = mapEditorVersion();
    return state;
}

void readInto(const std::function<void(CStreamReader&)>& read, std::string bytes) {
    CStreamReader stream(std::move(bytes));
    read(stream);
}

// Every model filled from files of a 1.32 map unlike the surveyed ones: one
// player, one trigger, one unit, one doodad, version 1 sounds, version 11
// terrain, and a unit object data file of format 1.
void fillRunModels() {
    readInto([](CStreamReader& s) { readMapInfo(s); }, fx::mapInfo({.format = 31, .editorVersion = 6112, .players = {0}}));
    readInto([](CStreamReader& s) { readTriggersAccepting(s, w3x::Conversion::Plain); },
             fx::classicTriggers("DoNothing"));
    readInto(readCustomTextTriggers, fx::newerCustomText().substr(4));  // the classic layout: no marker
    readInto(readUnits, fx::units({{"hpea", 0}}, true));
    // The surveyed maps' doodad with another creation number (the last int32
    // before the special doodads' format and count).
    std::string doodads = fx::doodads(true);
    doodads[doodads.size() - 3 * 4] = 9;
    readInto(readDoodads, std::move(doodads));
    readInto(readSounds, fx::sounds(1, {"Sound\\Kept.wav"}));
    readInto(readTerrain, fx::terrain(11, 2));
    readInto(readUnitObjectData, fx::unitObjects(1, "utco"));
}

MapEntries entriesOf(const std::vector<ArchiveEntry>& entries) {
    return {
        [&entries](const std::string& name) {
            return std::any_of(entries.begin(), entries.end(), [&](const ArchiveEntry& e) { return e.name == name; });
        },
        [&entries](const std::string& name) -> std::optional<std::string> {
            for (const ArchiveEntry& e : entries) {
                if (e.name == name) return e.bytes;
            }
            return std::nullopt;
        },
    };
}

struct SurveyedMap {
    const char* name;
    std::vector<ArchiveEntry> (*entries)();
};

class LeavesTheRunAsItWas : public ::testing::TestWithParam<SurveyedMap> {};

// A full conversion surveys the map and then converts it through the same
// models: a survey that filled, emptied or republished any of them would
// change what the run writes.
TEST_P(LeavesTheRunAsItWas, ModelsAndVersions) {
    setCatalogues({{"DoNothing", 0}, {"BlzDoNothingNew", 0}}, {{"DoNothing", 0}});
    fillRunModels();
    const RunState before = runState();
    const std::vector<ArchiveEntry> entries = GetParam().entries();
    const MapSurvey survey = surveyEntries(entriesOf(entries), true);
    // The survey read the files whose models it must not leave behind.
    ASSERT_TRUE(survey.mapInfo.read);
    ASSERT_TRUE(survey.triggers.walked);
    EXPECT_EQ(runState(), before);
}

INSTANTIATE_TEST_SUITE_P(Survey, LeavesTheRunAsItWas,
                         ::testing::Values(SurveyedMap{"Map132", fx::map132}, SurveyedMap{"Map20", fx::meleeMap20},
                                           SurveyedMap{"Map1310", fx::map1310}),
                         [](const ::testing::TestParamInfo<SurveyedMap>& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
