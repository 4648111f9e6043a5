#pragma once

// Terrain fixtures, shared by the in-process and the end-to-end tests: a
// war3map.w3e of version 11 or 12 built from its corners, corners whose
// version 12 uint16 and version 11 byte are given side by side, and the
// check that a converted file reads back as version 11 to its last byte.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/stream_reader.h"
#include "mapbuilder/byte_writer.h"
#include "terrain/terrain.h"

namespace w3x::testing::terrain_fixtures {

using mapbuilder::ByteWriter;

// One corner as the file holds it: `textureAndFlags` is the uint16 of
// version 12, or the byte of version 11 (its low 8 bits).
struct Corner {
    std::uint16_t groundHeight;
    std::uint16_t waterLevel;
    std::uint16_t textureAndFlags;
    std::uint8_t textureDetails;
    std::uint8_t cliffAndLayer;
};

// A ground tileset id of its own for each index: "Lbaa", "Lbab", ...
inline std::string groundId(std::size_t i) {
    return {'L', 'b', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
}

inline void writeUint16(ByteWriter& w, std::uint16_t value) {
    w.u8(static_cast<std::uint8_t>(value & 0xFF)).u8(static_cast<std::uint8_t>(value >> 8));
}

// A terrain file of `version` with `groundTypes` ground tilesets, two cliff
// tilesets and the corners as a grid `width` corners wide.
inline std::string terrainFile(std::int32_t version, std::size_t groundTypes, const std::vector<Corner>& corners,
                        std::int32_t width) {
    ByteWriter w;
    w.raw("W3E!").i32(version).u8('L').i32(1);
    w.i32(static_cast<std::int32_t>(groundTypes));
    for (std::size_t i = 0; i < groundTypes; ++i) w.id(groundId(i));
    w.i32(2).id("CLdi").id("CLgr");
    w.i32(width).i32(static_cast<std::int32_t>(corners.size()) / width);
    w.f32bits(0xC5000000u).f32bits(0xC4C00000u);  // -2048, -1536
    for (const Corner& c : corners) {
        writeUint16(w, c.groundHeight);
        writeUint16(w, c.waterLevel);
        if (version == 12) {
            writeUint16(w, c.textureAndFlags);
        } else {
            w.u8(static_cast<std::uint8_t>(c.textureAndFlags));
        }
        w.u8(c.textureDetails).u8(c.cliffAndLayer);
    }
    return w.bytes();
}

// A version 12 corner's uint16 and the version 11 byte it must become; the
// other fields of each corner differ from corner to corner (negative
// heights, the map edge marks of the water level, every nibble of the cliff
// byte), and all of them are copied.
struct CornerMapping {
    std::uint16_t version12;
    std::uint8_t version11;
};

inline std::vector<Corner> cornersOf(const std::vector<CornerMapping>& mappings, bool asVersion12) {
    std::vector<Corner> corners;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const auto n = static_cast<std::uint16_t>(i);
        corners.push_back({static_cast<std::uint16_t>(0x2000 + 37 * n - (i % 3 == 0 ? 0x3000 : 0)),
                           static_cast<std::uint16_t>((i % 2 == 0 ? 0xC000 : 0x4000) | (0x1A00 + n)),
                           asVersion12 ? mappings[i].version12 : std::uint16_t{mappings[i].version11},
                           static_cast<std::uint8_t>(i * 7 % 18),
                           static_cast<std::uint8_t>(0x10 * (i % 16) + (15 - i % 16))});
    }
    return corners;
}

// Version 11 holds the texture in bits 0-3 and the flags ramp, blight, water
// and boundary in bits 4-7; version 12 the texture in bits 0-5 and the same
// flags in bits 6-9.
inline const std::vector<CornerMapping> kEveryFlag = {
    {0x0000, 0x00},  // nothing set
    {0x0040, 0x10},  // ramp
    {0x0080, 0x20},  // blight
    {0x0100, 0x40},  // water
    {0x0200, 0x80},  // boundary
    {0x03C0, 0xF0},  // all four
    {0x000F, 0x0F},  // the highest texture version 11 holds
    {0x034F, 0xDF},  // ramp, water, boundary, texture 15
    {0x0185, 0x65},  // blight, water, texture 5
};

// Textures 0 to 15 of a map with 16 ground tile types, flags here and there.
inline std::vector<CornerMapping> sixteenTextures() {
    std::vector<CornerMapping> corners;
    for (std::uint16_t t = 0; t < 16; ++t) {
        const std::uint16_t flags = t % 5 == 0 ? 0x0200 : (t % 3 == 0 ? 0x00C0 : 0);
        const std::uint8_t flags11 = t % 5 == 0 ? 0x80 : (t % 3 == 0 ? 0x30 : 0);
        corners.push_back({static_cast<std::uint16_t>(flags | t), static_cast<std::uint8_t>(flags11 | t)});
    }
    return corners;
}

// The reader, run on a converted file, sees version 11 and takes every byte.
inline void expectReadsAsVersion11(const std::string& converted) {
    CStreamReader stream(converted);
    readTerrain(stream);
    EXPECT_EQ(terrainModel().version, kTerrainVersion11);
    EXPECT_FALSE(stream.fail());
    EXPECT_EQ(stream.bytesLeft(), 0u);
}

}  // namespace w3x::testing::terrain_fixtures
