// The table of map files: one row for each kind, and each entry name that a
// run writes (or merges away) in exactly one row, as the folders that read
// the files name them.

#include "driver/map_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "mapinfo/map_info.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x::testing {
namespace {

// Archive names ignore letter case.
std::string lower(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

TEST(MapFileTable, EveryKindHasOneRow) {
    for (std::size_t value = 0; value < kMapFileKindCount; ++value) {
        const auto kind = static_cast<MapFileKind>(value);
        const auto rows = mapFileRows();
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [kind](const MapFileRow& row) { return row.kind == kind; }),
                  1)
            << "kind " << value;
    }
    EXPECT_EQ(mapFileRows().size(), kMapFileKindCount);
}

TEST(MapFileTable, EveryEntryTheRunWritesIsInOneRow) {
    // The entries of one name, as their folders name them; the script and
    // the models are found in the archive (entriesOf).
    std::vector<std::string_view> written = {kMapInfoEntry, kTriggersEntry, kCustomTextEntry, kUnitsEntry,
                                             kDoodadsEntry, kCamerasEntry,  kTerrainEntry,    kSoundListEntry};
    std::vector<std::string_view> merged;
    for (const ObjectDataEntryPair& pair : kObjectDataEntryPairs) {
        written.push_back(pair.mainEntry);
        merged.push_back(pair.skinEntry);
    }
    std::vector<std::string> named;
    std::vector<std::string> mergedNamed;
    for (const MapFileRow& row : mapFileRows()) {
        if (row.entriesOf == nullptr) named.push_back(lower(row.entry));
        if (!row.mergedEntry.empty()) mergedNamed.push_back(lower(row.mergedEntry));
    }
    for (const std::string_view entry : written) {
        EXPECT_EQ(std::count(named.begin(), named.end(), lower(entry)), 1) << entry;
    }
    for (const std::string_view entry : merged) {
        EXPECT_EQ(std::count(mergedNamed.begin(), mergedNamed.end(), lower(entry)), 1) << entry;
    }
    EXPECT_EQ(named.size(), written.size());
    EXPECT_EQ(mergedNamed.size(), merged.size());
    EXPECT_NE(mapFileRow(MapFileKind::Script).entriesOf, nullptr);
    EXPECT_NE(mapFileRow(MapFileKind::Models).entriesOf, nullptr);
}

// The order the run depends on: the map information publishes the versions,
// the custom text converter walks what the trigger converter read, and the
// plain run's files come before those only the full conversion converts.
TEST(MapFileTable, RowsStandInTheRunsOrder) {
    const auto rows = mapFileRows();
    const auto at = [&](MapFileKind kind) {
        return std::find_if(rows.begin(), rows.end(), [kind](const MapFileRow& row) { return row.kind == kind; }) -
               rows.begin();
    };
    EXPECT_EQ(at(MapFileKind::MapInformation), 0);
    EXPECT_LT(at(MapFileKind::Triggers), at(MapFileKind::CustomTextTriggers));
    bool fullOnlySeen = false;
    for (const MapFileRow& row : rows) {
        if (row.plain == nullptr) fullOnlySeen = true;
        // Every plain row stands before the first row without a plain converter.
        if (row.plain != nullptr) {
            EXPECT_FALSE(fullOnlySeen) << row.entry;
        }
    }
}

}  // namespace
}  // namespace w3x::testing
