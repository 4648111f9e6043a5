#include "driver/map_files.h"

#include <array>
#include <cassert>

#include "driver/entry_names.h"
#include "driver/read_back.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/unit_object_data.h"
#include "models/mdx_model.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/placement_file.h"
#include "placement/units.h"
#include "script/script_rewrite.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

using Row = MapFileRow;
using Presence = MapFileRow::Presence;

// Every version the folders read from a file's header, but for
// war3map.w3i's and a model's, lies in its first 16 bytes.
constexpr std::size_t kHeaderBytes = 16;

// A file whose header states one version, judged by it alone.
template <std::int32_t (*read)(CStreamReader&)>
FileHeaderVersion oneVersion(CStreamReader& header) {
    return {read(header), 0};
}
template <FileVerdict (*verdictOf)(std::int32_t)>
FileVerdict byVersion(const FileHeaderVersion& file, const MapVersionsOfFile&) {
    return verdictOf(file.version);
}

std::int32_t firstInt(CStreamReader& header) { return header.readInt(); }

// The trigger files: the version behind the magic (war3map.wtg) or at the
// start (war3map.wct), and the sub-version behind a marker of the newer
// layouts, read as the full conversion reads them.
FileHeaderVersion triggerHeader(CStreamReader& header) {
    const LayoutVersion file = triggerFileVersion(header, Conversion::Full);
    return {file.version, file.subVersion};
}
FileHeaderVersion customTextHeader(CStreamReader& header) {
    const LayoutVersion file = readLayoutVersion(header, Conversion::Full);
    return {file.version, file.subVersion};
}
FileVerdict triggerVerdict(const FileHeaderVersion& file, const MapVersionsOfFile&) {
    return triggerFileVerdict({file.version, file.subVersion});
}
FileVerdict customTextFileVerdict(const FileHeaderVersion& file, const MapVersionsOfFile&) {
    return customTextVerdict({file.version, file.subVersion});
}

// The placement files: format and sub-version behind the magic, judged by
// the map's versions too, war3mapUnits.doo also by its player numbers.
FileHeaderVersion placementHeader(CStreamReader& header) {
    const PlacementHeader read = readPlacementHeader(header);
    return {read.formatVersion, read.subVersion};
}
template <bool playerNumbers>
FileVerdict placementFileVerdict(const FileHeaderVersion& file, const MapVersionsOfFile& map) {
    return placementVerdict(file.version, map.game, map.editor, playerNumbers);
}
FileVerdict camerasFileVerdict(const FileHeaderVersion&, const MapVersionsOfFile& map) {
    return camerasVerdict(map.game);
}

FileHeaderVersion modelHeader(CStreamReader& whole) {
    return {static_cast<std::int32_t>(modelVersion(whole.contentsView())), 0};
}
FileVerdict modelFileVerdict(const FileHeaderVersion& file, const MapVersionsOfFile&) {
    return modelVerdict(static_cast<std::uint32_t>(file.version));
}

// The readers' checks of the files the survey reports nothing of but their
// versions (map_files.h, readerChecks).
void doodadChecks(CStreamReader& stream, const MapVersionsOfFile& map) { parseDoodads(stream, map.game); }
void cameraChecks(CStreamReader& stream, const MapVersionsOfFile& map) { parseCameras(stream, map.game); }
void unitObjectChecks(CStreamReader& stream, const MapVersionsOfFile&) {
    readObjectDataFile(stream, ObjectDataKind::Units, Conversion::Plain);
}

// The full conversion's readers of the trigger files, which also take
// 1.31.0's layouts.
void convertTriggersOfFull(CStreamReader& stream) { convertTriggersAccepting(stream, Conversion::Full); }
void convertCustomTextOfFull(CStreamReader& stream) { convertCustomTextTriggersAccepting(stream, Conversion::Full); }

// The script the game finds first: at the top of the archive, then in
// Scripts\.
std::vector<std::string> scriptEntryNames(const ArchiveHandle& archive) {
    for (const std::string_view entry : script::kScriptEntries) {
        if (hasMapEntry(archive, std::string(entry))) return {std::string(entry)};
    }
    return {};
}

