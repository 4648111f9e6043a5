#pragma once

// The survey: one read-only pass over a map that gathers everything about it
// that decides whether game version 1.26 loads and runs it, and what the
// plain run and the full conversion change about that. The report of
// --check is made from it, and so is the summary of --full, so that what one
// promises is what the other does.
//
// The survey reads every map file of the table of map files
// (driver/map_files.h) with the converters' own readers, in the forms that
// return what they read instead of filling the run's models, by the map
// versions that war3map.w3i states, as the run would read them, but never
// writes anything. It walks the rows in the run's order: of each file it
// reads the version and its folder's verdict on it as the row says, and
// keeps both by the file's kind (MapSurvey::files); a version that no reader
// takes is recorded as such (a finding of the report) and the reader is not
// run. A file of a version the converters take that their reader cannot read
// stops the survey with the reader's message, as it would stop the run (or,
// for a file only the editor reads, gives its finding that message). Of the
// files whose contents the report says nothing of (war3map.doo, war3map.w3c,
// the unit object data that is not merged) the survey runs only their rows'
// reader checks, for that stop or that message; the files whose findings say
// more are read further for what the report says of them (the structs
// below). A new file kind whose findings are its verdict alone needs nothing
// here but its row.
//
// Where the plain run and the full conversion read a file differently (map
// information of 1.31.0 and 2.0, trigger files of 1.31.0, object data of
// format 3 and its skin files, terrain of version 12), the survey reads it as
// the full conversion does, so that players, forces, the script language and
// the trigger walk are known for those maps too; the report tells which of
// the two conversions takes such a file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/archive.h"
#include "driver/file_verdict.h"
#include "driver/map_file_kind.h"
#include "mapinfo/map_info.h"
#include "models/mdx_model.h"
#include "script/script_rewrite.h"
#include "terrain/terrain.h"
#include "triggers/trigger_model.h"

