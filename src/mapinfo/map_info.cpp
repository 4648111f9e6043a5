#include "mapinfo/map_info.h"

#include <cstddef>
#include <utility>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"

// The file, as far as the format version (the first int32, v) changes it:
//
//   int32 v, int32 save count, int32 editor version
//   v >= 28: int32 game version major, minor, patch, build
//   4 texts (name, author, description, recommended players)
//   8 floats camera bounds, 4 int32 complements
//   int32 playable width, height, flags; byte ground type
//   presentation block, long form when v = 25 or v >= 28:
//     int32 loading screen number; texts model, text, title, subtitle
//     int32 game data set; texts prologue path, text, title, subtitle
//     int32 fog style; floats fog start, end, density; 4 bytes fog colour
//     id weather; text sound environment; byte light; 4 bytes water tint
//   short form otherwise: no loading screen model, prologue path, fog,
//     weather, sound, light or water
//   v >= 28: int32 script language; v >= 31: int32 supported modes and
//     int32 game data version
//   int32 count, players (v >= 31: two more int32 masks after each)
//   int32 count, forces; int32 count, upgrades; int32 count, techs
//   int32 count, random unit tables
//   long form only: int32 count, random item tables
//
// Every count is checked against the bytes left before it sizes a list, at
// the smallest size one record of that list can have.

