#include "check/map_survey.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "driver/entry_names.h"
#include "driver/fatal_error.h"
#include "driver/map_files.h"
#include "driver/map_header.h"
#include "driver/messages.h"
#include "driver/object_id.h"
#include "driver/platform.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/placement_file.h"
#include "placement/units.h"
#include "script/jass_names.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

// --- Versions --------------------------------------------------------------

// The version of a file of `kind` as its row reads it from the file's
// header, and its folder's verdict on it (driver/map_files.h); the placement
// files and the cameras are judged by the versions of war3map.w3i too.
FileVersion judged(MapFileKind kind, const std::string& bytes, const MapInfoSurvey& info) {
    const MapFileRow& row = mapFileRow(kind);
    const FileHeaderVersion header = headerVersionOf(row, bytes);
    return {true, header.version, header.subVersion, row.verdict(header, {info.gameVersion, info.editorVersion})};
}

// The reader's checks of a file the survey reports nothing of but its
// version (MapFileRow::readerChecks): a reader that stops on it stops the
// survey, as it would stop the run.
void runReaderChecks(MapFileKind kind, std::string bytes, const MapInfoSurvey& info) {
    CStreamReader stream(std::move(bytes));
    mapFileRow(kind).readerChecks(stream, {info.gameVersion, info.editorVersion});
}

// A file only the editor reads does not stop the survey where its reader
// stops on it: the reader's message is kept (the full conversion leaves
// such a file as it is). Failures of the archive come before, from the read
// of the entry.
template <typename Read>
void readingEditorFile(FileVersion& file, Read read) {
    try {
        read();
    } catch (const FatalError& error) {
        file.unreadable = error.message();
    }
}

bool startsWithMagic(std::string_view bytes, const ObjectId& magic) {
    return bytes.size() >= ObjectId::kBytes && ObjectId(bytes.substr(0, ObjectId::kBytes)) == magic;
}

// What the survey of one file passes on to a later one's, as it walks the
// rows of the table of map files.
struct Surveying {
    const MapEntries& entries;
    MapSurvey& survey;
    // The trigger model that the trigger converter's reader walked, which
    // the custom text's newer layouts take their entries from; empty when it
    // did not walk the trigger file.
    TriggerModel walkedTriggers = {};
};

// --- war3map.w3i -----------------------------------------------------------

void surveyMapInfo(std::string bytes, MapSurvey& survey) {
    MapInfoSurvey& info = survey.mapInfo;
    CStreamReader stream(std::move(bytes));
    if (survey.files[MapFileKind::MapInformation].verdict == FileVerdict::TakenByNeither) {
        // The files after it are read by the versions the file states, as the
        // converter would publish them if it took the format.
        const MapInfo start = parseMapInfoStart(stream);
        info.editorVersion = start.editorVersion;
        info.gameVersion = start.gameVersion;
        info.scriptLanguage = start.scriptLanguage;
        return;
    }
    const MapInfo read = parseMapInfo(stream, Conversion::Full);
    info.editorVersion = read.editorVersion;
    info.gameVersion = read.gameVersion;
    info.scriptLanguage = read.scriptLanguage;
    info.cameraZoom = read.cameraZoom;
    info.read = true;
    info.flags = read.mapFlags;
    info.playerCount = read.players.size();
    for (const PlayerRecord& player : read.players) {
        if (player.playerNumber > kHighestPlayerNumber126) info.playersAbove11.push_back(player.playerNumber);
    }
    info.forceCount = read.forces.size();
    for (const ForceRecord& force : read.forces) {
        if ((static_cast<std::uint32_t>(force.playerMask) >> (kHighestPlayerNumber126 + 1)) != 0) {
            ++info.forcesWithSlotsAbove11;
        }
    }
    survey.playerSlotsAbove11 = !info.playersAbove11.empty();
}

// --- war3map.wtg and war3map.wct -------------------------------------------

// The converter's note for a function 1.26 lacks: line feed, "Trigger: ", the
// trigger's name, line feed, "Function: ", the function's name. In a file it
// is a zero-ended text like any function name.
std::vector<DisabledEntry> notesIn(std::string_view bytes) {
    const std::string_view trigger = messages::kReplacedTrigger.view();
    const std::string_view function = messages::kReplacedFunction.view();
    std::vector<DisabledEntry> notes;
    std::size_t at = 0;
    while ((at = bytes.find(trigger, at)) != std::string_view::npos) {
        const std::size_t start = at + trigger.size();
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string_view text = bytes.substr(start, end - start);
        at = start;
        const std::size_t split = text.find(function);
        if (split == std::string_view::npos) continue;
        notes.push_back({std::string(text.substr(0, split)), std::string(text.substr(split + function.size()))});
    }
    return notes;
}

