#pragma once

// war3mapUnits.doo: every unit and item placed on the map, and the players'
// start locations (records of type "sloc"). Read in the layout of the map's
// game version, written in the layout that 1.26 reads:
//
//   id     magic "W3do"
//   int32  format version
//   int32  sub-version (11: item table and hero attributes present)
//   int32  record count, then the records
//
// Record:
//
//   placed object (placement_file.h): type, variation, position, angle,
//            scale; skin id from game version 1.32, dropped here
//   byte   flags
//   int32  player
//   byte   x2 (not interpreted)
//   int32  hitPoints, manaPoints
//   int32  itemTableNumber, -1 for none    sub-version 11 only
//   item drop sets (item_drops.h)
//   int32  goldAmount
//   float  targetAcquisition
//   int32  heroLevel
//   int32  heroStrength, heroAgility, heroIntelligence    sub-version 11 only
//   int32  inventory count, per item: int32 slot, id itemId
//   int32  ability count, per ability: id abilityId, int32 autocast, int32 level
//   int32  randomKind, then the random data it selects:
//            0  byte x4
//            1  int32 randomGroup, int32 randomPosition
//            2  int32 choice count, per choice: id typeId, int32 chance
//            any other value: nothing
//   int32  customColor, waygateDestination, creationNumber

#include <array>
#include <cstdint>
#include <vector>
#include <string_view>

#include "driver/object_id.h"
#include "driver/small_list.h"
#include "driver/stream_reader.h"
#include "placement/item_drops.h"
#include "placement/placement_file.h"

namespace w3x {

// The placed units' archive entry.
inline constexpr std::string_view kUnitsEntry = "war3mapUnits.doo";

// The type of a player's start location; those of players 12 to 23 have no
// place in a 1.26 map.
inline constexpr ObjectId kStartLocationType = "sloc";

struct InventoryItem {
    std::int32_t slot = 0;
    ObjectId itemId;
};

struct ModifiedAbility {
    ObjectId abilityId;
    std::int32_t autocast = 0;
    std::int32_t level = 0;
};

struct RandomChoice {
    ObjectId typeId;
    std::int32_t chance = 0;
};

struct UnitPlacement : PlacedObject {
    std::uint8_t flags = 0;
    // As read; lowered on output for maps of the 24-player editors.
    std::int32_t player = 0;
    std::uint8_t opaqueByte1 = 0;
    std::uint8_t opaqueByte2 = 0;
    std::int32_t hitPoints = 0;
    std::int32_t manaPoints = 0;
    std::int32_t itemTableNumber = -1;
    std::vector<ItemDropSet> itemDropSets;
    std::int32_t goldAmount = 0;
    float targetAcquisition = 0.0f;
    std::int32_t heroLevel = 0;
    std::int32_t heroStrength = 0;
    std::int32_t heroAgility = 0;
    std::int32_t heroIntelligence = 0;
    // Held in the record up to the six slots of a hero's inventory and the
    // four abilities a hero learns; longer lists go to the heap.
    SmallList<InventoryItem, 6> inventory;
    SmallList<ModifiedAbility, 4> modifiedAbilities;
    std::int32_t randomKind = 0;
    // Only the fields that randomKind selects are read and written.
    std::array<std::uint8_t, 4> randomBytes{};
    std::int32_t randomGroup = 0;
    std::int32_t randomPosition = 0;
    SmallList<RandomChoice, 2> randomChoices;
    std::int32_t customColor = 0;
    std::int32_t waygateDestination = 0;
    std::int32_t creationNumber = 0;
};

// The file's model for the run: filled by readUnits, pruned and written by
// writeUnits, and emptied by convertUnits once written.
struct UnitModel {
    std::vector<UnitPlacement> units;
};

const UnitModel& unitModel();

// The file in `stream`, read in the layout of a map of `gameVersion` (as
// mapGameVersion() gives it); the model of the run is not touched. A count
// that is negative or that the bytes left cannot hold, or a file that ends
// inside its records, stops the run with the general message.
UnitModel parseUnits(CStreamReader& stream, std::int32_t gameVersion);

// Replaces the model by parseUnits of the map's game version.
void readUnits(CStreamReader& stream);

// Empties the stream and writes the model as format version 8, sub-version
// 11. For maps of the 24-player editors, first removes the start locations of
// players 12 to 23 from the model, and writes player numbers from 12 up
// lowered by 12.
void writeUnits(CStreamReader& stream);

void convertUnits(CStreamReader& stream);

}  // namespace w3x
