#include "driver/full_conversion.h"

#include <cstring>
#include <optional>

#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "objects/object_data.h"
#include "script/script_rewrite.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

constexpr const char* kSoundsEntry = "war3map.w3s";
constexpr const char* kTerrainEntry = "war3map.w3e";
constexpr std::size_t kUnitObjectDataIndex = 0;  // war3map.w3u, the one the plain run converts

// The terrain's version, from its first bytes; 0 when they are too few.
std::int32_t terrainVersionOf(const std::string& bytes) {
    if (bytes.size() < kTerrainVersionOffset + sizeof(std::int32_t)) return 0;
    CStreamReader stream(bytes.substr(kTerrainVersionOffset, sizeof(std::int32_t)));
    return stream.readInt();
}

}  // namespace

FullConversion::FullConversion(const ArchiveHandle& archive, const std::string& mapPath)
    : survey_(surveyMap(archive, mapPath, true)) {}

EntryConverter FullConversion::plainEntryConverter(MapFileKind kind) const {
    switch (kind) {
        case MapFileKind::MapInformation:
            return convertMapInfoWithNewerEditors;
        case MapFileKind::Triggers:
            return [](CStreamReader& stream) { convertTriggersAccepting(stream, TriggerLayouts::WithNewerEditors); };
        case MapFileKind::CustomTextTriggers:
            return [](CStreamReader& stream) {
                convertCustomTextTriggersAccepting(stream, TriggerLayouts::WithNewerEditors);
            };
        default:
            return [kind](CStreamReader& stream) { convertMapFile(kind, stream); };
    }
}

void FullConversion::beforePlainEntry(ArchiveHandle& archive, const std::string& entryName) {
    if (entryName == kObjectDataEntryPairs[kUnitObjectDataIndex].mainEntry) {
        convertObjectData(archive, kUnitObjectDataIndex);
    }
}

void FullConversion::convertObjectData(ArchiveHandle& archive, std::size_t kindIndex) {
    const ObjectDataEntryPair& pair = kObjectDataEntryPairs[kindIndex];
    const std::string mainEntry(pair.mainEntry);
    const std::string skinEntry(pair.skinEntry);
    const bool mainPresent = hasMapEntry(archive, mainEntry);
    const bool skinPresent = hasMapEntry(archive, skinEntry);
    const FileVersion& main = survey_.objectData[kindIndex];
    switch (objectDataStepFor(mainPresent, main.version, skinPresent)) {
        case ObjectDataStep::LeaveAsIs:
            return;
        case ObjectDataStep::StopLoneSkinFile:
            stopForLoneSkinFile();
        case ObjectDataStep::ConvertToFormat2:
            break;
    }
    std::optional<std::string> skin;
    if (skinPresent) skin = readWholeEntry(archive, skinEntry);
    MapEntryHandle handle;
    // Format 2 alone converts to itself: the read-back takes no skin file.
    const ObjectDataKind kind = pair.kind;
    processMapFile(
        archive, handle, mainEntry,
        [&](CStreamReader& stream) { convertObjectDataToFormat2(stream, skin ? &*skin : nullptr, kind); },
        readBackBy([kind](CStreamReader& stream) { convertObjectDataToFormat2(stream, nullptr, kind); }));
    // 1.26 has no skin files; what they held is in the object data file now.
    if (skinPresent) removeMapEntry(archive, skinEntry);
}

void FullConversion::convertTerrainEntry(ArchiveHandle& archive) {
    if (!hasMapEntry(archive, kTerrainEntry)) return;
    const std::optional<std::string> bytes = readWholeEntry(archive, kTerrainEntry);
    if (!bytes || terrainVersionOf(*bytes) != kTerrainVersion12) return;
    MapEntryHandle handle;
    processMapFile(archive, handle, kTerrainEntry, convertTerrain, readBackBy(convertTerrain));
}

void FullConversion::convertScriptEntry(ArchiveHandle& archive) {
    // A Lua map has no JASS script to rewrite; the summary says so.
    if (hasLuaScript(survey_) || survey_.script.jassEntry.empty()) return;

    const script::ScriptContext context{survey_.playerSlotsAbove11};
    script::ScriptPlan plan;
    MapEntryHandle handle;
    // A script is text for the game to compile, with no layout to read back.
    processMapFile(
        archive, handle, survey_.script.jassEntry,
        [&](CStreamReader& stream) { script::convertScript(stream, context, plan); }, EntryReadBack{});
    counts_ = fullConversionCounts(plan);
}

void FullConversion::convertExtraEntries(ArchiveHandle& archive) {
    for (std::size_t kind = 0; kind < kObjectDataEntryPairs.size(); ++kind) {
        if (kind != kUnitObjectDataIndex) convertObjectData(archive, kind);
    }
    convertTerrainEntry(archive);
    if (hasMapEntry(archive, kSoundsEntry)) {
        MapEntryHandle handle;
        processMapFile(archive, handle, kSoundsEntry, convertSounds, readBackBy(convertSounds));
    }
    convertScriptEntry(archive);
}

void FullConversion::printSummary(const std::string& convertedMapPath, const std::string& checkArguments) const {
    printFullSummary(survey_, counts_, checkArguments, mapFileBytes(convertedMapPath));
}

}  // namespace w3x