// The trigger files are read in every layout that either conversion takes:
// the classic ones, the tree of the 1.31.1+ editors (marker 0x80000004) and
// 1.31.0's (marker 0x80000001), which only the full conversion takes.
constexpr Conversion kSurveyedLayouts = Conversion::Full;

// Runs the trigger converter's reader; a function its catalogue lacks is what
// the run would stop on, recorded rather than thrown. The model it read, for
// the custom text; empty when the reader stopped.
TriggerModel walkTriggers(std::string bytes, MapSurvey& survey) {
    CStreamReader stream(std::move(bytes));
    TriggerModel triggers;
    try {
        triggers = parseTriggers(stream, kSurveyedLayouts, survey.mapInfo.editorVersion);
    } catch (const FatalError& error) {
        if (error.kind() == FailureKind::FunctionNotInCatalogue) {
            survey.triggers.converterStops = error.message();
        } else {
            survey.files[MapFileKind::Triggers].unreadable = error.message();
        }
        return {};
    }
    survey.triggers.walked = true;
    survey.triggers.toDisable = std::move(triggers.disabledEntries);
    return triggers;
}

void surveyTriggers(std::string bytes, Surveying& at) {
    MapSurvey& survey = at.survey;
    TriggerSurvey& triggers = survey.triggers;
    const FileVersion& file = survey.files[MapFileKind::Triggers];
    // A map this tool converted (always in the classic layout) holds the
    // notes in place of the functions, in entries it disabled; the file is
    // not walked again, which would list those entries' presets as still to
    // be disabled.
    if (!isNewerLayoutMarker(kSurveyedLayouts, file.version)) triggers.disabled = notesIn(bytes);
    const bool readable = file.verdict != FileVerdict::TakenByNeither && file.unreadable.empty();
    if (readable && survey.cataloguesLoaded && triggers.disabled.empty()) {
        at.walkedTriggers = walkTriggers(std::move(bytes), survey);
    }
}

void surveyCustomText(std::string bytes, Surveying& at) {
    FileVersion& file = at.survey.files[MapFileKind::CustomTextTriggers];
    // The newer layouts take their entries from the trigger model, which
    // only a walked trigger file gives.
    const bool needsTriggers = isNewerLayoutMarker(kSurveyedLayouts, file.version);
    const bool readable = file.verdict != FileVerdict::TakenByNeither && file.unreadable.empty();
    if (readable && (!needsTriggers || at.survey.triggers.walked)) {
        readingEditorFile(file, [&] {
            CStreamReader stream(std::move(bytes));
            parseCustomText(stream, kSurveyedLayouts, at.walkedTriggers);
        });
    }
}

// --- war3mapUnits.doo ------------------------------------------------------

void surveyUnits(std::string bytes, MapSurvey& survey) {
    UnitSurvey& units = survey.units;
    FileVersion& file = survey.files[MapFileKind::Units];
    if (file.verdict == FileVerdict::TakenByNeither || !file.unreadable.empty()) return;
    UnitModel read;
    readingEditorFile(file, [&] {
        CStreamReader stream(std::move(bytes));
        read = parseUnits(stream, survey.mapInfo.gameVersion);
    });
    // Players 12 to 23 exist only in maps of the 24-slot editors; in a map of
    // the 1.26 editor, 12 to 15 are its neutral players.
    if (survey.mapInfo.editorVersion >= kEditorVersion24Players) {
        for (const UnitPlacement& unit : read.units) {
            // The slots 1.26 does not have: 12 to 23 of the 24-slot editors.
            if (unit.player < kPlayerSlots126 || unit.player > kHighestPlayerNumber24) continue;
            if (unit.typeId == kStartLocationType) {
                ++units.startLocationsOfPlayers12To23;
            } else {
                ++units.unitsOfPlayers12To23;
            }
        }
    }
}

// --- Object data -----------------------------------------------------------