// An object data file of `kind`: read as format 2 (1.26 reads formats 1 and
// 2 as they are), merged with its skin file and written as format 2 by the
// full conversion; format 2 alone converts to itself, so the read-back takes
// no skin file.
template <ObjectDataKind kind>
void mergeToFormat2(CStreamReader& stream, const std::string* skin) {
    convertObjectDataToFormat2(stream, skin, kind);
}
template <ObjectDataKind kind>
void readBackFormat2(CStreamReader& stream) {
    convertObjectDataToFormat2(stream, nullptr, kind);
}
template <ObjectDataKind kind>
constexpr Row objectDataRow(MapFileKind fileKind, Row::Converter plain = nullptr) {
    Row row{fileKind, objectDataEntryPair(kind).mainEntry};
    row.presence = Presence::WhenPresent;
    row.headerBytes = kHeaderBytes;
    row.headerVersion = oneVersion<objectDataFormat>;
    row.verdict = byVersion<objectDataVerdict>;
    row.plain = plain;
    row.full = plain;
    row.mergedEntry = objectDataEntryPair(kind).skinEntry;
    row.merge = mergeToFormat2<kind>;
    row.mergeReadBack = readBackFormat2<kind>;
    row.readBack = plain;
    row.versionCheckedFirst = true;
    // The format is the file's first int32, and a file that holds it is
    // checked before the first step.
    row.headerBytes = CStreamReader::kIntBytes;
    return row;
}

constexpr Row row(MapFileKind kind, std::string_view entry, Presence presence, bool editorOnly,
                  FileHeaderVersion (*headerVersion)(CStreamReader&),
                  FileVerdict (*verdict)(const FileHeaderVersion&, const MapVersionsOfFile&), Row::Converter plain,
                  Row::Converter full, Row::Converter readBack) {
    Row made{kind, entry};
    made.presence = presence;
    made.editorOnly = editorOnly;
    made.headerBytes = kHeaderBytes;
    made.headerVersion = headerVersion;
    made.verdict = verdict;
    made.plain = plain;
    made.full = full;
    made.readBack = readBack;
    return made;
}

constexpr Row withReaderChecks(Row made, void (*checks)(CStreamReader&, const MapVersionsOfFile&)) {
    made.readerChecks = checks;
    return made;
}

constexpr Row withMagic(Row made, ObjectId magic) {
    made.magic = magic;
    return made;
}

constexpr Row terrainRow() {
    Row made = row(MapFileKind::Terrain, kTerrainEntry, Presence::WhenPresent, false, oneVersion<terrainVersion>,
                   byVersion<terrainVerdict>, nullptr, convertTerrain, convertTerrain);
    made.fullOnlyIfConvertedByFull = true;
    return made;
}

constexpr Row scriptRow() {
    // The rewrite needs what the survey found of the map's players, and
    // reports what it changed: the full conversion makes its step itself.
    Row made{MapFileKind::Script, script::kScriptEntries[0]};
    made.entriesOf = scriptEntryNames;
    return made;
}

constexpr Row modelRow() {
    Row made{MapFileKind::Models, ".mdx"};
    made.entriesOf = modelEntryNames;
    made.headerVersion = modelHeader;
    made.verdict = modelFileVerdict;
    // convertModel leaves a model it does not write as version 800 as it is;
    // the full conversion takes the step only for one it writes.
    made.full = [](CStreamReader& stream) { convertModel(stream); };
    made.fullOnlyIfConvertedByFull = true;
    made.readBack = rewriteVersion800Model;
    return made;
}

