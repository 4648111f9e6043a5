#pragma once

// war3map.doo: every doodad (trees, rocks, destructibles) placed on the map,
// followed by the special doodads. Read in the layout of the map's game
// version, written in the layout that 1.26 reads:
//
//   id     magic "W3do"
//   int32  format version (8 since the frozen throne: item drops present)
//   int32  sub-version
//   int32  doodad count, then the doodad records
//   int32  special-doodad format version
//   int32  special-doodad count, then per special doodad:
//            id typeId, int32 x3 values
//
// Doodad record:
//
//   placed object (placement_file.h): type, variation, position, angle,
//            scale; skin id from game version 1.32, dropped here
//   byte   flags
//   byte   life
//   int32  itemTableNumber, -1 for none \ format version 8 only
//   item drop sets (item_drops.h)       /
//   int32  creationNumber

#include <array>
#include <cstdint>
#include <vector>
#include <string_view>

#include "driver/object_id.h"
#include "driver/stream_reader.h"
#include "placement/item_drops.h"
#include "placement/placement_file.h"

namespace w3x {

// The placed doodads' archive entry.
inline constexpr std::string_view kDoodadsEntry = "war3map.doo";

struct DoodadPlacement : PlacedObject {
    std::uint8_t flags = 0;
    // Percent of full life, the way 1.26 reads it.
    std::uint8_t life = 0;
    std::int32_t itemTableNumber = -1;
    std::vector<ItemDropSet> itemDropSets;
    std::int32_t creationNumber = 0;
};

struct SpecialDoodad {
    ObjectId typeId;
    std::array<std::int32_t, 3> values{};
};

// The file's model for the run: filled by readDoodads, written by
// writeDoodads, and emptied by convertDoodads once written.
struct DoodadModel {
    std::vector<DoodadPlacement> doodads;
    std::vector<SpecialDoodad> specialDoodads;
};

const DoodadModel& doodadModel();

// The life byte as 1.26 reads it, a percentage of full life. Maps of game
// version 1.32 and later store it as a percentage too, but as 255 for doodads
// without life: a byte above 100 is rescaled from 0..255 to 0..100.
std::uint8_t lifePercent126(std::uint8_t stored);

// The file in `stream`, read in the layout of a map of `gameVersion` (as
// mapGameVersion() gives it); the model of the run is not touched. A count
// that is negative or that the bytes left cannot hold, or a file that ends
// inside its records, stops the run with the general message.
DoodadModel parseDoodads(CStreamReader& stream, std::int32_t gameVersion);

// Replaces the model by parseDoodads of the map's game version.
void readDoodads(CStreamReader& stream);

// Empties the stream and writes the model as format version 8, sub-version 11.
void writeDoodads(CStreamReader& stream);

void convertDoodads(CStreamReader& stream);

}  // namespace w3x
