#include "check/map_survey.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/platform.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "mapinfo/unit_object_data.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/placement_file.h"
#include "placement/units.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

// --- The map header --------------------------------------------------------
// Maps carry a 512-byte header in front of the archive: "HM3W", four unused
// bytes, the map name, flags and player count. The 1.26 map list reads the
// name and player count from it.
constexpr std::size_t kHm3wHeaderBytes = 512;
constexpr std::string_view kHm3wMagic = "HM3W";

bool hasHm3wHeader(const std::string& mapPath) {
    const std::string start = platform::readFileStart(mapPath, kHm3wHeaderBytes);
    return start.size() == kHm3wHeaderBytes && start.starts_with(kHm3wMagic);
}

// --- The converters' models ------------------------------------------------
// Each step empties the models it filled once it has what it needs, so that
// a survey holds at most one file's model at a time, and ModelsEmptied does
// it for all of them however the survey ends, so that one that stopped
// leaves nothing behind either.

// A placement file or sound list without records. Its converter reads it,
// writes it into the stream, which is thrown away, and then empties its
// model as every converter does, its lists' storage included: the only way
// these models have (reading alone would keep the storage of the lists).
std::string fileWithoutRecords(bool placement, bool doodads) {
    CStreamReader stream("");
    stream.resetForWriting();
    if (placement) {
        writePlacementHeader(stream);
    } else {
        stream.writeInt(kSoundFormatV1);
    }
    stream.writeInt(0);  // records
    if (doodads) {
        stream.writeInt(0);  // special doodad format version
        stream.writeInt(0);  // special doodads
    }
    return stream.contents();
}

void emptyUnitModel() {
    CStreamReader stream(fileWithoutRecords(true, false));
    convertUnits(stream);
}

void emptyDoodadModel() {
    CStreamReader stream(fileWithoutRecords(true, true));
    convertDoodads(stream);
}

void emptySoundModel() {
    CStreamReader stream(fileWithoutRecords(false, false));
    convertSounds(stream);
}

// A version 11 terrain without tilesets or corners, read and written:
// readTerrain replaces the model whole, and the converter empties it however
// it ends.
void emptyTerrainModel() {
    CStreamReader stream("");
    stream.resetForWriting();
    stream.writeId("W3E!");
    stream.writeInt(kTerrainVersion11);
    stream.writeByte('L');  // main tileset
    stream.writeInt(0);     // custom tilesets flag
    stream.writeInt(0);     // ground tilesets
    stream.writeInt(0);     // cliff tilesets
    stream.writeInt(0);     // width
    stream.writeInt(0);     // height
    stream.writeFloat(0.0f);  // center offset
    stream.writeFloat(0.0f);
    CStreamReader file(stream.takeContents());
    convertTerrain(file);
}

void emptyTriggerModels() {
    triggerModel() = TriggerModel{};
    customTextModel() = CustomTextModel{};
}

class ModelsEmptied {
public:
    ModelsEmptied() = default;
    ModelsEmptied(const ModelsEmptied&) = delete;
    ModelsEmptied& operator=(const ModelsEmptied&) = delete;
    ~ModelsEmptied() {
        mapInfo = MapInfo{};
        emptyTriggerModels();
        unitObjectData = UnitObjectData{};
        emptyUnitModel();
        emptyDoodadModel();
        emptySoundModel();
        emptyTerrainModel();
    }
};

// --- Versions --------------------------------------------------------------

// Every version the survey reads itself, but for war3map.w3i's, lies in a
// file's first 16 bytes; the stream that reads it gets those alone, not a
// copy of the whole file.
constexpr std::size_t kHeaderBytes = 16;

std::string headerOf(const std::string& bytes) { return bytes.substr(0, kHeaderBytes); }

// --- war3map.w3i -----------------------------------------------------------

// Format 27 (game 1.31.0): the game version block.
constexpr std::int32_t kMapInfoFormatGameVersion = 27;
// Format 28 (game 1.31.1): the script language field.
constexpr std::int32_t kMapInfoFormatScriptLanguage = 28;
// Format 32 (game 2.0.3): the forced default and maximum camera zoom behind
// the supported modes and game data version of format 31; format 33 (2.0.3)
// adds the minimum.
constexpr std::int32_t kMapInfoFormatZoom = 32;
constexpr std::int32_t kMapInfoFormatMinZoom = 33;

