#include "mapinfo/map_info.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"

// The file, as far as the format version (the first int32, v) changes it:
//
//   int32 v, int32 save count, int32 editor version
//   v >= 28 (and 27*): int32 game version major, minor, patch, build
//   4 texts (name, author, description, recommended players)
//   8 floats camera bounds, 4 int32 complements
//   int32 playable width, height, flags; byte ground type
//   presentation block, long form when v = 25 or v >= 28 (and 26, 27*):
//     int32 loading screen number; texts model, text, title, subtitle
//     int32 game data set; texts prologue path, text, title, subtitle
//     int32 fog style; floats fog start, end, density; 4 bytes fog colour
//     id weather; text sound environment; byte light; 4 bytes water tint
//   short form otherwise: no loading screen model, prologue path, fog,
//     weather, sound, light or water
//   v >= 28: int32 script language; v >= 31: int32 supported modes and
//     int32 game data version
//   v = 32, 33*: int32 forced default and maximum camera zoom; v = 33*: int32
//     forced minimum camera zoom
//   int32 count, players (v >= 31: two more int32 masks after each)
//   int32 count, forces; int32 count, upgrades; int32 count, techs
//   int32 count, random unit tables
//   long form only: int32 count, random item tables
//   v = 26, 27*: one more int32 (0 in every file seen)
//
// * Read so only with Conversion::Full. The plain run, which
// predates them, reads 26 and 27 in the short layout of the formats below 25
// (where they end in the general message) and refuses everything above 31.
//
// Every count is checked against the bytes left before it sizes a list, at
// the smallest size one record of that list can have.

namespace w3x {

MapInfo mapInfo;

namespace {

constexpr std::int32_t kFormatFrozenThrone = kMapInfoFormatFrozenThrone;
constexpr std::int32_t kFormatGameVersionBlock = kMapInfoFormatGameVersionBlock;
constexpr std::int32_t kFormatReforged = kMapInfoFormatReforged;
// The format that game version 1.26 reads and that is written.
constexpr std::int32_t kWrittenFormat = kFormatFrozenThrone;

// The patch and build numbers of the game version block.
constexpr std::uint32_t kGameVersionRestBytes = 2 * kIntBytes;
// Supported modes and game data version.
constexpr std::uint32_t kReforgedHeaderBytes = 2 * kIntBytes;
// The enemy low and high priority masks of a player.
constexpr std::uint32_t kReforgedPlayerBytes = 2 * kIntBytes;
// Forced default and maximum camera zoom (format 32, game 2.0.3).
constexpr std::uint32_t kCameraZoomBytes = 2 * kIntBytes;
// Forced minimum camera zoom (format 33, game 2.0.3).
constexpr std::uint32_t kMinCameraZoomBytes = kIntBytes;
// The int32 that ends formats 26 and 27 (game 1.31.0).
constexpr std::uint32_t kTrailingIntBytes = kIntBytes;

// Smallest sizes in the file, for the count checks.
// Number, type, race, fixed start, name, start x and y, ally priority masks.
constexpr std::size_t kMinPlayerBytes = 4 * kIntBytes + kMinTextBytes + 2 * kFloatBytes + 2 * kIntBytes;
// Flags, player mask, name.
constexpr std::size_t kMinForceBytes = 2 * kIntBytes + kMinTextBytes;
// Player mask, id, level, availability.
constexpr std::size_t kUpgradeBytes = kIntBytes + kIdBytes + 2 * kIntBytes;
// Player mask, id.
constexpr std::size_t kTechBytes = kIntBytes + kIdBytes;
// Table number, name, position count, row count.
constexpr std::size_t kMinRandomUnitTableBytes = kIntBytes + kMinTextBytes + 2 * kCountBytes;
constexpr std::size_t kPositionTypeBytes = kIntBytes;
// A row: its chance, then one id per position of its table.
constexpr std::size_t kRandomUnitRowFixedBytes = kIntBytes;
// Table number, name, set count.
constexpr std::size_t kMinRandomItemTableBytes = kIntBytes + kMinTextBytes + kCountBytes;
constexpr std::size_t kMinRandomItemSetBytes = kCountBytes;
// Chance, item id.
constexpr std::size_t kRandomItemBytes = kIntBytes + kIdBytes;

// Values that the short presentation block lacks: those the long form holds
// for a map that never changed them.
constexpr float kDefaultFogStartZ = 3000.0f;
constexpr float kDefaultFogEndZ = 5000.0f;
constexpr float kDefaultFogDensity = 0.5f;
constexpr std::array<std::uint8_t, 4> kDefaultFogColor = {0, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kDefaultWaterColor = {255, 255, 255, 255};

// What a format version puts in the file, as far as it differs between the
// formats, for the formats that the reader was asked to read.
struct Layout {
    bool gameVersionBlock = false;
    bool longPresentation = false;  // also decides the random item tables
    bool scriptLanguage = false;
    bool reforged = false;  // modes and data version; enemy priorities per player
    std::uint32_t cameraZoomBytes = 0;
    bool trailingInt = false;
};

// The newest format each reading knows: 1.32's, or 2.0's.
std::int32_t newestFormat(Conversion formats) {
    return formats == Conversion::Full ? kMapInfoFormatMinCameraZoom : kFormatReforged;
}

// The layout of `version` as `formats` reads it, whatever the version.
Layout layoutOfAny(std::int32_t version, Conversion formats) {
    const bool newer = formats == Conversion::Full;
    const bool early131 =
        newer && (version == kMapInfoFormat131Early || version == kMapInfoFormat131GameVersion);
    Layout layout;
    layout.gameVersionBlock = version >= kFormatGameVersionBlock || (newer && version == kMapInfoFormat131GameVersion);
    layout.longPresentation = version == kFormatFrozenThrone || version >= kFormatGameVersionBlock || early131;
    layout.scriptLanguage = version >= kFormatGameVersionBlock;
    layout.reforged = version >= kFormatReforged;
    if (version >= kMapInfoFormatCameraZoom) layout.cameraZoomBytes += kCameraZoomBytes;
    if (version >= kMapInfoFormatMinCameraZoom) layout.cameraZoomBytes += kMinCameraZoomBytes;
    layout.trailingInt = early131;
    return layout;
}

// The layout of `version`, or the refusal of a version newer than `formats`
// knows.
Layout layoutOf(std::int32_t version, Conversion formats) {
    if (version > newestFormat(formats)) fatalError(messages::kMapTooNew.view());
    return layoutOfAny(version, formats);
}

template <std::size_t N>
void readBytes(CStreamReader& stream, std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t& b : bytes) b = stream.readByte();
}

template <std::size_t N>
void writeBytes(CStreamReader& stream, const std::array<std::uint8_t, N>& bytes) {
    for (std::uint8_t b : bytes) stream.writeByte(b);
}

// Game version major * 100 + minor. The sum is taken modulo 2^32 so that
// nonsense numbers in a damaged file cannot overflow a signed value.
std::int32_t gameVersionNumber(std::int32_t major, std::int32_t minor) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(major) * 100u + static_cast<std::uint32_t>(minor));
}

