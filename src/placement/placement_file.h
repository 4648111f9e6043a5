#pragma once

// What war3map.doo and war3mapUnits.doo share: both begin with the same
// header,
//
//   id     magic "W3do"
//   int32  format version
//   int32  sub-version
//
// and both are written with the header that 1.26's editor writes.

#include <cstdint>

#include "driver/stream_reader.h"
#include "mapinfo/object_id.h"

namespace w3x {

// The magic of both placement files; it is skipped on reading, never tested.
inline constexpr ObjectId kPlacementMagic = "W3do";
// Format version 8 (The Frozen Throne) added the item drops to doodads; 1.26
// writes it for both files.
inline constexpr std::int32_t kPlacementFormatItemDrops = 8;
// Sub-version 11 (The Frozen Throne) added every unit's item table number and
// the hero attributes; 1.26 writes it for both files.
inline constexpr std::int32_t kPlacementSubVersionHeroAttributes = 11;

// The item table number of a doodad or unit that drops from no table, and
// of every record of a layout that has no item table number.
inline constexpr std::int32_t kNoItemTable = -1;

struct PlacementHeader {
    std::int32_t formatVersion = 0;
    std::int32_t subVersion = 0;
};

PlacementHeader readPlacementHeader(CStreamReader& stream);

// The header with format version 8 and sub-version 11.
void writePlacementHeader(CStreamReader& stream);

}  // namespace w3x
