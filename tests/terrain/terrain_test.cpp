// war3map.w3e in-process: version 12 against the exact version 11 bytes it
// must become (every flag, 16 ground tile types), version 11 left as it is,
// what version 11 has no room for, and damaged files. Every converted file is
// read back by the same reader as version 11, to its last byte.

#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "support/bytes_match.h"
#include "support/console_texts.h"
#include "support/in_process.h"
#include "terrain/terrain_fixtures.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;
using namespace terrain_fixtures;

struct ConversionCase {
    const char* name;
    std::size_t groundTypes;
    std::int32_t width;
    std::vector<CornerMapping> corners;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class TerrainVersion12 : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TerrainVersion12, BecomesVersion11) {
    const ConversionCase& c = GetParam();
    const std::string expected = terrainFile(11, c.groundTypes, cornersOf(c.corners, false), c.width);
    const Conversion result =
        convertInProcess(convertTerrain, terrainFile(12, c.groundTypes, cornersOf(c.corners, true), c.width));
    ASSERT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, expected));
    expectReadsAsVersion11(result.output);
}

TEST_P(TerrainVersion12, Version11ComesOutUnchanged) {
    const ConversionCase& c = GetParam();
    const std::string file = terrainFile(11, c.groundTypes, cornersOf(c.corners, false), c.width);
    const Conversion result = convertInProcess(convertTerrain, file);
    ASSERT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, file));
}

INSTANTIATE_TEST_SUITE_P(Terrain, TerrainVersion12,
                         ::testing::Values(ConversionCase{"EveryFlag", 6, 3, kEveryFlag},
                                           ConversionCase{"SixteenGroundTileTypes", 16, 4, sixteenTextures()},
                                           ConversionCase{"NoGroundTilesetsOneCorner", 0, 1, {{0x0200, 0x80}}}),
                         [](const auto& info) { return info.param.name; });

// What version 11 has no room for: the reader takes the file, the obstacle
// says why it cannot be written, and the conversion stops with the terrain's
// own message.
struct ObstacleCase {
    const char* name;
    std::string file;
    TerrainObstacle obstacle;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

std::string version12With(std::size_t groundTypes, std::uint16_t textureAndFlags) {
    std::vector<CornerMapping> corners = kEveryFlag;
    corners[4].version12 = textureAndFlags;
    return terrainFile(12, groundTypes, cornersOf(corners, true), 3);
}

class TerrainObstacles : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(TerrainObstacles, StopWithTheTerrainMessage) {
    const ObstacleCase& c = GetParam();
    CStreamReader stream(c.file);
    readTerrain(stream);
    EXPECT_EQ(version11Obstacle(terrainModel()), c.obstacle);