// --- Presentation block ----------------------------------------------------

void readLongPresentation(CStreamReader& stream, MapInfo& info) {
    info.loadingScreenNumber = stream.readInt();
    info.loadingScreenModel = stream.readString();
    info.loadingScreenText = stream.readString();
    info.loadingScreenTitle = stream.readString();
    info.loadingScreenSubtitle = stream.readString();
    info.gameDataSet = stream.readInt();
    info.prologuePath = stream.readString();
    info.prologueText = stream.readString();
    info.prologueTitle = stream.readString();
    info.prologueSubtitle = stream.readString();
    info.fogStyle = stream.readInt();
    info.fogStartZ = stream.readFloat();
    info.fogEndZ = stream.readFloat();
    info.fogDensity = stream.readFloat();
    readBytes(stream, info.fogColor);
    info.weatherId = readObjectId(stream);
    info.soundEnvironment = stream.readString();
    info.lightEnvironment = stream.readByte();
    readBytes(stream, info.waterColor);
}

void readShortPresentation(CStreamReader& stream, MapInfo& info) {
    info.loadingScreenNumber = stream.readInt();
    info.loadingScreenText = stream.readString();
    info.loadingScreenTitle = stream.readString();
    info.loadingScreenSubtitle = stream.readString();
    info.gameDataSet = stream.readInt();
    info.prologueText = stream.readString();
    info.prologueTitle = stream.readString();
    info.prologueSubtitle = stream.readString();
    // Model, prologue path and sound environment stay empty texts, the
    // weather id four zero bytes.
    info.fogStyle = 0;
    info.fogStartZ = kDefaultFogStartZ;
    info.fogEndZ = kDefaultFogEndZ;
    info.fogDensity = kDefaultFogDensity;
    info.fogColor = kDefaultFogColor;
    info.lightEnvironment = 0;
    info.waterColor = kDefaultWaterColor;
}

