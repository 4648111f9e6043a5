#include "placement/units.h"

#include <cstddef>

#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"

namespace w3x {

namespace {

// Sub-version 11 added every record's item table number and the hero's
// strength, agility and intelligence.
constexpr std::int32_t kSubVersionHeroAttributes = 11;

// The header that 1.26 writes.
constexpr char kMagic[] = "W3do";
constexpr std::int32_t kWrittenFormatVersion = 8;
constexpr std::int32_t kWrittenSubVersion = 11;

// What a random unit or item is drawn from; other values carry no data.
constexpr std::int32_t kRandomByLevel = 0;      // four bytes that give level and class
constexpr std::int32_t kRandomFromGroup = 1;    // one of the map's random groups, and a position in it
constexpr std::int32_t kRandomFromChoices = 2;  // a list of types with their chances

// The 24-player editors number the players 0 to 23 and the neutral players 24
// to 27; 1.26 has players 0 to 11 and the neutral players 12 to 15. The start
// locations of players 12 to 23 have no place in a 1.26 map.
constexpr char kStartLocationType[] = "sloc";
constexpr std::int32_t kPlayerShift = 12;
constexpr std::int32_t kFirstDroppedStartPlayer = 12;
constexpr std::int32_t kLastDroppedStartPlayer = 23;

// Everything but the skin id, the sub-version 11 fields, the contents of the
// nested lists and the random data: typeId, variation, seven floats, flags,
// player, two bytes, hit and mana points, drop set count, gold, target
// acquisition, hero level, inventory count, ability count, randomKind, custom
// colour, waygate and creation number.
std::size_t minUnitBytes(std::int32_t subVersion) {
    std::size_t bytes = 4 + 4 + 7 * 4 + 1 + 4 + 1 + 1 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
    if (mapGameVersion() >= kGameVersionSkins) bytes += 4;
    if (subVersion == kSubVersionHeroAttributes) bytes += 4 + 3 * 4;
    return bytes;
}

constexpr std::size_t kInventoryItemBytes = 4 + 4;
constexpr std::size_t kModifiedAbilityBytes = 4 + 4 + 4;
constexpr std::size_t kRandomChoiceBytes = 4 + 4;

UnitModel model;

bool lowersPlayers() { return mapEditorVersion() >= kEditorVersion24Players; }

bool isDroppedStartLocation(const UnitPlacement& u) {
    return u.typeId == kStartLocationType && u.player >= kFirstDroppedStartPlayer &&
           u.player <= kLastDroppedStartPlayer;
}

std::int32_t outputPlayer(std::int32_t player) {
    return lowersPlayers() && player >= kPlayerShift ? player - kPlayerShift : player;
}

UnitPlacement readUnit(CStreamReader& stream, std::int32_t subVersion) {
    UnitPlacement u;
    u.typeId = stream.readId();
    u.variation = stream.readInt();
    u.x = stream.readFloat();
    u.y = stream.readFloat();
    u.z = stream.readFloat();
    u.angle = stream.readFloat();
    u.scaleX = stream.readFloat();
    u.scaleY = stream.readFloat();
    u.scaleZ = stream.readFloat();
    if (mapGameVersion() >= kGameVersionSkins) stream.skip(4);  // skinId
    u.flags = stream.readByte();
    u.player = stream.readInt();
    u.opaqueByte1 = stream.readByte();
    u.opaqueByte2 = stream.readByte();
    u.hitPoints = stream.readInt();
    u.manaPoints = stream.readInt();
    u.itemTableNumber = subVersion == kSubVersionHeroAttributes ? stream.readInt() : -1;
    u.itemDropSets = readItemDropSets(stream);
    u.goldAmount = stream.readInt();
    u.targetAcquisition = stream.readFloat();
    u.heroLevel = stream.readInt();
    if (subVersion == kSubVersionHeroAttributes) {
        u.heroStrength = stream.readInt();
        u.heroAgility = stream.readInt();
        u.heroIntelligence = stream.readInt();
    }

    u.inventory.resize(static_cast<std::size_t>(readRecordCount(stream, kInventoryItemBytes)));
    for (InventoryItem& item : u.inventory) {
        item.slot = stream.readInt();
        item.itemId = stream.readId();
    }
    u.modifiedAbilities.resize(static_cast<std::size_t>(readRecordCount(stream, kModifiedAbilityBytes)));
    for (ModifiedAbility& ability : u.modifiedAbilities) {
        ability.abilityId = stream.readId();
        ability.autocast = stream.readInt();
        ability.level = stream.readInt();
    }

    u.randomKind = stream.readInt();
    if (u.randomKind == kRandomByLevel) {
        for (std::uint8_t& b : u.randomBytes) b = stream.readByte();
    } else if (u.randomKind == kRandomFromGroup) {
        u.randomGroup = stream.readInt();
        u.randomPosition = stream.readInt();
    } else if (u.randomKind == kRandomFromChoices) {
        u.randomChoices.resize(static_cast<std::size_t>(readRecordCount(stream, kRandomChoiceBytes)));
        for (RandomChoice& choice : u.randomChoices) {
            choice.typeId = stream.readId();
            choice.chance = stream.readInt();
        }
    }

    u.customColor = stream.readInt();
    u.waygateDestination = stream.readInt();
    u.creationNumber = stream.readInt();
    return u;
}

void writeUnit(CStreamReader& stream, const UnitPlacement& u) {
    stream.writeId(u.typeId);
    stream.writeInt(u.variation);
    stream.writeFloat(u.x);
    stream.writeFloat(u.y);
    stream.writeFloat(u.z);
    stream.writeFloat(u.angle);
    stream.writeFloat(u.scaleX);
    stream.writeFloat(u.scaleY);
    stream.writeFloat(u.scaleZ);
    stream.writeByte(u.flags);
    stream.writeInt(outputPlayer(u.player));
    stream.writeByte(u.opaqueByte1);
    stream.writeByte(u.opaqueByte2);
    stream.writeInt(u.hitPoints);
    stream.writeInt(u.manaPoints);
    stream.writeInt(u.itemTableNumber);
    writeItemDropSets(stream, u.itemDropSets);
    stream.writeInt(u.goldAmount);
    stream.writeFloat(u.targetAcquisition);
    stream.writeInt(u.heroLevel);
    stream.writeInt(u.heroStrength);
    stream.writeInt(u.heroAgility);
    stream.writeInt(u.heroIntelligence);

    stream.writeInt(static_cast<std::int32_t>(u.inventory.size()));
    for (const InventoryItem& item : u.inventory) {
        stream.writeInt(item.slot);
        stream.writeId(item.itemId);
    }
    stream.writeInt(static_cast<std::int32_t>(u.modifiedAbilities.size()));
    for (const ModifiedAbility& ability : u.modifiedAbilities) {
        stream.writeId(ability.abilityId);
        stream.writeInt(ability.autocast);
        stream.writeInt(ability.level);
    }

    stream.writeInt(u.randomKind);
    if (u.randomKind == kRandomByLevel) {
        for (std::uint8_t b : u.randomBytes) stream.writeByte(b);
    } else if (u.randomKind == kRandomFromGroup) {
        stream.writeInt(u.randomGroup);
        stream.writeInt(u.randomPosition);
    } else if (u.randomKind == kRandomFromChoices) {
        stream.writeInt(static_cast<std::int32_t>(u.randomChoices.size()));
        for (const RandomChoice& choice : u.randomChoices) {
            stream.writeId(choice.typeId);
            stream.writeInt(choice.chance);
        }
    }

    stream.writeInt(u.customColor);
    stream.writeInt(u.waygateDestination);
    stream.writeInt(u.creationNumber);
}

}  // namespace

const UnitModel& unitModel() { return model; }

void readUnits(CStreamReader& stream) {
    stream.skip(4);    // magic
    stream.readInt();  // format version
    const std::int32_t subVersion = stream.readInt();
    model.units.resize(static_cast<std::size_t>(readRecordCount(stream, minUnitBytes(subVersion))));
    for (UnitPlacement& u : model.units) u = readUnit(stream, subVersion);
    requireCompleteRead(stream);
}

void writeUnits(CStreamReader& stream) {
    stream.resetForWriting();
    stream.writeId(kMagic);
    stream.writeInt(kWrittenFormatVersion);
    stream.writeInt(kWrittenSubVersion);
    if (lowersPlayers()) std::erase_if(model.units, isDroppedStartLocation);
    stream.writeInt(static_cast<std::int32_t>(model.units.size()));
    for (const UnitPlacement& u : model.units) writeUnit(stream, u);
}

void convertUnits(CStreamReader& stream) {
    readUnits(stream);
    writeUnits(stream);
    // Written: nothing reads the model again in this run.
    model = UnitModel{};
}

}  // namespace w3x
