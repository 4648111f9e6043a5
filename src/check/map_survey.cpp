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

// --- war3map.w3i -----------------------------------------------------------

void surveyMapInfo(const MapEntries& entries, MapSurvey& survey) {
    MapInfoSurvey& info = survey.mapInfo;
    std::optional<std::string> bytes = entries.read(std::string(kMapInfoEntry));
    if (!bytes) return;
    const FileVerdict verdict = judged(MapFileKind::MapInformation, *bytes, info).verdict;
    CStreamReader stream(std::move(*bytes));
    if (verdict == FileVerdict::TakenByNeither) {
        // The files after it are read by the versions the file states, as the
        // converter would publish them if it took the format.
        const MapInfo start = parseMapInfoStart(stream);
        info.file = {true, start.formatVersion, 0, verdict};
        info.editorVersion = start.editorVersion;
        info.gameVersion = start.gameVersion;
        info.scriptLanguage = start.scriptLanguage;
        return;
    }
    const MapInfo read = parseMapInfo(stream, Conversion::Full);
    info.file = {true, read.formatVersion, 0, verdict};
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
TriggerModel walkTriggers(std::string bytes, std::int32_t editorVersion, TriggerSurvey& survey) {
    CStreamReader stream(std::move(bytes));
    TriggerModel triggers;
    try {
        triggers = parseTriggers(stream, kSurveyedLayouts, editorVersion);
    } catch (const FatalError& error) {
        if (error.kind() == FailureKind::FunctionNotInCatalogue) {
            survey.converterStops = error.message();
        } else {
            survey.triggers.unreadable = error.message();
        }
        return {};
    }
    survey.walked = true;
    survey.toDisable = std::move(triggers.disabledEntries);
    return triggers;
}

void surveyTriggers(const MapEntries& entries, MapSurvey& survey) {
    TriggerSurvey& triggers = survey.triggers;
    TriggerModel walked;
    if (std::optional<std::string> bytes = entries.read(std::string(kTriggersEntry))) {
        FileVersion& file = triggers.triggers;
        readingEditorFile(file, [&] { file = judged(MapFileKind::Triggers, *bytes, survey.mapInfo); });
        file.present = true;
        file.wrongMagic = !startsWithMagic(*bytes, kTriggersMagic);
        // A map this tool converted (always in the classic layout) holds the
        // notes in place of the functions, in entries it disabled; the file
        // is not walked again, which would list those entries' presets as
        // still to be disabled.
        if (!isNewerLayoutMarker(kSurveyedLayouts, file.version)) triggers.disabled = notesIn(*bytes);
        const bool readable = file.verdict != FileVerdict::TakenByNeither && file.unreadable.empty();
        if (readable && survey.cataloguesLoaded && triggers.disabled.empty()) {
            walked = walkTriggers(std::move(*bytes), survey.mapInfo.editorVersion, triggers);
        }
    }
    if (std::optional<std::string> bytes = entries.read(std::string(kCustomTextEntry))) {
        FileVersion& file = triggers.customText;
        readingEditorFile(file, [&] { file = judged(MapFileKind::CustomTextTriggers, *bytes, survey.mapInfo); });
        file.present = true;
        // The newer layouts take their entries from the trigger model, which
        // only a walked trigger file gives.
        const bool needsTriggers = isNewerLayoutMarker(kSurveyedLayouts, file.version);
        const bool readable = file.verdict != FileVerdict::TakenByNeither && file.unreadable.empty();
        if (readable && (!needsTriggers || triggers.walked)) {
            readingEditorFile(file, [&] {
                CStreamReader stream(std::move(*bytes));
                parseCustomText(stream, kSurveyedLayouts, walked);
            });
        }
    }
}

// --- war3map.doo, war3mapUnits.doo, war3map.w3c ----------------------------

void surveyDoodads(const MapEntries& entries, MapSurvey& survey) {
    std::optional<std::string> bytes = entries.read(std::string(kDoodadsEntry));
    if (!bytes) return;
    survey.doodads = judged(MapFileKind::Doodads, *bytes, survey.mapInfo);
    if (survey.doodads.verdict == FileVerdict::TakenByNeither) return;
    runReaderChecks(MapFileKind::Doodads, std::move(*bytes), survey.mapInfo);
}

void surveyUnits(const MapEntries& entries, MapSurvey& survey) {
    UnitSurvey& units = survey.units;
    std::optional<std::string> bytes = entries.read(std::string(kUnitsEntry));
    if (!bytes) return;
    FileVersion& file = units.file;
    readingEditorFile(file, [&] { file = judged(MapFileKind::Units, *bytes, survey.mapInfo); });
    file.present = true;
    file.wrongMagic = !startsWithMagic(*bytes, kPlacementMagic);
    if (file.verdict == FileVerdict::TakenByNeither || !file.unreadable.empty()) return;
    UnitModel read;
    readingEditorFile(file, [&] {
        CStreamReader stream(std::move(*bytes));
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

void surveyCameras(const MapEntries& entries, MapSurvey& survey) {
    std::optional<std::string> bytes = entries.read(std::string(kCamerasEntry));
    if (!bytes) return;
    FileVersion& file = survey.cameras;
    file = judged(MapFileKind::Cameras, *bytes, survey.mapInfo);
    readingEditorFile(file, [&] { runReaderChecks(MapFileKind::Cameras, std::move(*bytes), survey.mapInfo); });
}

// --- Object data -----------------------------------------------------------

// Each object data file with its skin file, as the full conversion takes
// them: a file of format 3, or one beside a skin file, is merged and written
// as format 2 (which reads both files whole), and the unit object data then
// goes through the plain run's converter. A skin file without its object
// data file, and files of formats the converter does not read, are recorded
// for the report.
void surveyObjectData(const MapEntries& entries, MapSurvey& survey) {
    for (const MapFileRow& row : mapFileRows()) {
        if (row.mergedEntry.empty()) continue;
        std::optional<std::string> main = entries.read(std::string(row.entry));
        std::optional<std::string> skin = entries.read(std::string(row.mergedEntry));
        const FileVersion mainFile = main ? judged(row.kind, *main, survey.mapInfo) : FileVersion{};
        FileVersion skinFile;
        if (skin) {
            skinFile = judged(row.kind, *skin, survey.mapInfo);
            // What counts for a skin file is whether it is merged, which a
            // lone one is not.
            skinFile.verdict =
                main ? skinObjectDataVerdict(mainFile.version, skinFile.version) : FileVerdict::TakenByNeither;
        }
        survey.objectData.push_back(mainFile);
        survey.skinObjectData.push_back(skinFile);
        if (!main) continue;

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
    // The skin files the archive holds: the text of the game's objects'
    // looks, then the object data's, in the kinds' order.
    if (entries.has(std::string(kSkinTextEntry))) survey.skinFiles.emplace_back(kSkinTextEntry);
    for (const MapFileRow& row : mapFileRows()) {
        if (!row.mergedEntry.empty() && entries.has(std::string(row.mergedEntry))) {
            survey.skinFiles.emplace_back(row.mergedEntry);
        }
    }
}

// --- war3map.w3e -----------------------------------------------------------

void surveyTerrain(const MapEntries& entries, MapSurvey& survey) {
    TerrainSurvey& terrain = survey.terrain;
    std::optional<std::string> bytes = entries.read(std::string(kTerrainEntry));
    if (!bytes) return;
    terrain.file = judged(MapFileKind::Terrain, *bytes, survey.mapInfo);
    // Only the version the full conversion converts is read whole.
    if (terrain.file.verdict != FileVerdict::ConvertedByFull) return;
    CStreamReader stream(std::move(*bytes));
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

void surveySounds(const MapEntries& entries, MapSurvey& survey) {
    SoundSurvey& sounds = survey.sounds;
    std::optional<std::string> bytes = entries.read(std::string(kSoundListEntry));
    if (!bytes) return;
    FileVersion& file = sounds.file;
    readingEditorFile(file, [&] { file = judged(MapFileKind::SoundList, *bytes, survey.mapInfo); });
    file.present = true;
    if (file.verdict == FileVerdict::TakenByNeither || !file.unreadable.empty()) return;
    SoundModel read;
    readingEditorFile(file, [&] {
        CStreamReader stream(std::move(*bytes));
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

}  // namespace

MapSurvey surveyEntries(const MapEntries& entries, bool cataloguesLoaded) {
    MapSurvey survey;
    survey.cataloguesLoaded = cataloguesLoaded;
    // The map information first: the others are read by the versions it
    // states (0 without it).
    surveyMapInfo(entries, survey);
    surveyTriggers(entries, survey);
    surveyUnits(entries, survey);
    surveyDoodads(entries, survey);
    surveyCameras(entries, survey);
    surveyObjectData(entries, survey);
    surveyTerrain(entries, survey);
    surveySounds(entries, survey);
    surveyScript(entries, survey);
    return survey;
}

const FileVersion* surveyedFile(const MapSurvey& survey, MapFileKind kind) {
    const auto objectData = [&survey](ObjectDataKind objects) -> const FileVersion* {
        const std::size_t index = objectDataKindIndex(objects);
        return index < survey.objectData.size() ? &survey.objectData[index] : nullptr;
    };
    switch (kind) {
        case MapFileKind::MapInformation:
            return &survey.mapInfo.file;
        case MapFileKind::Triggers:
            return &survey.triggers.triggers;
        case MapFileKind::CustomTextTriggers:
            return &survey.triggers.customText;
        case MapFileKind::Units:
            return &survey.units.file;
        case MapFileKind::Doodads:
            return &survey.doodads;
        case MapFileKind::Cameras:
            return &survey.cameras;
        case MapFileKind::UnitObjects:
            return objectData(ObjectDataKind::Units);
        case MapFileKind::ItemObjects:
            return objectData(ObjectDataKind::Items);
        case MapFileKind::DestructableObjects:
            return objectData(ObjectDataKind::Destructables);
        case MapFileKind::DoodadObjects:
            return objectData(ObjectDataKind::Doodads);
        case MapFileKind::AbilityObjects:
            return objectData(ObjectDataKind::Abilities);
        case MapFileKind::BuffObjects:
            return objectData(ObjectDataKind::Buffs);
        case MapFileKind::UpgradeObjects:
            return objectData(ObjectDataKind::Upgrades);
        case MapFileKind::Terrain:
            return &survey.terrain.file;
        case MapFileKind::SoundList:
            return &survey.sounds.file;
        case MapFileKind::Script:
        case MapFileKind::Models:
            break;
    }
    return nullptr;
}

std::vector<EditorFile> editorFiles(const MapSurvey& survey) {
    // The rows of the files only the editor reads: a plain run converts
    // those with a plain converter, and needs those it may not lack.
    std::vector<EditorFile> files;
    for (const MapFileRow& row : mapFileRows()) {
        if (!row.editorOnly) continue;
        const bool converted = row.plain != nullptr;
        files.push_back({row.entry, surveyedFile(survey, row.kind), EditorFileState::OfItsKind,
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