void writePresentation(CStreamReader& stream, const MapInfo& info) {
    stream.writeInt(info.loadingScreenNumber);
    stream.writeString(info.loadingScreenModel);
    stream.writeString(info.loadingScreenText);
    stream.writeString(info.loadingScreenTitle);
    stream.writeString(info.loadingScreenSubtitle);
    stream.writeInt(info.gameDataSet);
    stream.writeString(info.prologuePath);
    stream.writeString(info.prologueText);
    stream.writeString(info.prologueTitle);
    stream.writeString(info.prologueSubtitle);
    stream.writeInt(info.fogStyle);
    stream.writeFloat(info.fogStartZ);
    stream.writeFloat(info.fogEndZ);
    stream.writeFloat(info.fogDensity);
    writeBytes(stream, info.fogColor);
    writeObjectId(stream, info.weatherId);
    stream.writeString(info.soundEnvironment);
    stream.writeByte(info.lightEnvironment);
    writeBytes(stream, info.waterColor);
}

// --- Players, forces, availability -----------------------------------------

// A player slot: number, controller, race, start position and ally
// priorities; format 31 adds two enemy priority masks, which 1.26 lacks.
void readPlayer(CStreamReader& stream, PlayerRecord& p, const Layout& layout) {
    p.playerNumber = stream.readInt();
    p.playerType = stream.readInt();
    p.race = stream.readInt();
    p.fixedStartPosition = stream.readInt();
    p.name = stream.readString();
    p.startX = stream.readFloat();
    p.startY = stream.readFloat();
    p.allyLowPriorities = stream.readInt();
    p.allyHighPriorities = stream.readInt();
    if (layout.reforged) stream.skip(kReforgedPlayerBytes);
}

void writePlayer(CStreamReader& stream, const PlayerRecord& p) {
    stream.writeInt(p.playerNumber);
    stream.writeInt(p.playerType);
    stream.writeInt(p.race);
    stream.writeInt(p.fixedStartPosition);
    stream.writeString(p.name);
    stream.writeFloat(p.startX);
    stream.writeFloat(p.startY);
    stream.writeInt(p.allyLowPriorities);
    stream.writeInt(p.allyHighPriorities);
}

// A force: flags, the players in it, its name.
void readForce(CStreamReader& stream, ForceRecord& f) {
    f.forceFlags = stream.readInt();
    f.playerMask = stream.readInt();
    f.name = stream.readString();
}

void writeForce(CStreamReader& stream, const ForceRecord& f) {
    stream.writeInt(f.forceFlags);
    stream.writeInt(f.playerMask);
    stream.writeString(f.name);
}

// An upgrade's availability for some players at one level.
void readUpgrade(CStreamReader& stream, UpgradeRecord& u) {
    u.playerMask = stream.readInt();
    u.upgradeId = readObjectId(stream);
    u.level = stream.readInt();
    u.availability = stream.readInt();
}

void writeUpgrade(CStreamReader& stream, const UpgradeRecord& u) {
    stream.writeInt(u.playerMask);
    writeObjectId(stream, u.upgradeId);
    stream.writeInt(u.level);
    stream.writeInt(u.availability);
}

// A unit, building, ability or upgrade made unavailable to some players.
void readTech(CStreamReader& stream, TechRecord& t) {
    t.playerMask = stream.readInt();
    t.techId = readObjectId(stream);
}

void writeTech(CStreamReader& stream, const TechRecord& t) {
    stream.writeInt(t.playerMask);
    writeObjectId(stream, t.techId);
}

// --- Random unit tables ----------------------------------------------------

// A row of a random unit table: its chance and one unit id per position.
void readRandomUnitRow(CStreamReader& stream, RandomUnitRow& row, std::size_t positionCount) {
    row.chance = stream.readInt();
    row.unitIds.resize(positionCount);
    for (ObjectId& id : row.unitIds) id = readObjectId(stream);
}

void writeRandomUnitRow(CStreamReader& stream, const RandomUnitRow& row) {
    stream.writeInt(row.chance);
    for (const ObjectId& id : row.unitIds) writeObjectId(stream, id);
}