namespace w3x {

MapInfo mapInfo;

namespace {

// Format 25 (The Frozen Throne): the long presentation block, random item tables.
constexpr std::int32_t kFormatFrozenThrone = 25;
// Format 28 (game 1.31): the game version block and the script language.
constexpr std::int32_t kFormatGameVersionBlock = 28;
// Format 31 (game 1.32): modes and data version, enemy priorities per player.
constexpr std::int32_t kFormatReforged = 31;
// The newest format this tool knows (1.32's).
constexpr std::int32_t kNewestFormat = kFormatReforged;
// The format that game version 1.26 reads and that is written.
constexpr std::int32_t kWrittenFormat = kFormatFrozenThrone;

// The patch and build numbers of the game version block.
constexpr std::uint32_t kGameVersionRestBytes = 8;
// The script language field.
constexpr std::uint32_t kScriptLanguageBytes = 4;
// Supported modes and game data version.
constexpr std::uint32_t kReforgedHeaderBytes = 8;
// The enemy low and high priority masks of a player.
constexpr std::uint32_t kReforgedPlayerBytes = 8;

// Player slots 0 to 11 are the only ones 1.26 has.
constexpr std::int32_t kHighestPlayerNumber126 = 11;

// Smallest sizes in the file, for the count checks: a text is at least its
// zero byte.
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kFloatBytes = 4;
constexpr std::size_t kIdBytes = 4;
constexpr std::size_t kMinTextBytes = 1;
constexpr std::size_t kMinPlayerBytes = 4 * kIntBytes + kMinTextBytes + 2 * kFloatBytes + 2 * kIntBytes;
constexpr std::size_t kMinForceBytes = 2 * kIntBytes + kMinTextBytes;
constexpr std::size_t kUpgradeBytes = kIntBytes + kIdBytes + 2 * kIntBytes;
constexpr std::size_t kTechBytes = kIntBytes + kIdBytes;
// Table number, name, position count, row count.
constexpr std::size_t kMinRandomUnitTableBytes = kIntBytes + kMinTextBytes + 2 * kIntBytes;
constexpr std::size_t kPositionTypeBytes = kIntBytes;
// Table number, name, set count.
constexpr std::size_t kMinRandomItemTableBytes = kIntBytes + kMinTextBytes + kIntBytes;
constexpr std::size_t kMinRandomItemSetBytes = kIntBytes;
constexpr std::size_t kRandomItemBytes = kIntBytes + kIdBytes;

// Values that the short presentation block lacks: those the long form holds
// for a map that never changed them.
constexpr float kDefaultFogStartZ = 3000.0f;
constexpr float kDefaultFogEndZ = 5000.0f;
constexpr float kDefaultFogDensity = 0.5f;
constexpr std::array<std::uint8_t, 4> kDefaultFogColor = {0, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kDefaultWaterColor = {255, 255, 255, 255};

bool hasLongPresentation(std::int32_t version) {
    return version == kFormatFrozenThrone || version >= kFormatGameVersionBlock;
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
    info.weatherId = stream.readId();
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
    // Model, prologue path, weather, sound environment stay empty; the empty
    // weather id is written as four zero bytes.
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
    stream.writeId(info.weatherId);
    stream.writeString(info.soundEnvironment);
    stream.writeByte(info.lightEnvironment);
    writeBytes(stream, info.waterColor);
}

// --- Players, forces, availability -----------------------------------------

PlayerRecord readPlayer(CStreamReader& stream, std::int32_t version) {
    PlayerRecord p;
    p.playerNumber = stream.readInt();
    p.playerType = stream.readInt();
    p.race = stream.readInt();
    p.fixedStartPosition = stream.readInt();
    p.name = stream.readString();
    p.startX = stream.readFloat();
    p.startY = stream.readFloat();
    p.allyLowPriorities = stream.readInt();
    p.allyHighPriorities = stream.readInt();
    if (version >= kFormatReforged) stream.skip(kReforgedPlayerBytes);
    return p;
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

ForceRecord readForce(CStreamReader& stream) {
    ForceRecord f;
    f.forceFlags = stream.readInt();
    f.playerMask = stream.readInt();
    f.name = stream.readString();
    return f;
}

void writeForce(CStreamReader& stream, const ForceRecord& f) {
    stream.writeInt(f.forceFlags);
    stream.writeInt(f.playerMask);
    stream.writeString(f.name);
}

UpgradeRecord readUpgrade(CStreamReader& stream) {
    UpgradeRecord u;
    u.playerMask = stream.readInt();
    u.upgradeId = stream.readId();
    u.level = stream.readInt();
    u.availability = stream.readInt();
    return u;
}

void writeUpgrade(CStreamReader& stream, const UpgradeRecord& u) {
    stream.writeInt(u.playerMask);
    stream.writeId(u.upgradeId);
    stream.writeInt(u.level);
    stream.writeInt(u.availability);
}

TechRecord readTech(CStreamReader& stream) {
    TechRecord t;
    t.playerMask = stream.readInt();
    t.techId = stream.readId();
    return t;
}

void writeTech(CStreamReader& stream, const TechRecord& t) {
    stream.writeInt(t.playerMask);
    stream.writeId(t.techId);
}

// --- Random unit tables ----------------------------------------------------
// Table number, name, position count and the position types, row count, and
// per row a chance and one unit id per position.

RandomUnitTable readRandomUnitTable(CStreamReader& stream) {
    RandomUnitTable table;
    table.tableNumber = stream.readInt();
    table.name = stream.readString();
    const std::int32_t positionCount = readRecordCount(stream, kPositionTypeBytes);
    table.positionTypes.resize(static_cast<std::size_t>(positionCount));
    for (std::int32_t& type : table.positionTypes) type = stream.readInt();
    const std::size_t rowBytes = kIntBytes + static_cast<std::size_t>(positionCount) * kIdBytes;
    table.rows.resize(static_cast<std::size_t>(readRecordCount(stream, rowBytes)));
    for (RandomUnitRow& row : table.rows) {
        row.chance = stream.readInt();
        row.unitIds.resize(static_cast<std::size_t>(positionCount));
        for (std::string& id : row.unitIds) id = stream.readId();
    }
    return table;
}

void writeRandomUnitTable(CStreamReader& stream, const RandomUnitTable& table) {
    stream.writeInt(table.tableNumber);
    stream.writeString(table.name);
    stream.writeInt(static_cast<std::int32_t>(table.positionTypes.size()));
    for (std::int32_t type : table.positionTypes) stream.writeInt(type);
    stream.writeInt(static_cast<std::int32_t>(table.rows.size()));
    for (const RandomUnitRow& row : table.rows) {
        stream.writeInt(row.chance);
        for (const std::string& id : row.unitIds) stream.writeId(id);
    }
}

// --- Random item tables ----------------------------------------------------
// Table number, name, set count, and per set an item count and per item a
// chance and an item id.

RandomItemTable readRandomItemTable(CStreamReader& stream) {
    RandomItemTable table;
    table.tableNumber = stream.readInt();
    table.name = stream.readString();
    table.sets.resize(static_cast<std::size_t>(readRecordCount(stream, kMinRandomItemSetBytes)));
    for (RandomItemSet& set : table.sets) {
        set.items.resize(static_cast<std::size_t>(readRecordCount(stream, kRandomItemBytes)));
        for (RandomItem& item : set.items) {
            item.chance = stream.readInt();
            item.itemId = stream.readId();
        }
    }
    return table;
}

void writeRandomItemTable(CStreamReader& stream, const RandomItemTable& table) {
    stream.writeInt(table.tableNumber);
    stream.writeString(table.name);
    stream.writeInt(static_cast<std::int32_t>(table.sets.size()));
    for (const RandomItemSet& set : table.sets) {
        stream.writeInt(static_cast<std::int32_t>(set.items.size()));
        for (const RandomItem& item : set.items) {
            stream.writeInt(item.chance);
            stream.writeId(item.itemId);
        }
    }
}

// A counted list: the count, checked against the bytes left, then the records.
template <typename Record, typename ReadRecord>
void readList(CStreamReader& stream, std::size_t minRecordBytes, std::vector<Record>& list, ReadRecord readRecord) {
    const std::int32_t count = readRecordCount(stream, minRecordBytes);
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) list.push_back(readRecord(stream));
}

template <typename Record, typename WriteRecord>
void writeList(CStreamReader& stream, const std::vector<Record>& list, WriteRecord writeRecord) {
    stream.writeInt(static_cast<std::int32_t>(list.size()));
    for (const Record& record : list) writeRecord(stream, record);
}

}  // namespace

void readMapInfo(CStreamReader& stream) {
    const std::int32_t version = stream.readInt();
    if (version > kNewestFormat) fatalError(messages::kMapTooNew.view());

    MapInfo info;
    info.saveCount = stream.readInt();
    const std::int32_t editorVersion = stream.readInt();
    std::int32_t gameVersion = 0;
    if (version >= kFormatGameVersionBlock) {
        const std::int32_t major = stream.readInt();
        const std::int32_t minor = stream.readInt();
        gameVersion = gameVersionNumber(major, minor);
        stream.skip(kGameVersionRestBytes);
    }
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

    if (hasLongPresentation(version)) {
        readLongPresentation(stream, info);
    } else {
        readShortPresentation(stream, info);
    }
    if (version >= kFormatGameVersionBlock) stream.skip(kScriptLanguageBytes);
    if (version >= kFormatReforged) stream.skip(kReforgedHeaderBytes);

    const std::size_t playerBytes = kMinPlayerBytes + (version >= kFormatReforged ? kReforgedPlayerBytes : 0);
    readList(stream, playerBytes, info.players, [version](CStreamReader& s) { return readPlayer(s, version); });
    readList(stream, kMinForceBytes, info.forces, readForce);
    readList(stream, kUpgradeBytes, info.upgrades, readUpgrade);
    readList(stream, kTechBytes, info.techs, readTech);
    readList(stream, kMinRandomUnitTableBytes, info.randomUnitTables, readRandomUnitTable);
    // Formats 29 to 31 keep the random item tables of format 28 in the same
    // form, so they are read for every long-form file.
    if (hasLongPresentation(version)) {
        readList(stream, kMinRandomItemTableBytes, info.randomItemTables, readRandomItemTable);
    }

    requireCompleteRead(stream);
    mapInfo = std::move(info);
    setMapVersions(gameVersion, editorVersion);
}

void writeMapInfo(CStreamReader& stream) {
    // 1.26 has player slots 0 to 11 only. Masks that name higher slots (forces,
    // availability, ally priorities) are kept as they are.
    std::erase_if(mapInfo.players,
                  [](const PlayerRecord& p) { return p.playerNumber > kHighestPlayerNumber126; });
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
    writeList(stream, info.players, writePlayer);
    writeList(stream, info.forces, writeForce);
    writeList(stream, info.upgrades, writeUpgrade);
    writeList(stream, info.techs, writeTech);
    writeList(stream, info.randomUnitTables, writeRandomUnitTable);
    writeList(stream, info.randomItemTables, writeRandomItemTable);
}

void convertMapInfo(CStreamReader& stream) {
    readMapInfo(stream);
    writeMapInfo(stream);
    // Written: nothing reads the model again in this run.
    mapInfo = MapInfo{};
}

}  // namespace w3x
