#pragma once

// war3map.w3i, the map information file: name, author and description, camera
// bounds and playable area, loading screen and prologue, fog, weather and
// water, the player slots, the forces, upgrade and tech availability, and the
// random unit and item tables.
//
// Every format version up to 31 (what the 1.32 editor saves) is read into
// MapInfo; the file is written back as format version 25, the layout that
// game version 1.26 reads, with the player slots above 11 removed. The reader
// also publishes the map's game and editor versions (map_versions.h) for the
// converters that run after it.
//
// The plain run reads formats 26 and 27 (1.31.0) in the short layout of the
// old formats below 25, which they do not have, and refuses 32 and 33 (2.0).
// The full conversion asks for Conversion::Full and reads
// those four in their own layouts as well.

#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "driver/conversion.h"
#include "driver/file_verdict.h"
#include "driver/object_id.h"
#include "driver/small_list.h"
#include "driver/stream_reader.h"

namespace w3x {

// The map information's archive entry.
inline constexpr std::string_view kMapInfoEntry = "war3map.w3i";

// The type of a player slot that a person takes (the others: 2 computer,
// 3 neutral, 4 rescuable), in every editor's war3map.w3i.
inline constexpr std::int32_t kPlayerTypeUser = 1;

struct PlayerRecord {
    std::int32_t playerNumber = 0;
    std::int32_t playerType = 0;
    std::int32_t race = 0;
    std::int32_t fixedStartPosition = 0;
    std::string name;
    float startX = 0.0f;
    float startY = 0.0f;
    std::int32_t allyLowPriorities = 0;   // bit per player number
    std::int32_t allyHighPriorities = 0;  // bit per player number
};

struct ForceRecord {
    std::int32_t forceFlags = 0;
    std::int32_t playerMask = 0;  // bit per player number
    std::string name;
};

struct UpgradeRecord {
    std::int32_t playerMask = 0;
    ObjectId upgradeId;
    std::int32_t level = 0;
    std::int32_t availability = 0;
};

struct TechRecord {
    std::int32_t playerMask = 0;
    ObjectId techId;
};

// One id per position of its table; the row itself stores no count. Up to
// four positions are held in the row itself.
struct RandomUnitRow {
    std::int32_t chance = 0;
    SmallList<ObjectId, 4> unitIds;
};

struct RandomUnitTable {
    std::int32_t tableNumber = 0;
    std::string name;
    std::vector<std::int32_t> positionTypes;  // its size is the table's position count
    std::vector<RandomUnitRow> rows;
};

struct RandomItem {
    std::int32_t chance = 0;
    ObjectId itemId;
};

// Up to two items are held in the set itself.
struct RandomItemSet {
    SmallList<RandomItem, 2> items;
};

struct RandomItemTable {
    std::int32_t tableNumber = 0;
    std::string name;
    std::vector<RandomItemSet> sets;
};

// The script language field of format 28 and later: 0 is JASS, 1 Lua.
inline constexpr std::int32_t kScriptLanguageJass = 0;

// The fields in the order of the long (format 25 and later) layout. The
// writer takes neither the versions nor the fields that format 25 lacks (the
// script language, the camera zoom); they are kept for those who ask what the
// map is.
struct MapInfo {
    std::int32_t formatVersion = 0;  // as read
    std::int32_t saveCount = 0;
    std::int32_t editorVersion = 0;  // as read; published as mapEditorVersion()
    // Game version major * 100 + minor from the game version block, 0 for a
    // format without one; published as mapGameVersion().
    std::int32_t gameVersion = 0;
    std::string mapName;
    std::string mapAuthor;
    std::string mapDescription;
    std::string playersRecommended;
    std::array<float, 8> cameraBounds{};
    std::array<std::int32_t, 4> cameraComplements{};
    std::int32_t playableWidth = 0;
    std::int32_t playableHeight = 0;
    std::int32_t mapFlags = 0;  // never interpreted
    std::uint8_t groundType = 0;  // tileset letter
    std::int32_t loadingScreenNumber = 0;
    std::string loadingScreenModel;
    std::string loadingScreenText;
    std::string loadingScreenTitle;
    std::string loadingScreenSubtitle;
    std::int32_t gameDataSet = 0;
    std::string prologuePath;
    std::string prologueText;
    std::string prologueTitle;
    std::string prologueSubtitle;
    std::int32_t fogStyle = 0;
    float fogStartZ = 0.0f;
    float fogEndZ = 0.0f;
    float fogDensity = 0.0f;
    std::array<std::uint8_t, 4> fogColor{};  // red, green, blue, alpha
    ObjectId weatherId;  // four zero bytes when the file has none
    std::string soundEnvironment;
    std::uint8_t lightEnvironment = 0;  // tileset letter
    std::array<std::uint8_t, 4> waterColor{};  // red, green, blue, alpha
    std::int32_t scriptLanguage = kScriptLanguageJass;  // format 28 and later
    // The forced camera zoom of formats 32 and 33: default and maximum, and
    // minimum in 33, as the file holds them; empty in other formats.
    std::vector<std::int32_t> cameraZoom;
    std::vector<PlayerRecord> players;
    std::vector<ForceRecord> forces;
    std::vector<UpgradeRecord> upgrades;
    std::vector<TechRecord> techs;
    std::vector<RandomUnitTable> randomUnitTables;
    std::vector<RandomItemTable> randomItemTables;
};

// The map flags 1.26 knows end at 0x10000; the editors from 1.31 on use the
// bits above (accurate probability, custom ability skins, the deny icon,
// forced zoom). The converter keeps the flags as they are.
inline constexpr std::uint32_t kMapFlagsKnownTo126 = 0x1FFFF;

// Format 25 (The Frozen Throne): the long presentation block, random item
// tables; the format that game version 1.26 reads and that is written.
inline constexpr std::int32_t kMapInfoFormatFrozenThrone = 25;
// Format 28 (game 1.31.1): the game version block and the script language.
inline constexpr std::int32_t kMapInfoFormatGameVersionBlock = 28;
// Format 31 (game 1.32): modes and data version, enemy priorities per player.
inline constexpr std::int32_t kMapInfoFormatReforged = 31;

// The formats that only the full conversion reads in their own layout.
// Format 26 (editor 6071, game 1.31.0): format 25 with one more int32 at the end.
inline constexpr std::int32_t kMapInfoFormat131Early = 26;
// Format 27 (editor 6071, game 1.31.0): format 26 with the game version block.
inline constexpr std::int32_t kMapInfoFormat131GameVersion = 27;
// Format 32 (editor 6116, game 2.0.3 test build): format 31 with the forced
// default and maximum camera zoom.
inline constexpr std::int32_t kMapInfoFormatCameraZoom = 32;
// Format 33 (editors 6116 and 6117, games 2.0.3 and 2.0.4): format 32 with the
// forced minimum camera zoom.
inline constexpr std::int32_t kMapInfoFormatMinCameraZoom = 33;

// The formats a reader takes in their own layout: under the plain conversion
// those of the editors up to 1.32, under the full one also the 1.31.0 and 2.0
// ones. True when readMapInfo with `formats` reads `format` in its real layout. The
// plain reader also reads 26 and 27, in the wrong (short) layout, which ends in
// the general message; for them this is false.
constexpr bool mapInfoFormatRead(std::int32_t format, Conversion formats) {
    if (formats == Conversion::Full) return format <= kMapInfoFormatMinCameraZoom;
    return format <= kMapInfoFormatFrozenThrone ||
           (format >= kMapInfoFormatGameVersionBlock && format <= kMapInfoFormatReforged);
}

// The same for the full conversion: every format up to 33.
constexpr bool mapInfoFormatReadByFull(std::int32_t format) {
    return mapInfoFormatRead(format, Conversion::Full);
}

// Formats from 27 (1.31.0) on carry the game version block.
constexpr bool mapInfoHasGameVersion(std::int32_t format) { return format >= kMapInfoFormat131GameVersion; }

// Which conversion takes a file of `format`: 25 and below 1.26 reads; the
// plain run converts what it reads in its own layout, the full conversion
// also 26, 27, 32 and 33; newer formats neither.
constexpr FileVerdict mapInfoVerdict(std::int32_t format) {
    if (format <= kMapInfoFormatFrozenThrone) return FileVerdict::ReadBy126;
    if (mapInfoFormatRead(format, Conversion::Plain)) return FileVerdict::ConvertedByRun;
    if (mapInfoFormatReadByFull(format)) return FileVerdict::ConvertedByFull;
    return FileVerdict::TakenByNeither;
}

// The map information model of the run: filled by readMapInfo, consumed by
// writeMapInfo, and emptied by convertMapInfo once written.
extern MapInfo mapInfo;

// Reads the whole file from the start of the stream; mapInfo and the
// published versions are not touched. A format version above the newest that
// `formats` knows (31, or 33 with newer editors) stops the run with
// "Версия карты выше 1.32 не поддерживается!"; a damaged file (a count that
// cannot be true, data that runs out) with the general message.
MapInfo parseMapInfo(CStreamReader& stream, Conversion formats);

// The start of a file of any format, for a file that no reader takes (a
// format newer than 33): the format, editor and game versions and the script
// language, read where the newest layout has them, as far as the file holds
// them (a script language that the file cuts short is JASS's 0). The other
// fields stay at their defaults. Never stops the run.
MapInfo parseMapInfoStart(CStreamReader& stream);

// parseMapInfo into mapInfo, then publishes the game and editor versions.
// Without `formats`, the plain run's Conversion::Plain.
void readMapInfo(CStreamReader& stream);
void readMapInfo(CStreamReader& stream, Conversion formats);

// Empties the stream and writes mapInfo as format version 25, editor version
// 6059, dropping the player slots numbered above 11 from mapInfo.players.
void writeMapInfo(CStreamReader& stream);

// The converter of war3map.w3i: readMapInfo, then writeMapInfo.
void convertMapInfo(CStreamReader& stream);

// The converter of the full conversion: the same with
// Conversion::Full. What the newer formats add (the trailing
// int32 of 26 and 27, the zoom fields of 32 and 33) has no place in format 25
// and is dropped. A name of its own rather than an overload, so that either
// converter can be handed on by name where one taking a stream is expected.
void convertMapInfoWithNewerEditors(CStreamReader& stream);

}  // namespace w3x