    const Conversion result = convertInProcess(convertTerrain, c.file);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.stopped, c.obstacle == TerrainObstacle::TooManyGroundTileTypes
                                  ? win1251("Ландшафт карты нельзя записать для 1.26: в нём больше 16 типов почвы!")
                                  : win1251("Ландшафт карты нельзя записать для 1.26: в нём есть данные, которых "
                                            "1.26 не знает!"));
    EXPECT_TRUE(terrainModel().corners.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainObstacles,
    ::testing::Values(
        // The header lists 17 ground tilesets although no corner uses the 17th.
        ObstacleCase{"SeventeenGroundTileTypes", version12With(17, 0x0000), TerrainObstacle::TooManyGroundTileTypes},
        ObstacleCase{"Version11WithSeventeenGroundTileTypes", terrainFile(11, 17, cornersOf(kEveryFlag, false), 3),
                     TerrainObstacle::TooManyGroundTileTypes},
        // Bits 4 and 5 of the texture, which version 11 would read as ramp
        // and blight.
        ObstacleCase{"Texture16", version12With(16, 0x0010), TerrainObstacle::TooManyGroundTileTypes},
        ObstacleCase{"Texture32", version12With(16, 0x0020), TerrainObstacle::TooManyGroundTileTypes},
        ObstacleCase{"Texture63WithEveryFlag", version12With(64, 0x03FF), TerrainObstacle::TooManyGroundTileTypes},
        ObstacleCase{"Bit10", version12With(16, 0x0400), TerrainObstacle::UnknownCornerBits},
        ObstacleCase{"Bit15", version12With(16, 0x8000), TerrainObstacle::UnknownCornerBits},
        // Both: the tile types are named first, wherever the corners lie.
        ObstacleCase{"Bit12BeforeTexture20", []() {
                         std::vector<CornerMapping> corners = kEveryFlag;
                         corners[1].version12 = 0x1000;
                         corners[7].version12 = 0x0014;
                         return terrainFile(12, 16, cornersOf(corners, true), 3);
                     }(),
                     TerrainObstacle::TooManyGroundTileTypes}),
    [](const auto& info) { return info.param.name; });

// Damaged files: each stops with the general message.
struct DamageCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const std::string kVersion12 = terrainFile(12, 6, cornersOf(kEveryFlag, true), 3);
const std::string kVersion11 = terrainFile(11, 6, cornersOf(kEveryFlag, false), 3);

// Offsets in the files above: magic, version, tileset letter, custom flag,
// ground count and 6 ids, cliff count and 2 ids, width, height.
constexpr std::size_t kGroundCountAt = 13;
constexpr std::size_t kCliffCountAt = kGroundCountAt + 4 + 6 * 4;
constexpr std::size_t kWidthAt = kCliffCountAt + 4 + 2 * 4;
constexpr std::size_t kHeightAt = kWidthAt + 4;

std::string withInt(std::string file, std::size_t at, std::int32_t value) {
    return file.replace(at, 4, ByteWriter().i32(value).bytes());
}

class TerrainDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(TerrainDamage, StopsWithGeneralMessage) {
    const Conversion result = convertInProcess(convertTerrain, GetParam().bytes);
    EXPECT_EQ(result.stopped, generalMessage());
}

INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainDamage,
    ::testing::Values(
        DamageCase{"Empty", ""}, DamageCase{"OtherMagic", "W3e!" + kVersion12.substr(4)},
        DamageCase{"Version10", withInt(kVersion11, 4, 10)}, DamageCase{"Version13", withInt(kVersion12, 4, 13)},
        DamageCase{"NegativeGroundCount", withInt(kVersion12, kGroundCountAt, -1)},
        DamageCase{"HugeGroundCount", withInt(kVersion12, kGroundCountAt, 0x7FFFFFFF)},
        DamageCase{"NegativeCliffCount", withInt(kVersion12, kCliffCountAt, -2)},
        DamageCase{"HugeCliffCount", withInt(kVersion12, kCliffCountAt, 1000000)},
        // -3 × -3 is 9, the corners the file holds, if signs were lost.
        DamageCase{"NegativeWidthAndHeight", withInt(withInt(kVersion12, kWidthAt, -3), kHeightAt, -3)},
        DamageCase{"NegativeHeight", withInt(kVersion12, kHeightAt, -3)},
        // 65536 × 65536 corners is 0 in 32 bits: with no corner bytes at all
        // a product taken in 32 bits would pass.
        DamageCase{"WidthTimesHeightPast32Bits",
                   withInt(withInt(kVersion12, kWidthAt, 65536), kHeightAt, 65536).substr(0, kHeightAt + 12)},
        DamageCase{"LargestWidthAndHeight", withInt(withInt(kVersion12, kWidthAt, 0x7FFFFFFF), kHeightAt, 0x7FFFFFFF)},
        // Nine corners' bytes, one corner more or fewer claimed.
        DamageCase{"OneCornerMoreClaimed", withInt(withInt(kVersion12, kWidthAt, 5), kHeightAt, 2)},
        DamageCase{"OneCornerFewerClaimed", withInt(withInt(kVersion12, kWidthAt, 4), kHeightAt, 2)},
        DamageCase{"ByteBehindLastCorner", kVersion12 + std::string(1, '\0')},
        DamageCase{"CornerBehindLastCorner", kVersion12 + std::string(8, '\0')},
        DamageCase{"Version11ByteBehindLastCorner", kVersion11 + "x"},
        // The other version's corner size: the bytes do not make nine corners.
        DamageCase{"Version11LabelledVersion12", withInt(kVersion11, 4, 12)},
        DamageCase{"Version12LabelledVersion11", withInt(kVersion12, 4, 11)}),
    [](const auto& info) { return info.param.name; });

// Every cut of a file of each version stops the run: inside the magic, the
// version, a count, an id, the grid size, the offsets and any corner.
TEST(Terrain, EveryCutStopsTheRun) {
    for (const std::string& file : {kVersion11, kVersion12}) {
        for (std::size_t cut = 1; cut <= file.size(); ++cut) {
            SCOPED_TRACE(std::to_string(cut) + " bytes cut of " + std::to_string(file.size()));
            const Conversion result = convertInProcess(convertTerrain, file.substr(0, file.size() - cut));
            EXPECT_EQ(result.stopped, generalMessage());
        }
    }
}

}  // namespace
}  // namespace w3x::testing