// The fixed-size parts between the fields read below, in bytes.
constexpr std::uint32_t kGamePatchAndBuildBytes = 2 * 4;
// Camera bounds (8 floats), their complements (4 int32), playable width and
// height, map flags, ground type.
constexpr std::uint32_t kMapAreaBytes = 8 * 4 + 4 * 4 + 3 * 4 + 1;
// Fog style, start, end and density, fog colour, weather id.
constexpr std::uint32_t kFogAndWeatherBytes = 4 + 3 * 4 + 4 + 4;
// Light environment, water colour.
constexpr std::uint32_t kLightAndWaterBytes = 1 + 4;

// The version fields of war3map.w3i, read here because the converter's
// reader refuses some formats and keeps neither the script language nor the
// camera zoom: format, saves, editor version, the game version block
// (formats 27 and up), and, from format 28 on, everything up to the script
// language behind the presentation block, then the modes and zoom fields of
// the newer formats.
struct MapInfoHeader {
    std::int32_t format = 0;
    std::int32_t editorVersion = 0;
    std::int32_t gameVersion = 0;
    std::int32_t scriptLanguage = 0;
    std::vector<std::int32_t> cameraZoom;
};

void skipTexts(CStreamReader& stream, int count) {
    for (int i = 0; i < count; ++i) stream.readString();
}

MapInfoHeader readMapInfoHeader(const std::string& bytes) {
    CStreamReader stream(bytes);
    MapInfoHeader header;
    header.format = stream.readInt();
    stream.readInt();  // save count
    header.editorVersion = stream.readInt();
    if (header.format >= kMapInfoFormatGameVersion) {
        const auto major = static_cast<std::uint32_t>(stream.readInt());
        const auto minor = static_cast<std::uint32_t>(stream.readInt());
        header.gameVersion = static_cast<std::int32_t>(major * 100u + minor);
        stream.skip(kGamePatchAndBuildBytes);
    }
    if (header.format < kMapInfoFormatScriptLanguage) return header;

    skipTexts(stream, 4);  // name, author, description, recommended players
    stream.skip(kMapAreaBytes);
    stream.readInt();      // loading screen number
    skipTexts(stream, 4);  // its model, text, title, subtitle
    stream.readInt();      // game data set
    skipTexts(stream, 4);  // prologue path, text, title, subtitle
    stream.skip(kFogAndWeatherBytes);
    skipTexts(stream, 1);  // sound environment
    stream.skip(kLightAndWaterBytes);
    const std::int32_t language = stream.readInt();
    // A file too short to hold the fields is the reader's to judge.
    if (stream.good()) header.scriptLanguage = language;
    // No later format is known to keep the zoom fields where these do.
    if (header.format < kMapInfoFormatZoom || header.format > kMapInfoFormatMinZoom) return header;

    stream.readInt();  // supported modes
    stream.readInt();  // game data version
    const int zoomFields = header.format >= kMapInfoFormatMinZoom ? 3 : 2;
    std::vector<std::int32_t> zoom;
    for (int i = 0; i < zoomFields; ++i) zoom.push_back(stream.readInt());
    if (stream.good()) header.cameraZoom = std::move(zoom);
    return header;
}