// An object data file with its skin file, as the full conversion takes
// them: a file of format 3, or one beside a skin file, is merged and written
// as format 2 (which reads both files whole), and the unit object data then
// goes through the plain run's converter. A skin file without its object
// data file, and files of formats the converter does not read, are recorded
// for the report.
void surveyObjectData(const MapFileRow& row, std::optional<std::string> main, const std::optional<std::string>& skin,
                      MapSurvey& survey) {
    const FileVersion& mainFile = survey.files[row.kind];
    FileVersion& skinFile = survey.mergedFiles[row.kind];
    if (skin) {
        // What counts for a skin file is whether it is merged, which a lone
        // one is not.
        skinFile.verdict =
            main ? skinObjectDataVerdict(mainFile.version, skinFile.version) : FileVerdict::TakenByNeither;
    }
    if (!main) return;

    switch (objectDataStepFor(true, mainFile.version, skinFile.present)) {
        case ObjectDataStep::LeaveAsIs:
            // The unit object data is the one the plain run converts.
            if (row.readerChecks != nullptr && mainFile.verdict == FileVerdict::ReadBy126) {
                runReaderChecks(row.kind, std::move(*main), survey.mapInfo);
            }
            break;
        case ObjectDataStep::ConvertToFormat2: {
            const bool taken = skinFile.present ? skinFile.verdict == FileVerdict::ConvertedByFull
                                                : objectDataReaderTakes(mainFile.version, Conversion::Full);
            if (!taken) break;
            // What the plain run's reader gets then is this written as
            // format 2, which it reads whatever the files held.
            CStreamReader stream(std::move(*main));
            mergedObjectData(stream, skin ? &*skin : nullptr, *objectDataKindOf(row.entry));
            break;
        }
        case ObjectDataStep::StopLoneSkinFile:
            break;  // not with the object data file there
    }
}

// The skin files the archive holds: the text of the game's objects' looks,
// then the object data's, in the kinds' order.
std::vector<std::string> skinFilesIn(const MapEntries& entries) {
    std::vector<std::string> skinFiles;
    if (entries.has(std::string(kSkinTextEntry))) skinFiles.emplace_back(kSkinTextEntry);
    for (const MapFileRow& row : mapFileRows()) {
        if (!row.mergedEntry.empty() && entries.has(std::string(row.mergedEntry))) {
            skinFiles.emplace_back(row.mergedEntry);
        }
    }
    return skinFiles;
}

// --- war3map.w3e -----------------------------------------------------------

void surveyTerrain(std::string bytes, MapSurvey& survey) {
    TerrainSurvey& terrain = survey.terrain;
    // Only the version the full conversion converts is read whole.
    if (survey.files[MapFileKind::Terrain].verdict != FileVerdict::ConvertedByFull) return;
    CStreamReader stream(std::move(bytes));
    const TerrainModel read = parseTerrain(stream);
    terrain.read = true;
    // The tile types the header lists, or more when a corner names one
    // beyond the list.
    terrain.groundTileTypes = read.groundTilesets.size();
    for (const TerrainCorner& corner : read.corners) {
        terrain.groundTileTypes = std::max<std::size_t>(terrain.groundTileTypes, corner.groundTexture + 1u);
    }
    terrain.obstacle = version11Obstacle(read);
}

// --- war3map.w3s -----------------------------------------------------------

void surveySounds(std::string bytes, MapSurvey& survey) {
    SoundSurvey& sounds = survey.sounds;
    FileVersion& file = survey.files[MapFileKind::SoundList];
    if (file.verdict == FileVerdict::TakenByNeither || !file.unreadable.empty()) return;
    SoundModel read;
    readingEditorFile(file, [&] {
        CStreamReader stream(std::move(bytes));
        read = parseSounds(stream);
    });
    if (!file.unreadable.empty()) return;
    sounds.read = true;
    sounds.soundCount = read.sounds.size();
    for (const SoundRecord& sound : read.sounds) {
        if (isBuiltIn132AssetPath(sound.filePath)) ++sounds.builtIn132Assets;
    }
}

// --- The script ------------------------------------------------------------

bool isSetupFinding(const script::ScriptFinding& finding) {
    return finding.kind == script::FindingKind::SetupSlotCallCommented ||
           finding.kind == script::FindingKind::SetupCountLowered;
}