// A random unit table: number, name, position count and the position types,
// then its rows.
void readRandomUnitTable(CStreamReader& stream, RandomUnitTable& table) {
    table.tableNumber = stream.readInt();
    table.name = stream.readString();
    readCountedList(stream, kPositionTypeBytes, table.positionTypes,
                    [&](std::int32_t& type) { type = stream.readInt(); });
    const std::size_t positionCount = table.positionTypes.size();
    const std::size_t rowBytes = kRandomUnitRowFixedBytes + positionCount * kIdBytes;
    readCountedList(stream, rowBytes, table.rows,
                    [&](RandomUnitRow& row) { readRandomUnitRow(stream, row, positionCount); });
}

void writeRandomUnitTable(CStreamReader& stream, const RandomUnitTable& table) {
    stream.writeInt(table.tableNumber);
    stream.writeString(table.name);
    writeCountedList(stream, table.positionTypes, [&](std::int32_t type) { stream.writeInt(type); });
    writeCountedList(stream, table.rows, [&](const RandomUnitRow& row) { writeRandomUnitRow(stream, row); });
}

// --- Random item tables ----------------------------------------------------

// A set of a random item table: its items, each a chance and an item id.
void readRandomItemSet(CStreamReader& stream, RandomItemSet& set) {
    readCountedList(stream, kRandomItemBytes, set.items, [&](RandomItem& item) {
        item.chance = stream.readInt();
        item.itemId = readObjectId(stream);
    });
}

void writeRandomItemSet(CStreamReader& stream, const RandomItemSet& set) {
    writeCountedList(stream, set.items, [&](const RandomItem& item) {
        stream.writeInt(item.chance);
        writeObjectId(stream, item.itemId);
    });
}

// A random item table: number, name, then its sets.
void readRandomItemTable(CStreamReader& stream, RandomItemTable& table) {
    table.tableNumber = stream.readInt();
    table.name = stream.readString();
    readCountedList(stream, kMinRandomItemSetBytes, table.sets,
                    [&](RandomItemSet& set) { readRandomItemSet(stream, set); });
}

void writeRandomItemTable(CStreamReader& stream, const RandomItemTable& table) {
    stream.writeInt(table.tableNumber);
    stream.writeString(table.name);
    writeCountedList(stream, table.sets, [&](const RandomItemSet& set) { writeRandomItemSet(stream, set); });
}

// --- Whole file ------------------------------------------------------------

// The player slots 1.26 has; masks that name higher slots (forces,
// availability, ally priorities) are kept as they are.
void removePlayersWithoutSlotIn126(std::vector<PlayerRecord>& players) {
    std::erase_if(players, [](const PlayerRecord& p) { return !hasPlayerSlotIn126(p.playerNumber); });
}

}  // namespace

void readMapInfo(CStreamReader& stream) { readMapInfo(stream, Conversion::Plain); }

namespace {

// The fields every format starts with: format, saves, editor version and the
// game version block of the layouts that have one.
void readVersions(CStreamReader& stream, const Layout& layout, MapInfo& info) {
    info.saveCount = stream.readInt();
    info.editorVersion = stream.readInt();
    if (layout.gameVersionBlock) {
        const std::int32_t major = stream.readInt();
        const std::int32_t minor = stream.readInt();
        info.gameVersion = gameVersionNumber(major, minor);
        stream.skip(kGameVersionRestBytes);
    }
}

// Names, the map's area and flags, and the presentation block.
void readDescription(CStreamReader& stream, const Layout& layout, MapInfo& info) {
    info.mapName = stream.readString();
    info.mapAuthor = stream.readString();
    info.mapDescription = stream.readString();
    info.playersRecommended = stream.readString();
    for (float& bound : info.cameraBounds) bound = stream.readFloat();
    for (std::int32_t& complement : info.cameraComplements) complement = stream.readInt();
    info.playableWidth = stream.readInt();
    info.playableHeight = stream.readInt();
    info.mapFlags = stream.readInt();
    info.groundType = stream.readByte();

    if (layout.longPresentation) {
        readLongPresentation(stream, info);
    } else {
        readShortPresentation(stream, info);
    }
}

}  // namespace

MapInfo parseMapInfoStart(CStreamReader& stream) {
    MapInfo info;
    info.formatVersion = stream.readInt();
    // A format above the newest is taken in the newest layout, without the
    // zoom fields, which no later format is known to keep where 33 does.
    Layout layout = layoutOfAny(std::min(info.formatVersion, kMapInfoFormatMinCameraZoom),
                                Conversion::Full);
    if (info.formatVersion > kMapInfoFormatMinCameraZoom) layout.cameraZoomBytes = 0;
    readVersions(stream, layout, info);
    if (!layout.scriptLanguage) return info;
    readDescription(stream, layout, info);
    const std::int32_t language = stream.readInt();
    if (stream.good()) info.scriptLanguage = language;
    return info;
}