namespace w3x {

// The format version of one map file, as the file states it, and which
// conversion takes the file, as the converter folder that reads it says from
// these versions (the row's headerVersion and verdict; the placement files
// and the cameras also by the versions of war3map.w3i).
struct FileVersion {
    bool present = false;
    std::int32_t version = 0;     // the first int32 (after the magic for war3map.wtg and the .doo files)
    std::int32_t subVersion = 0;  // .doo files: the int32 after it; trigger files of the newer layout: likewise
    FileVerdict verdict = FileVerdict::TakenByNeither;
    // Kept for the files only the editor reads (editorFiles below), which
    // the survey does not stop on: the file's first bytes are not the magic
    // of its kind, and the reader's message where the reader stopped on it.
    bool wrongMagic = false;
    std::string unreadable = {};
};

// A FileVersion for each kind of the table of map files, by its kind. The
// script's and the models' (rows whose entries are several) are never
// present: ScriptSurvey and ModelSurvey below say what the survey found of
// them.
class FileVersionsByKind {
public:
    FileVersion& operator[](MapFileKind kind) { return files_[static_cast<std::size_t>(kind)]; }
    const FileVersion& operator[](MapFileKind kind) const { return files_[static_cast<std::size_t>(kind)]; }

private:
    std::array<FileVersion, kMapFileKindCount> files_{};
};

// war3map.w3i, beyond its version.
struct MapInfoSurvey {
    std::int32_t editorVersion = 0;
    std::int32_t gameVersion = 0;     // major * 100 + minor, 0 below format 27
    std::int32_t scriptLanguage = 0;  // 0 JASS, 1 Lua; format 28 and later
    // The forced camera zoom of formats 32 and 33: default and maximum, and
    // minimum in 33, as the file holds them; empty in other formats.
    std::vector<std::int32_t> cameraZoom;
    // The converter read the file: players and forces below are known.
    bool read = false;
    std::int32_t flags = 0;  // the map flags, as read
    std::size_t playerCount = 0;
    std::vector<std::int32_t> playersAbove11;  // the slot numbers 12 and up, in file order
    std::size_t forceCount = 0;
    std::size_t forcesWithSlotsAbove11 = 0;  // forces whose player mask names a slot 12 to 31
};

// war3map.wtg and war3map.wct, beyond their versions.
struct TriggerSurvey {
    // The trigger converter's reader walked the file (the catalogues were
    // loaded and the layout is one it reads).
    bool walked = false;
    // Where the trigger converter would stop (a function its catalogue
    // lacks): its message; empty when it would not.
    std::string converterStops;
    // GUI trigger entries that the plain run disables, each with its trigger
    // and the function or preset 1.26 lacks, and those that a map this tool
    // already converted holds disabled (found by the converter's notes).
    std::vector<DisabledEntry> toDisable;
    std::vector<DisabledEntry> disabled;
};

// war3mapUnits.doo, beyond its version.
struct UnitSurvey {
    std::size_t unitsOfPlayers12To23 = 0;           // not start locations
    std::size_t startLocationsOfPlayers12To23 = 0;  // records of type "sloc"
};

// war3map.w3s, beyond its version.
struct SoundSurvey {
    bool read = false;
    std::size_t soundCount = 0;
    std::size_t builtIn132Assets = 0;  // sounds whose file is a 1.32 built-in asset path
};

// war3map.w3e, beyond its version. Only a version 12 file, which the full
// conversion writes as version 11, is read whole.
struct TerrainSurvey {
    bool read = false;
    // The ground tile types: those the header lists, or more when a corner's
    // texture index lies beyond the list.
    std::size_t groundTileTypes = 0;
    TerrainObstacle obstacle = TerrainObstacle::None;  // what keeps it from version 11
};

// The map script.
struct ScriptSurvey {
    std::string jassEntry;  // "war3map.j" or "Scripts\war3map.j", empty when neither
    bool luaEntry = false;  // war3map.lua is in the archive
    // The plan that --full makes for the JASS script: with the player slots
    // removed exactly when the input's war3map.w3i lists slots 12 and up.
    std::vector<script::ScriptFinding> findings;
    // When the map information lists no slot above 11 (a 1.26 map, or one
    // converted with or without --full): the setup findings of a plan made as
    // if the slots had been removed, which --full on this map will not fix
    // (a script that still sets up slots 12 and up), and the player literals
    // 12 and up of that plan, which are neutral players in 1.26.
    std::vector<script::ScriptFinding> setupLeftForSlotsAbove11;
    // The game's own script files that the map carries (Scripts\common.j,
    // Scripts\Blizzard.j, Scripts\common.ai), which 1.26 may load in place
    // of its own: each entry with how many names 1.26 lacks it names.
    std::vector<std::pair<std::string, std::size_t>> gameFiles;
};

// One model entry (.mdx) that the archive names (modelEntryNames).
struct ModelSurvey {
    std::string entry;
    std::uint32_t version = 0;  // as VERS states it; 0 when the entry holds none
    FileVerdict verdict = FileVerdict::TakenByNeither;
    ModelExamination examination;  // what --full does with it, the .dds/.tif textures its layers name
};

struct MapSurvey {
    std::string mapPath;
    bool cataloguesLoaded = false;
    bool hm3wHeader = false;  // the file starts with the 512-byte map header
    // The MPQ header's size, format version or archive size are not those of
    // a format-0 archive of the file's length (driver/archive_layout.h).
    bool mpqHeaderFieldsSet = false;
    std::uintmax_t fileBytes = 0;  // the size of the map file, 0 when unknown
    // The archive's (listfile), and how many of its entries have a name
    // neither it nor the map gives (driver/entry_names.h): a run keeps those
    // and closes the copy without compacting it.
    bool listFile = true;
    std::size_t unnamedEntries = 0;
    // Named entries stored as a single unit, which 1.26 cannot read and the
    // full conversion stores again in sectors (driver/entry_names.h).
    std::size_t singleUnitEntries = 0;
    // Names of encrypted bytes that several names share, which read under
    // no key of theirs (driver/archive_layout.h): a run keeps them and
    // closes the copy without compacting it.
    std::size_t entriesEncryptedForOtherName = 0;