void surveyScript(const MapEntries& entries, MapSurvey& survey) {
    ScriptSurvey& script = survey.script;
    script.luaEntry = entries.has(std::string(script::kLuaScriptEntry));
    for (const std::string_view entry : script::kGameScriptEntries) {
        if (const std::optional<std::string> file = entries.read(std::string(entry))) {
            script.gameFiles.emplace_back(entry, script::countNamesLacking126(*file));
        }
    }
    // The game looks for the script at the top of the archive first.
    std::optional<std::string> bytes;
    for (const std::string_view entry : script::kScriptEntries) {
        bytes = entries.read(std::string(entry));
        if (bytes) {
            script.jassEntry = entry;
            break;
        }
    }
    if (!bytes || hasLuaScript(survey)) return;
    script.findings = script::planScript(*bytes, script::ScriptContext{survey.playerSlotsAbove11}).findings;
    // Without the players of war3map.w3i (a format the converter does not
    // take) nothing is known about the slots.
    if (survey.playerSlotsAbove11 || !survey.mapInfo.read) return;

    // The same plan as if the slots had been removed: its setup findings are
    // what the script still does with slots that the map no longer has, and
    // its player literals name what are neutral players in 1.26 (a full
    // conversion keeps them, so the report on its output names them too).
    const script::ScriptPlan asIfRemoved = script::planScript(*bytes, script::ScriptContext{true});
    for (const script::ScriptFinding& finding : asIfRemoved.findings) {
        if (isSetupFinding(finding) || finding.kind == script::FindingKind::PlayerLiteralOutsideSetup) {
            script.setupLeftForSlotsAbove11.push_back(finding);
        }
    }
}

// Each model entry: its version, the verdict on it, and what the full
// conversion does with it.
void surveyModels(const std::vector<std::string>& names, const MapEntries& entries, MapSurvey& survey) {
    for (const std::string& name : names) {
        std::optional<std::string> bytes = entries.read(name);
        if (!bytes) continue;
        ModelSurvey& model = survey.models.emplace_back();
        model.entry = name;
        const FileVersion file = judged(MapFileKind::Models, *bytes, survey.mapInfo);
        model.version = static_cast<std::uint32_t>(file.version);
        model.verdict = file.verdict;
        model.examination = examineModel(*bytes);
    }
}

// --- A row -----------------------------------------------------------------

// What the report says of a file's contents, beyond its version: the file
// of the row's kind read further, an object data file with the skin file
// merged into it. A kind whose findings are its verdict alone has nothing
// here.
void surveyContents(const MapFileRow& row, std::optional<std::string> bytes, const std::optional<std::string>& merged,
                    Surveying& at) {
    MapSurvey& survey = at.survey;
    if (objectDataKindOf(row.entry)) {
        surveyObjectData(row, std::move(bytes), merged, survey);
        return;
    }
    switch (row.kind) {
        case MapFileKind::MapInformation:
            if (bytes) surveyMapInfo(std::move(*bytes), survey);
            return;
        case MapFileKind::Triggers:
            if (bytes) surveyTriggers(std::move(*bytes), at);
            return;
        case MapFileKind::CustomTextTriggers:
            if (bytes) surveyCustomText(std::move(*bytes), at);
            return;
        case MapFileKind::Units:
            if (bytes) surveyUnits(std::move(*bytes), survey);
            return;
        case MapFileKind::Terrain:
            if (bytes) surveyTerrain(std::move(*bytes), survey);
            return;
        case MapFileKind::SoundList:
            if (bytes) surveySounds(std::move(*bytes), survey);
            return;
        case MapFileKind::Script:
            surveyScript(at.entries, survey);
            return;
        default:
            // A file whose version is all the report says of it, and the
            // models, whose names are the archive's (surveyMap).
            return;
    }
}

// The file of `row` (driver/map_files.h) and the file merged into it: their
// versions and verdicts as the row reads them, by the versions of
// war3map.w3i as far as the walk has read it, and the reader's checks of a
// file the survey reads nothing more of (a file with a merged one is checked
// as the merge leaves it, surveyObjectData); then its contents.
void surveyFile(const MapFileRow& row, Surveying& at) {
    MapSurvey& survey = at.survey;
    std::optional<std::string> bytes;
    std::optional<std::string> merged;
    // The script and the models have entries of their own finding.
    if (row.entriesOf == nullptr) {
        bytes = at.entries.read(std::string(row.entry));
        if (!row.mergedEntry.empty()) merged = at.entries.read(std::string(row.mergedEntry));
    }
    FileVersion& file = survey.files[row.kind];
    if (bytes && row.editorOnly) {
        readingEditorFile(file, [&] { file = judged(row.kind, *bytes, survey.mapInfo); });
        file.present = true;
        file.wrongMagic = row.magic != ObjectId() && !startsWithMagic(*bytes, row.magic);
    } else if (bytes) {
        file = judged(row.kind, *bytes, survey.mapInfo);
    }
    if (merged) survey.mergedFiles[row.kind] = judged(row.kind, *merged, survey.mapInfo);
    // A file read for its reader's checks alone has no contents to survey.
    if (bytes && row.readerChecks != nullptr && row.mergedEntry.empty()) {
        if (file.verdict == FileVerdict::TakenByNeither || !file.unreadable.empty()) return;
        if (row.editorOnly) {
            readingEditorFile(file, [&] { runReaderChecks(row.kind, std::move(*bytes), survey.mapInfo); });
        } else {
            runReaderChecks(row.kind, std::move(*bytes), survey.mapInfo);
        }
        return;
    }
    surveyContents(row, std::move(bytes), merged, at);
}

}  // namespace

