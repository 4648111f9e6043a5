#pragma once

// war3map.w3e: the map's terrain, a grid of corners (tile vertices) behind a
// header that names the tilesets. Little-endian, no padding:
//
//   4 bytes  magic "W3E!"
//   int32    version: 11, or 12 from the 2.0.3 editor on
//   byte     main tileset letter ('L' Lordaeron Summer, 'X' Dalaran, ...)
//   int32    custom tilesets flag (1: the ground and cliff lists below are
//            the map's own choice)
//   int32    ground tileset count, then that many 4-byte ids ("Ldrt", ...)
//   int32    cliff tileset count, then that many 4-byte ids ("CLdi", ...)
//   int32    width and height in corners (one more than in tiles)
//   float    center offset x and y (the map's bottom-left corner in world
//            coordinates)
//   width × height corners, row by row from the bottom-left one
//
// A version 11 corner is 7 bytes:
//
//   int16  ground height
//   int16  water level; its top bits carry the editor's map edge marks,
//          copied as they are
//   byte   bits 0-3 ground texture (index into the ground tilesets),
//          0x10 ramp, 0x20 blight, 0x40 water, 0x80 boundary
//   byte   texture details (which variation of the tile is drawn)
//   byte   cliff texture (high nibble) and layer height (low nibble)
//
// Version 12 widens the third field to a uint16, 8 bytes a corner: bits 0-5
// ground texture (up to 64 ground tile types), 0x40 ramp, 0x80 blight,
// 0x100 water, 0x200 boundary; bits 10-15 are 0 in every file seen.
//
// 1.26 reads version 11 only. A version 12 corner becomes a version 11 one
// by moving the four flags down two bits next to a texture index that has to
// fit four bits: the byte (t & 0x0F) | ((t >> 2) & 0xF0) of the uint16 t.
// Everything else is copied bit for bit. A map with more than 16 ground tile
// types, or a corner with bits that version 11 has no place for, cannot be
// written that way; the tool stops instead of dropping them.

#include <cstddef>
#include <cstdint>
#include <vector>
#include <string_view>

#include "driver/file_verdict.h"
#include "driver/object_id.h"
#include "driver/stream_reader.h"
#include "driver/value_sizes.h"

namespace w3x {

// The terrain's archive entry.
inline constexpr std::string_view kTerrainEntry = "war3map.w3e";

// Every editor up to 2.0.3 build 22968; the only version 1.26 reads.
inline constexpr std::int32_t kTerrainVersion11 = 11;
// The 2.0.3 editor (build 23175 on): 64 ground tile types, 8-byte corners.
inline constexpr std::int32_t kTerrainVersion12 = 12;

// The version's int32 follows the 4-byte magic: where a survey reading only
// the first bytes of the file finds it.
inline constexpr std::size_t kTerrainVersionOffset = kIdBytes;

// Ground tile types a version 11 corner can index (its texture is 4 bits),
// which is also the most that 1.26's editor takes in the header's list.
inline constexpr std::size_t kMaxGroundTileTypes11 = 16;

// A corner's flags, the same bits whichever version they were read from.
inline constexpr std::uint8_t kCornerRamp = 0x1;
inline constexpr std::uint8_t kCornerBlight = 0x2;
inline constexpr std::uint8_t kCornerWater = 0x4;
inline constexpr std::uint8_t kCornerBoundary = 0x8;

struct TerrainCorner {
    std::uint16_t groundHeight = 0;    // an int16, kept as its bits
    std::uint16_t waterLevel = 0;      // with the map edge marks in its top bits
    std::uint8_t groundTexture = 0;    // 0-15 in version 11, 0-63 in version 12
    std::uint8_t flags = 0;            // kCornerRamp, kCornerBlight, kCornerWater, kCornerBoundary
    std::uint8_t unknownBits = 0;      // version 12: bits 10-15 of the uint16, moved down to 0-5
    std::uint8_t textureDetails = 0;
    std::uint8_t cliffAndLayer = 0;    // cliff texture in the high nibble, layer height in the low
};

// The file's model for the run: filled by readTerrain, written by
// writeTerrain, and emptied by convertTerrain once written.
struct TerrainModel {
    std::int32_t version = 0;  // as read
    std::uint8_t mainTileset = 0;
    std::int32_t customTilesets = 0;
    std::vector<ObjectId> groundTilesets;
    std::vector<ObjectId> cliffTilesets;
    std::int32_t width = 0;                   // in corners
    std::int32_t height = 0;
    float centerOffsetX = 0.0f;
    float centerOffsetY = 0.0f;
    std::vector<TerrainCorner> corners;  // width × height, in file order
};

const TerrainModel& terrainModel();

// The version of the file in `stream`, behind its magic.
std::int32_t terrainVersion(CStreamReader& stream);

// Which conversion takes a file of `version`: 11 1.26 reads, 12 the full
// conversion writes as 11 (when version11Obstacle finds nothing in the way);
// any other no reader knows.
FileVerdict terrainVerdict(std::int32_t version);

// The file in `stream`, version 11 or 12; the model of the run is not
// touched. A magic other
// than "W3E!", another version, a count that is negative or that the bytes
// left cannot hold, a negative width or height, or a file whose size is not
// exactly the header and width × height corners (it ends early, or holds
// bytes that no corner accounts for) stops the run with the general message.
// Every corner is read whole whatever it holds: what version 11 cannot take
// is for version11Obstacle to say.
TerrainModel parseTerrain(CStreamReader& stream);

// Replaces the model by parseTerrain (emptied first, so that a file that
// stops the run leaves no model behind).
void readTerrain(CStreamReader& stream);

// What keeps a model from being written as version 11.
enum class TerrainObstacle {
    None,
    // More than 16 ground tilesets in the header, or a corner whose texture
    // index is 16 or more.
    TooManyGroundTileTypes,
    // A corner with any of bits 10-15 of the version 12 uint16 set.
    UnknownCornerBits,
};

// The first obstacle found, the tile types before the bits; None for every
// model read from a version 11 file with at most 16 ground tilesets.
TerrainObstacle version11Obstacle(const TerrainModel& model);

// Empties the stream and writes the model as version 11. A model with an
// obstacle stops the run with the terrain's own message for it instead.
void writeTerrain(CStreamReader& stream);

// readTerrain, then writeTerrain; a version 11 file comes out byte for byte.
void convertTerrain(CStreamReader& stream);

}  // namespace w3x