void surveyMapInfo(const MapEntries& entries, MapSurvey& survey) {
    MapInfoSurvey& info = survey.mapInfo;
    std::optional<std::string> bytes = entries.read("war3map.w3i");
    if (!bytes) return;
    const MapInfoHeader header = readMapInfoHeader(*bytes);
    info.file = {true, header.format, 0};
    info.editorVersion = header.editorVersion;
    info.gameVersion = header.gameVersion;
    info.scriptLanguage = header.scriptLanguage;
    info.cameraZoom = header.cameraZoom;

    if (!mapInfoFormatReadByFull(header.format)) {
        // The files after it are read by the versions the file states, as the
        // converter would publish them if it took the format.
        setMapVersions(header.gameVersion, header.editorVersion);
        return;
    }
    CStreamReader stream(std::move(*bytes));
    readMapInfo(stream, MapInfoFormats::WithNewerEditors);
    info.read = true;
    info.flags = mapInfo.mapFlags;
    info.playerCount = mapInfo.players.size();
    for (const PlayerRecord& player : mapInfo.players) {
        if (player.playerNumber > kHighestPlayerNumber126) info.playersAbove11.push_back(player.playerNumber);
    }
    info.forceCount = mapInfo.forces.size();
    for (const ForceRecord& force : mapInfo.forces) {
        if ((static_cast<std::uint32_t>(force.playerMask) >> (kHighestPlayerNumber126 + 1)) != 0) {
            ++info.forcesWithSlotsAbove11;
        }
    }
    survey.playerSlotsAbove11 = !info.playersAbove11.empty();
    mapInfo = MapInfo{};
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
constexpr TriggerLayouts kSurveyedLayouts = TriggerLayouts::WithNewerEditors;

// The magic "WTG!" in front of the trigger file's version.
constexpr std::uint32_t kTriggerMagicBytes = 4;

// The version, then (newer layouts) the sub-version.
FileVersion versionAndSubVersion(CStreamReader& stream) {
    FileVersion file{true, stream.readInt(), 0};
    if (isNewerLayoutMarker(kSurveyedLayouts, file.version)) file.subVersion = stream.readInt();
    return file;
}

FileVersion triggerFileVersion(const std::string& bytes) {
    CStreamReader stream(headerOf(bytes));
    stream.skip(kTriggerMagicBytes);
    return versionAndSubVersion(stream);
}

FileVersion customTextFileVersion(const std::string& bytes) {
    CStreamReader stream(headerOf(bytes));
    return versionAndSubVersion(stream);
}

// Runs the trigger converter's reader; a function its catalogue lacks is what
// the run would stop on, recorded rather than thrown.
void walkTriggers(std::string bytes, TriggerSurvey& survey) {
    CStreamReader stream(std::move(bytes));
    try {
        readTriggersAccepting(stream, kSurveyedLayouts);
    } catch (const FatalError& error) {
        if (!error.message().starts_with(messages::kMissingFunction.view())) throw;
        survey.converterStops = error.message();
        return;
    }
    survey.walked = true;
    survey.toDisable = std::move(triggerModel().disabledEntries);
}

void surveyTriggers(const MapEntries& entries, MapSurvey& survey) {
    TriggerSurvey& triggers = survey.triggers;
    if (std::optional<std::string> bytes = entries.read("war3map.wtg")) {
        const FileVersion& file = triggers.triggers = triggerFileVersion(*bytes);
        // A map this tool converted (always in the classic layout) holds the
        // notes in place of the functions, in entries it disabled; the file
        // is not walked again, which would list those entries' presets as
        // still to be disabled.
        if (!isNewerLayoutMarker(kSurveyedLayouts, file.version)) triggers.disabled = notesIn(*bytes);
        const bool readable = triggerVersionReadable(kSurveyedLayouts, file.version, file.subVersion);
        if (readable && survey.cataloguesLoaded && triggers.disabled.empty()) {
            walkTriggers(std::move(*bytes), triggers);
        }
    }
    if (std::optional<std::string> bytes = entries.read("war3map.wct")) {
        const FileVersion& file = triggers.customText = customTextFileVersion(*bytes);
        // The newer layouts take their entries from the trigger model, which
        // only a walked trigger file gives.
        const bool needsTriggers = isNewerLayoutMarker(kSurveyedLayouts, file.version);
        const bool readable = customTextVersionReadable(kSurveyedLayouts, file.version, file.subVersion);
        if (readable && (!needsTriggers || triggers.walked)) {
            CStreamReader stream(std::move(*bytes));
            readCustomTextTriggersAccepting(stream, kSurveyedLayouts);
        }
    }
    emptyTriggerModels();
}

// --- war3map.doo, war3mapUnits.doo, war3map.w3c ----------------------------

FileVersion placementFileVersion(const std::string& bytes) {
    CStreamReader stream(headerOf(bytes));
    const PlacementHeader header = readPlacementHeader(stream);
    return {true, header.formatVersion, header.subVersion};
}

void surveyDoodads(const MapEntries& entries, MapSurvey& survey) {
    std::optional<std::string> bytes = entries.read("war3map.doo");
    if (!bytes) return;
    survey.doodads = placementFileVersion(*bytes);
    if (!placementFormatKnown(survey.doodads.version)) return;
    CStreamReader stream(std::move(*bytes));
    readDoodads(stream);
    emptyDoodadModel();
}

void surveyUnits(const MapEntries& entries, MapSurvey& survey) {
    UnitSurvey& units = survey.units;
    std::optional<std::string> bytes = entries.read("war3mapUnits.doo");
    if (!bytes) return;
    units.file = placementFileVersion(*bytes);
    if (!placementFormatKnown(units.file.version)) return;
    {
        CStreamReader stream(std::move(*bytes));
        readUnits(stream);
    }
    // Players 12 to 23 exist only in maps of the 24-slot editors; in a map of
    // the 1.26 editor, 12 to 15 are its neutral players.
    if (mapEditorVersion() >= kEditorVersion24Players) {
        for (const UnitPlacement& unit : unitModel().units) {
            // The slots 1.26 does not have: 12 to 23 of the 24-slot editors.
            if (unit.player < kPlayerSlots126 || unit.player > kHighestPlayerNumber24) continue;
            if (unit.typeId == kStartLocationType) {
                ++units.startLocationsOfPlayers12To23;
            } else {
                ++units.unitsOfPlayers12To23;
            }
        }
    }
    emptyUnitModel();
}

void surveyCameras(const MapEntries& entries, MapSurvey& survey) {
    std::optional<std::string> bytes = entries.read("war3map.w3c");
    if (!bytes) return;
    CStreamReader stream(headerOf(*bytes));
    survey.cameras = {true, stream.readInt(), 0};
    survey.cameraLocalRotation = mapGameVersion() >= kGameVersionCameraLocalRotation;
    // Converted into a stream that is thrown away: the reader's checks.
    CStreamReader whole(std::move(*bytes));
    convertCameras(whole);
}

// --- Object data -----------------------------------------------------------

// The entries the report names are those of the object data converter, in
// its order, which the full conversion's steps index.
constexpr bool sameObjectDataEntries() {
    for (std::size_t i = 0; i < kObjectDataEntryPairs.size(); ++i) {
        if (kObjectDataEntryPairs[i].mainEntry != kObjectDataEntries[i]) return false;
    }
    return std::size(kObjectDataEntries) == kObjectDataEntryPairs.size();
}
static_assert(sameObjectDataEntries());

// Formats 2 (game 1.32) and 3 (1.33): the ones the object data converter
// reads. 2 is also the newest that 1.26 and the unit object data converter
// read.
bool objectDataReaderTakes(const FileVersion& file) {
    return file.version == kObjectDataFormat2 || file.version == kObjectDataFormat3;
}

FileVersion objectDataFileVersion(const std::optional<std::string>& bytes) {
    if (!bytes) return {};
    CStreamReader stream(headerOf(*bytes));
    return {true, stream.readInt(), 0};
}

// The unit object data is the one the plain run converts.
void readUnitObjects(std::string bytes) {
    CStreamReader stream(std::move(bytes));
    readUnitObjectData(stream);
    unitObjectData = UnitObjectData{};
}

// Each object data file with its skin file, as the full conversion takes
// them: a file of format 3, or one beside a skin file, is merged and written
// as format 2 (which reads both files whole), and the unit object data then
// goes through the plain run's converter. A skin file without its object
// data file, and files of formats the converter does not read, are recorded
// for the report.
void surveyObjectData(const MapEntries& entries, MapSurvey& survey) {
    for (const ObjectDataEntryPair& pair : kObjectDataEntryPairs) {
        std::optional<std::string> main = entries.read(std::string(pair.mainEntry));
        std::optional<std::string> skin = entries.read(std::string(pair.skinEntry));
        const FileVersion mainFile = objectDataFileVersion(main);
        const FileVersion skinFile = objectDataFileVersion(skin);
        survey.objectData.push_back(mainFile);
        survey.skinObjectData.push_back(skinFile);
        if (!main) continue;

        const bool units = pair.kind == ObjectDataKind::Units;
        switch (objectDataStepFor(true, mainFile.version, skinFile.present)) {
            case ObjectDataStep::LeaveAsIs:
                if (units && objectDataFormatCheck(mainFile.version, false) == ObjectDataFormatCheck::Taken) {
                    readUnitObjects(std::move(*main));
                }
                break;
            case ObjectDataStep::ConvertToFormat2: {
                if (!objectDataReaderTakes(mainFile) || (skinFile.present && !objectDataReaderTakes(skinFile))) break;
                CStreamReader stream(std::move(*main));
                convertObjectDataToFormat2(stream, skin ? &*skin : nullptr, pair.kind);
                if (units) readUnitObjects(stream.takeContents());
                break;
            }
            case ObjectDataStep::StopLoneSkinFile:
                break;  // not with the object data file there
        }
    }
    for (const char* entry : kSkinEntries) {
        if (entries.has(entry)) survey.skinFiles.emplace_back(entry);
    }
}

// --- war3map.w3e -----------------------------------------------------------

void surveyTerrain(const MapEntries& entries, MapSurvey& survey) {
    TerrainSurvey& terrain = survey.terrain;
    std::optional<std::string> bytes = entries.read("war3map.w3e");
    if (!bytes) return;
    {
        CStreamReader stream(headerOf(*bytes));
        stream.skip(kTerrainVersionOffset);
        terrain.file = {true, stream.readInt(), 0};
    }
    // Version 11 is what 1.26 reads, and no conversion touches it.
    if (terrain.file.version != kTerrainVersion12) return;
    {
        CStreamReader stream(std::move(*bytes));
        readTerrain(stream);
    }
    terrain.read = true;
    // The tile types the header lists, or more when a corner names one
    // beyond the list.
    terrain.groundTileTypes = terrainModel().groundTilesets.size();
    for (const TerrainCorner& corner : terrainModel().corners) {
        terrain.groundTileTypes = std::max<std::size_t>(terrain.groundTileTypes, corner.groundTexture + 1u);
    }
    terrain.obstacle = version11Obstacle(terrainModel());
    emptyTerrainModel();
}

// --- war3map.w3s -----------------------------------------------------------

bool soundConverterReads(std::int32_t version) {
    return version == kSoundFormatV1 || version == kSoundFormatV2 || version == kSoundFormatV3;
}

void surveySounds(const MapEntries& entries, MapSurvey& survey) {
    SoundSurvey& sounds = survey.sounds;
    std::optional<std::string> bytes = entries.read("war3map.w3s");
    if (!bytes) return;
    {
        CStreamReader stream(headerOf(*bytes));
        sounds.file = {true, stream.readInt(), 0};
    }
    if (!soundConverterReads(sounds.file.version)) return;
    {
        CStreamReader stream(std::move(*bytes));
        readSounds(stream);
    }
    sounds.read = true;
    sounds.soundCount = soundModel().sounds.size();
    for (const SoundRecord& sound : soundModel().sounds) {
        if (isBuiltIn132AssetPath(sound.filePath)) ++sounds.builtIn132Assets;
    }
    emptySoundModel();
}

// --- The script ------------------------------------------------------------

bool isSetupFinding(const script::ScriptFinding& finding) {
    return finding.kind == script::FindingKind::SetupSlotCallCommented ||
           finding.kind == script::FindingKind::SetupCountLowered;
}

void surveyScript(const MapEntries& entries, MapSurvey& survey) {
    ScriptSurvey& script = survey.script;
    script.luaEntry = entries.has("war3map.lua");
    for (const char* entry : {"Scripts\\common.j", "Scripts\\Blizzard.j", "Scripts\\common.ai"}) {
        if (const std::optional<std::string> file = entries.read(entry)) {
            script.gameFiles.emplace_back(entry, script::countNamesLacking126(*file));
        }
    }
    // The game looks for the script at the top of the archive first.
    std::optional<std::string> bytes;
    for (const char* entry : {"war3map.j", "Scripts\\war3map.j"}) {
        bytes = entries.read(entry);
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

}  // namespace

MapSurvey surveyEntries(const MapEntries& entries, bool cataloguesLoaded) {
    const ModelsEmptied emptied;
    MapSurvey survey;
    survey.cataloguesLoaded = cataloguesLoaded;
    // The map information first: its reader publishes the versions by which
    // the others read.
    setMapVersions(0, 0);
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
    survey.mapPath = mapPath;
    survey.hm3wHeader = hasHm3wHeader(mapPath);
    survey.fileBytes = mapFileBytes(mapPath);
    return survey;
}

}  // namespace w3x