MapInfo parseMapInfo(CStreamReader& stream, Conversion formats) {
    MapInfo info;
    info.formatVersion = stream.readInt();
    const Layout layout = layoutOf(info.formatVersion, formats);
    readVersions(stream, layout, info);
    readDescription(stream, layout, info);
    if (layout.scriptLanguage) info.scriptLanguage = stream.readInt();
    if (layout.reforged) stream.skip(kReforgedHeaderBytes);
    // Forced camera zoom: 1.26 has no such setting.
    for (std::uint32_t bytes = 0; bytes < layout.cameraZoomBytes; bytes += kIntBytes) {
        info.cameraZoom.push_back(stream.readInt());
    }

    const std::size_t playerBytes = kMinPlayerBytes + (layout.reforged ? kReforgedPlayerBytes : 0);
    readCountedList(stream, playerBytes, info.players, [&](PlayerRecord& p) { readPlayer(stream, p, layout); });
    readCountedList(stream, kMinForceBytes, info.forces, [&](ForceRecord& f) { readForce(stream, f); });
    readCountedList(stream, kUpgradeBytes, info.upgrades, [&](UpgradeRecord& u) { readUpgrade(stream, u); });
    readCountedList(stream, kTechBytes, info.techs, [&](TechRecord& t) { readTech(stream, t); });
    readCountedList(stream, kMinRandomUnitTableBytes, info.randomUnitTables,
                    [&](RandomUnitTable& table) { readRandomUnitTable(stream, table); });
    // Formats 29 to 33 keep the random item tables of format 28 in the same
    // form, so they are read for every long-form file.
    if (layout.longPresentation) {
        readCountedList(stream, kMinRandomItemTableBytes, info.randomItemTables,
                        [&](RandomItemTable& table) { readRandomItemTable(stream, table); });
    }
    // It sits behind the random item tables: with it anywhere earlier, a
    // 1.31.0 map's item table count is misread. No meaning is known.
    if (layout.trailingInt) stream.skip(kTrailingIntBytes);

    requireCompleteRead(stream);
    return info;
}

void readMapInfo(CStreamReader& stream, Conversion formats) {
    mapInfo = parseMapInfo(stream, formats);
    setMapVersions(mapInfo.gameVersion, mapInfo.editorVersion);
}

void writeMapInfo(CStreamReader& stream) {
    removePlayersWithoutSlotIn126(mapInfo.players);
    const MapInfo& info = mapInfo;

    stream.resetForWriting();
    stream.writeInt(kWrittenFormat);
    stream.writeInt(info.saveCount);
    stream.writeInt(kEditorVersion126);
    stream.writeString(info.mapName);
    stream.writeString(info.mapAuthor);
    stream.writeString(info.mapDescription);
    stream.writeString(info.playersRecommended);
    for (float bound : info.cameraBounds) stream.writeFloat(bound);
    for (std::int32_t complement : info.cameraComplements) stream.writeInt(complement);
    stream.writeInt(info.playableWidth);
    stream.writeInt(info.playableHeight);
    stream.writeInt(info.mapFlags);
    stream.writeByte(info.groundType);
    writePresentation(stream, info);
    writeCountedList(stream, info.players, [&](const PlayerRecord& p) { writePlayer(stream, p); });
    writeCountedList(stream, info.forces, [&](const ForceRecord& f) { writeForce(stream, f); });
    writeCountedList(stream, info.upgrades, [&](const UpgradeRecord& u) { writeUpgrade(stream, u); });
    writeCountedList(stream, info.techs, [&](const TechRecord& t) { writeTech(stream, t); });
    writeCountedList(stream, info.randomUnitTables,
                     [&](const RandomUnitTable& table) { writeRandomUnitTable(stream, table); });
    writeCountedList(stream, info.randomItemTables,
                     [&](const RandomItemTable& table) { writeRandomItemTable(stream, table); });
}

namespace {

void convertMapInfoOf(CStreamReader& stream, Conversion formats) {
    readMapInfo(stream, formats);
    writeMapInfo(stream);
    // Written: nothing reads the model again in this run.
    mapInfo = MapInfo{};
}

}  // namespace

void convertMapInfo(CStreamReader& stream) { convertMapInfoOf(stream, Conversion::Plain); }

void convertMapInfoWithNewerEditors(CStreamReader& stream) {
    convertMapInfoOf(stream, Conversion::Full);
}

}  // namespace w3x
