#include "placement/units.h"

#include <cstddef>

#include "driver/record_checks.h"
#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"
#include "placement/placement_file.h"

// One function per construct of a unit record (see units.h for the layout),
// readers and writers in the same order.

namespace w3x {

namespace {

// What a random unit or item is drawn from; other values carry no data.
constexpr std::int32_t kRandomByLevel = 0;      // four bytes that give level and class
constexpr std::int32_t kRandomFromGroup = 1;    // one of the map's random groups, and a position in it
constexpr std::int32_t kRandomFromChoices = 2;  // a list of types with their chances

// On-disk sizes of a unit's constructs behind the placed object, for the
// record count check.
// Owner and state: flags, player, two bytes, hit and mana points.
constexpr std::size_t kUnitStateBytes = kByteBytes + kIntBytes + 2 * kByteBytes + 2 * kIntBytes;
// Item table number, from sub-version 11.
constexpr std::size_t kItemTableBytes = kIntBytes;
// Gold, target acquisition range, hero level.
constexpr std::size_t kHeroBytes = kIntBytes + kFloatBytes + kIntBytes;
// Hero strength, agility and intelligence, from sub-version 11.
constexpr std::size_t kHeroAttributeBytes = 3 * kIntBytes;
// Custom colour, waygate destination, creation number.
constexpr std::size_t kUnitTailBytes = 3 * kIntBytes;
// The lists' records: an inventory item, a modified ability, a random choice.
constexpr std::size_t kInventoryItemBytes = kIntBytes + kIdBytes;
constexpr std::size_t kModifiedAbilityBytes = kIdBytes + 2 * kIntBytes;
constexpr std::size_t kRandomChoiceBytes = kIdBytes + kIntBytes;

bool hasHeroAttributes(std::int32_t subVersion) { return subVersion == kPlacementSubVersionHeroAttributes; }

// The smallest record of the file's layout: every fixed construct, the counts
// of the drop sets, the inventory and the abilities at zero, and the random
// kind with no data.
std::size_t minUnitBytes(std::int32_t subVersion, bool skinIds) {
    std::size_t bytes = placedObjectBytes(skinIds) + kUnitStateBytes + kCountBytes + kHeroBytes + kCountBytes +
                        kCountBytes + kIntBytes + kUnitTailBytes;
    if (hasHeroAttributes(subVersion)) bytes += kItemTableBytes + kHeroAttributeBytes;
    return bytes;
}

UnitModel model;

bool lowersPlayers() { return mapEditorVersion() >= kEditorVersion24Players; }

// A start location of a slot that the 24-player editors have and 1.26 lacks.
bool isDroppedStartLocation(const UnitPlacement& u) {
    return u.typeId == kStartLocationType && u.player > kHighestPlayerNumber126 &&
           u.player <= kHighestPlayerNumber24;
}

std::int32_t outputPlayer(std::int32_t player) { return lowersPlayers() ? playerNumber126(player) : player; }

// Owner and state: flags, player, two bytes, hit and mana points, and from
// sub-version 11 the item table (-1, none, before it).
void readUnitState(CStreamReader& stream, UnitPlacement& u, std::int32_t subVersion) {
    u.flags = stream.readByte();
    u.player = stream.readInt();
    u.opaqueByte1 = stream.readByte();
    u.opaqueByte2 = stream.readByte();
    u.hitPoints = stream.readInt();
    u.manaPoints = stream.readInt();
    u.itemTableNumber = hasHeroAttributes(subVersion) ? stream.readInt() : kNoItemTable;
}

void writeUnitState(CStreamReader& stream, const UnitPlacement& u) {
    stream.writeByte(u.flags);
    stream.writeInt(outputPlayer(u.player));
    stream.writeByte(u.opaqueByte1);
    stream.writeByte(u.opaqueByte2);
    stream.writeInt(u.hitPoints);
    stream.writeInt(u.manaPoints);
    stream.writeInt(u.itemTableNumber);
}

// Gold, target acquisition, hero level, and from sub-version 11 the hero's
// strength, agility and intelligence (zero before it).
void readHeroData(CStreamReader& stream, UnitPlacement& u, std::int32_t subVersion) {
    u.goldAmount = stream.readInt();
    u.targetAcquisition = stream.readFloat();
    u.heroLevel = stream.readInt();
    if (hasHeroAttributes(subVersion)) {
        u.heroStrength = stream.readInt();
        u.heroAgility = stream.readInt();
        u.heroIntelligence = stream.readInt();
    }
}

void writeHeroData(CStreamReader& stream, const UnitPlacement& u) {
    stream.writeInt(u.goldAmount);
    stream.writeFloat(u.targetAcquisition);
    stream.writeInt(u.heroLevel);
    stream.writeInt(u.heroStrength);
    stream.writeInt(u.heroAgility);
    stream.writeInt(u.heroIntelligence);
}

// The inventory: per item its slot and type.
void readInventory(CStreamReader& stream, UnitPlacement& u) {
    readCountedList(stream, kInventoryItemBytes, u.inventory, [&](InventoryItem& item) {
        item.slot = stream.readInt();
        item.itemId = readObjectId(stream);
    });
}

void writeInventory(CStreamReader& stream, const UnitPlacement& u) {
    writeCountedList(stream, u.inventory, [&](const InventoryItem& item) {
        stream.writeInt(item.slot);
        writeObjectId(stream, item.itemId);
    });
}

// The modified abilities: per ability its type, autocast state and level.
void readAbilities(CStreamReader& stream, UnitPlacement& u) {
    readCountedList(stream, kModifiedAbilityBytes, u.modifiedAbilities, [&](ModifiedAbility& ability) {
        ability.abilityId = readObjectId(stream);
        ability.autocast = stream.readInt();
        ability.level = stream.readInt();
    });
}

void writeAbilities(CStreamReader& stream, const UnitPlacement& u) {
    writeCountedList(stream, u.modifiedAbilities, [&](const ModifiedAbility& ability) {
        writeObjectId(stream, ability.abilityId);
        stream.writeInt(ability.autocast);
        stream.writeInt(ability.level);
    });
}

// The random part: its kind, then the data that the kind selects.
void readRandomPart(CStreamReader& stream, UnitPlacement& u) {
    u.randomKind = stream.readInt();
    if (u.randomKind == kRandomByLevel) {
        for (std::uint8_t& b : u.randomBytes) b = stream.readByte();
    } else if (u.randomKind == kRandomFromGroup) {
        u.randomGroup = stream.readInt();
        u.randomPosition = stream.readInt();
    } else if (u.randomKind == kRandomFromChoices) {
        readCountedList(stream, kRandomChoiceBytes, u.randomChoices, [&](RandomChoice& choice) {
            choice.typeId = readObjectId(stream);
            choice.chance = stream.readInt();
        });
    }
}

void writeRandomPart(CStreamReader& stream, const UnitPlacement& u) {
    stream.writeInt(u.randomKind);
    if (u.randomKind == kRandomByLevel) {
        for (std::uint8_t b : u.randomBytes) stream.writeByte(b);
    } else if (u.randomKind == kRandomFromGroup) {
        stream.writeInt(u.randomGroup);
        stream.writeInt(u.randomPosition);
    } else if (u.randomKind == kRandomFromChoices) {
        writeCountedList(stream, u.randomChoices, [&](const RandomChoice& choice) {
            writeObjectId(stream, choice.typeId);
            stream.writeInt(choice.chance);
        });
    }
}

// The tail: custom colour, waygate destination, creation number.
void readUnitTail(CStreamReader& stream, UnitPlacement& u) {
    u.customColor = stream.readInt();
    u.waygateDestination = stream.readInt();
    u.creationNumber = stream.readInt();
}

void writeUnitTail(CStreamReader& stream, const UnitPlacement& u) {
    stream.writeInt(u.customColor);
    stream.writeInt(u.waygateDestination);
    stream.writeInt(u.creationNumber);
}

void readUnit(CStreamReader& stream, UnitPlacement& u, std::int32_t subVersion, bool skinIds) {
    readPlacedObject(stream, u, skinIds);
    readUnitState(stream, u, subVersion);
    u.itemDropSets = readItemDropSets(stream);
    readHeroData(stream, u, subVersion);
    readInventory(stream, u);
    readAbilities(stream, u);
    readRandomPart(stream, u);
    readUnitTail(stream, u);
}

void writeUnit(CStreamReader& stream, const UnitPlacement& u) {
    writePlacedObject(stream, u);
    writeUnitState(stream, u);
    writeItemDropSets(stream, u.itemDropSets);
    writeHeroData(stream, u);
    writeInventory(stream, u);
    writeAbilities(stream, u);
    writeRandomPart(stream, u);
    writeUnitTail(stream, u);
}

}  // namespace

const UnitModel& unitModel() { return model; }

UnitModel parseUnits(CStreamReader& stream, std::int32_t gameVersion) {
    UnitModel units;
    const bool skinIds = placementHasSkinIds(gameVersion);
    const PlacementHeader header = readPlacementHeader(stream);
    readCountedList(stream, minUnitBytes(header.subVersion, skinIds), units.units,
                    [&](UnitPlacement& u) { readUnit(stream, u, header.subVersion, skinIds); });
    requireCompleteRead(stream);
    return units;
}

void readUnits(CStreamReader& stream) { model = parseUnits(stream, mapGameVersion()); }

void writeUnits(CStreamReader& stream) {
    stream.resetForWriting();
    writePlacementHeader(stream);
    if (lowersPlayers()) std::erase_if(model.units, isDroppedStartLocation);
    writeCountedList(stream, model.units, [&](const UnitPlacement& u) { writeUnit(stream, u); });
}

void convertUnits(CStreamReader& stream) {
    readUnits(stream);
    writeUnits(stream);
    // Written: nothing reads the model again in this run.
    model = UnitModel{};
}

}  // namespace w3x