    // The version and verdict of the file of each row of the table of map
    // files, and of the file merged into it (the row's mergedEntry: the skin
    // file of an object data file, war3mapSkin.w3u and so on, whose verdict
    // is that on merging it).
    FileVersionsByKind files;
    FileVersionsByKind mergedFiles;

    MapInfoSurvey mapInfo;
    // The input's war3map.w3i lists players numbered 12 or higher, which the
    // plain run removes; the script step of --full follows it.
    bool playerSlotsAbove11 = false;

    TriggerSurvey triggers;
    UnitSurvey units;  // war3mapUnits.doo
    SoundSurvey sounds;
    std::vector<std::string> skinFiles;  // war3mapSkin.* entries the archive holds
    TerrainSurvey terrain;               // war3map.w3e
    ScriptSurvey script;
    // The model entries, in the order modelEntryNames gives them (surveyMap
    // only: the survey of the entries alone finds none).
    std::vector<ModelSurvey> models;
};

// The files that only the editor reads: war3map.wtg, war3map.wct,
// war3mapUnits.doo, war3map.w3c and war3map.w3s. Maps that have gone through
// a protector often lack them, or hold bytes of no such file in their place;
// the game plays those maps. The full conversion converts each that is a
// file of its kind and leaves the others as they are (absent, or byte for
// byte); a war3map.wct only with its war3map.wtg.
enum class EditorFileState {
    OfItsKind,         // the full conversion converts it
    Missing,
    WrongMagic,        // its first bytes are not the magic of its kind
    UnknownVersion,    // a version no editor wrote (the verdict TakenByNeither)
    Unreadable,        // its reader stops on it: it does not read to its end
    LeftWithTriggers,  // war3map.wct, when war3map.wtg is left as it is
};

struct EditorFile {
    std::string_view entry;
    const FileVersion* file = nullptr;  // into the survey
    EditorFileState state = EditorFileState::OfItsKind;
    // A plain run converts it whenever the archive holds it, and needs it
    // (the trigger files and the units): a file not of its kind stops it,
    // and so does a missing one that it needs.
    bool neededByPlainRun = false;
    bool convertedByPlainRun = false;
};

// The five (the rows of the table of map files marked editorOnly), in the
// order of the run's steps, each with its state.
std::vector<EditorFile> editorFiles(const MapSurvey& survey);

// A plain run stops on this file: one it needs is missing, or one it
// converts is not a file of its kind.
bool plainRunStopsOn(const EditorFile& file);

// The map's script is not JASS: war3map.lua is there, or war3map.w3i names
// another language. The full conversion then has no script to rewrite, and
// the report says that 1.26 cannot run it.
inline bool hasLuaScript(const MapSurvey& survey) {
    return survey.script.luaEntry || survey.mapInfo.scriptLanguage != kScriptLanguageJass;
}

// Where the survey finds a map's entries: whether the map has one, and its
// whole bytes (nothing when it has none). An entry that is there but cannot
// be read stops the survey with a FatalError of the source's.
struct MapEntries {
    std::function<bool(const std::string&)> has;
    std::function<std::optional<std::string>(const std::string&)> read;
};

// The survey of the entries alone: everything but the map's path and the
// bytes in front of the archive, which surveyMap adds.
MapSurvey surveyEntries(const MapEntries& entries, bool cataloguesLoaded);

// The size of the file at `path` in bytes; 0 when the system cannot tell.
std::uintmax_t mapFileBytes(const std::string& path);

// Surveys the map in `archive`, which lies at `mapPath` (read again for the
// bytes in front of the archive). With cataloguesLoaded, the GUI triggers are
// walked with the catalogues the run uses. Stops with a FatalError where the
// map cannot be read: an entry the archive cannot deliver, a file whose
// reader fails on a version it takes. Touches neither the converters'
// module-level models nor the published map versions.
MapSurvey surveyMap(const ArchiveHandle& archive, const std::string& mapPath, bool cataloguesLoaded);

}  // namespace w3x