constexpr std::array<MapFileRow, kMapFileKindCount> kRows{{
    row(MapFileKind::MapInformation, kMapInfoEntry, Presence::Required, false, oneVersion<firstInt>,
        byVersion<mapInfoVerdict>, convertMapInfo, convertMapInfoWithNewerEditors, convertMapInfo),
    // The trigger converter's output holds its notes, which its reader takes
    // only in that one read.
    withMagic(row(MapFileKind::Triggers, kTriggersEntry, Presence::Required, true, triggerHeader, triggerVerdict,
                  convertTriggers, convertTriggersOfFull, reconvertWrittenTriggers),
              kTriggersMagic),
    row(MapFileKind::CustomTextTriggers, kCustomTextEntry, Presence::Required, true, customTextHeader,
        customTextFileVerdict, convertCustomTextTriggers, convertCustomTextOfFull, convertCustomTextTriggers),
    withMagic(row(MapFileKind::Units, kUnitsEntry, Presence::Required, true, placementHeader,
                  placementFileVerdict<true>, convertUnits, convertUnits, convertUnits),
              kPlacementMagic),
    withReaderChecks(row(MapFileKind::Doodads, kDoodadsEntry, Presence::Required, false, placementHeader,
                         placementFileVerdict<false>, convertDoodads, convertDoodads, convertDoodads),
                     doodadChecks),
    withReaderChecks(row(MapFileKind::Cameras, kCamerasEntry, Presence::WhenPresent, true,
                         oneVersion<camerasFileVersion>, camerasFileVerdict, convertCameras, convertCameras,
                         convertCameras),
                     cameraChecks),
    // The plain run's converter checks the unit object data of formats 1
    // and 2, which the full conversion does not merge.
    withReaderChecks(objectDataRow<ObjectDataKind::Units>(MapFileKind::UnitObjects, convertUnitObjectData),
                     unitObjectChecks),
    objectDataRow<ObjectDataKind::Items>(MapFileKind::ItemObjects),
    objectDataRow<ObjectDataKind::Destructables>(MapFileKind::DestructableObjects),
    objectDataRow<ObjectDataKind::Doodads>(MapFileKind::DoodadObjects),
    objectDataRow<ObjectDataKind::Abilities>(MapFileKind::AbilityObjects),
    objectDataRow<ObjectDataKind::Buffs>(MapFileKind::BuffObjects),
    objectDataRow<ObjectDataKind::Upgrades>(MapFileKind::UpgradeObjects),
    // Only a version 12 terrain, which the full conversion writes as version
    // 11, is converted; 1.26 reads the others as they are.
    terrainRow(),
    row(MapFileKind::SoundList, kSoundListEntry, Presence::WhenPresent, true, oneVersion<soundListVersion>,
        byVersion<soundListVerdict>, nullptr, convertSounds, convertSounds),
    scriptRow(),
    modelRow(),
}};

}  // namespace

std::span<const MapFileRow> mapFileRows() { return kRows; }

const MapFileRow& mapFileRow(MapFileKind kind) {
    for (const MapFileRow& row : kRows) {
        if (row.kind == kind) return row;
    }
    assert(false && "every kind has its row");
    return kRows[0];
}

FileHeaderVersion headerVersionOf(const MapFileRow& row, const std::string& file) {
    CStreamReader header(row.headerBytes == 0 ? file : file.substr(0, row.headerBytes));
    return row.headerVersion(header);
}

EntryStep converterStep(const MapFileRow& row, Conversion conversion, std::string entry) {
    const MapFileRow::Converter convert = conversion == Conversion::Plain ? row.plain : row.full;
    assert(convert != nullptr && "a row with a converter of the conversion");
    EntryStep step;
    step.entry = std::move(entry);
    step.presence = row.presence;
    step.convert = withoutMergedEntry(convert);
    if (row.readBack != nullptr) step.readBack = readBackOf(row);
    return step;
}

EntryStep mergeStep(const MapFileRow& row) {
    assert(row.merge != nullptr && "a row with a merged file");
    EntryStep step;
    step.entry = std::string(row.entry);
    step.convert = row.merge;
    step.readBack = readBackBy(row.mergeReadBack);
    step.mergedEntry = std::string(row.mergedEntry);
    return step;
}

std::vector<EntryStartCheck> versionChecksBeforeFirstStep(Conversion conversion) {
    std::vector<EntryStartCheck> checks;
    for (const MapFileRow& row : kRows) {
        if (!row.versionCheckedFirst) continue;
        checks.push_back({std::string(row.entry), row.headerBytes, [&row, conversion](CStreamReader& start) {
                              requireConversionTakes(row.verdict(row.headerVersion(start), {}), conversion);
                          }});
    }
    return checks;
}

void convertMapFile(MapFileKind kind, CStreamReader& stream) {
    const MapFileRow& row = mapFileRow(kind);
    assert(row.plain != nullptr && "a kind the plain run converts");
    row.plain(stream);
}

}  // namespace w3x