MapSurvey surveyEntries(const MapEntries& entries, bool cataloguesLoaded) {
    MapSurvey survey;
    survey.cataloguesLoaded = cataloguesLoaded;
    // In the run's order: the map information first, whose versions the
    // others are read by (0 without it), the trigger file before the custom
    // text, which takes its entries from the trigger model.
    Surveying at{entries, survey};
    for (const MapFileRow& row : mapFileRows()) surveyFile(row, at);
    survey.skinFiles = skinFilesIn(entries);
    return survey;
}

std::vector<EditorFile> editorFiles(const MapSurvey& survey) {
    // The rows of the files only the editor reads: a plain run converts
    // those with a plain converter, and needs those it may not lack.
    std::vector<EditorFile> files;
    for (const MapFileRow& row : mapFileRows()) {
        if (!row.editorOnly) continue;
        const bool converted = row.plain != nullptr;
        files.push_back({row.entry, &survey.files[row.kind], EditorFileState::OfItsKind,
                         converted && row.presence == MapFileRow::Presence::Required, converted});
    }
    for (EditorFile& editorFile : files) {
        const FileVersion& file = *editorFile.file;
        if (!file.present) {
            editorFile.state = EditorFileState::Missing;
        } else if (file.wrongMagic) {
            editorFile.state = EditorFileState::WrongMagic;
        } else if (!file.unreadable.empty()) {
            // Also a file too short to state its version.
            editorFile.state = EditorFileState::Unreadable;
        } else if (file.verdict == FileVerdict::TakenByNeither) {
            editorFile.state = EditorFileState::UnknownVersion;
        }
    }
    // The custom text goes with its trigger file: its entries are those of
    // the triggers.
    if (files[0].state != EditorFileState::OfItsKind && files[1].state == EditorFileState::OfItsKind) {
        files[1].state = EditorFileState::LeftWithTriggers;
    }
    return files;
}

bool plainRunStopsOn(const EditorFile& file) {
    const FileVersion& version = *file.file;
    switch (file.state) {
        case EditorFileState::OfItsKind:
        case EditorFileState::LeftWithTriggers:
            return false;
        case EditorFileState::Missing:
            return file.neededByPlainRun;
        case EditorFileState::WrongMagic: {
            // The plain run reads the file by its version, whatever its magic.
            const bool taken =
                version.verdict == FileVerdict::ReadBy126 || version.verdict == FileVerdict::ConvertedByRun;
            return file.convertedByPlainRun && (!taken || !version.unreadable.empty());
        }
        case EditorFileState::UnknownVersion:
        case EditorFileState::Unreadable:
            return file.convertedByPlainRun;
    }
    return false;
}

std::uintmax_t mapFileBytes(const std::string& path) {
    std::error_code failed;
    const std::uintmax_t bytes = std::filesystem::file_size(platform::fileSystemPath(path), failed);
    return failed ? 0 : bytes;
}

MapSurvey surveyMap(const ArchiveHandle& archive, const std::string& mapPath, bool cataloguesLoaded) {
    const MapEntries entries{
        [&archive](const std::string& name) { return hasMapEntry(archive, name); },
        [&archive](const std::string& name) { return readWholeEntry(archive, name); },
    };
    MapSurvey survey = surveyEntries(entries, cataloguesLoaded);
    surveyModels(mapFileRow(MapFileKind::Models).entriesOf(archive), entries, survey);
    survey.mapPath = mapPath;
    survey.hm3wHeader = startsWithMapHeader(platform::readFileStart(mapPath, kMapHeaderBytes));
    survey.mpqHeaderFieldsSet = archive.headerFieldsSet();
    survey.fileBytes = mapFileBytes(mapPath);
    survey.listFile = hasMapEntry(archive, std::string(kListFileEntry));
    if (unnamedEntryCount(archive) > 0) {
        mapEntryNames(archive);
        survey.unnamedEntries = unnamedEntryCount(archive);
    }
    survey.singleUnitEntries = singleUnitEntryNames(archive).size();
    survey.entriesEncryptedForOtherName = unreadableEntryCount(archive, archive.sharedEncryptedBlocks());
    return survey;
}

}  // namespace w3x
