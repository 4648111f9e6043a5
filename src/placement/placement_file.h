#pragma once

// What war3map.doo and war3mapUnits.doo share: both begin with the same
// header,
//
//   id     magic "W3do"
//   int32  format version
//   int32  sub-version
//
// and both are written with the header that 1.26's editor writes. Every
// record of both files, a doodad's or a unit's, begins with the placed
// object:
//
//   id     typeId
//   int32  variation
//   float  x, y, z, angle, scaleX, scaleY, scaleZ
//   id     skinId                     from game version 1.32, dropped here

#include <cstddef>
#include <cstdint>

#include "driver/file_verdict.h"
#include "driver/object_id.h"
#include "driver/stream_reader.h"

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

// Format 8 is the newest that either file is known in: a later one may lay
// its records out otherwise, and the readers here are not given it.
bool placementFormatKnown(std::int32_t formatVersion);

// Which conversion takes a placement file of `formatVersion` in a map of
// `gameVersion` and `editorVersion` (as the map versions give them): a format
// the readers do not know neither; the plain run converts records with skin
// ids and, where `playerNumbers` (war3mapUnits.doo), the player numbers of the
// 24-player editors; 1.26 reads the others as they are.
FileVerdict placementVerdict(std::int32_t formatVersion, std::int32_t gameVersion, std::int32_t editorVersion,
                             bool playerNumbers);

// Maps of game version 1.32 and later: every record carries a skin id behind
// the placed object. `gameVersion` as mapGameVersion() gives it.
bool placementHasSkinIds(std::int32_t gameVersion);

// The start of a doodad's or unit's record: its type, where it stands and
// how it is turned and scaled.
struct PlacedObject {
    ObjectId typeId;
    std::int32_t variation = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float scaleZ = 0.0f;
};

// The placed object's bytes in the map's layout (the skin id included when
// the records carry one), for the record count checks.
std::size_t placedObjectBytes(bool skinIds);

// Reads the placed object, skipping the skin id when the records carry one.
void readPlacedObject(CStreamReader& stream, PlacedObject& object, bool skinIds);

// Writes it without a skin id, as 1.26 reads it.
void writePlacedObject(CStreamReader& stream, const PlacedObject& object);

}  // namespace w3x
