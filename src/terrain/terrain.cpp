#include "terrain/terrain.h"

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"

namespace w3x {

namespace {

constexpr ObjectId kMagic = "W3E!";

// Every editor before 2.0.3: ground height and water level (two int16, read
// as one int32), texture and flags byte, texture details, cliff and layer
// byte.
constexpr std::size_t kCornerBytes11 = kIntBytes + 3 * kByteBytes;
// 2.0.3: the texture and flags widened to a uint16.
constexpr std::size_t kCornerBytes12 = kCornerBytes11 + kByteBytes;

// Version 11's texture and flags byte.
constexpr std::uint8_t kTextureMask11 = 0x0F;
constexpr int kFlagsShift11 = 4;
// Version 12's texture and flags uint16.
constexpr std::uint16_t kTextureMask12 = 0x3F;
constexpr int kFlagsShift12 = 6;
constexpr std::uint16_t kFlagsMask = 0x0F;  // ramp, blight, water, boundary, from bit 0
constexpr int kUnknownBitsShift12 = 10;

TerrainModel model;

bool knownVersion(std::int32_t version) { return version == kTerrainVersion11 || version == kTerrainVersion12; }

std::size_t cornerBytes(std::int32_t version) {
    return version == kTerrainVersion12 ? kCornerBytes12 : kCornerBytes11;
}

void readTilesetIds(CStreamReader& stream, std::vector<ObjectId>& ids) {
    readCountedList(stream, kIdBytes, ids, [&](ObjectId& id) { id = readObjectId(stream); });
}

void writeTilesetIds(CStreamReader& stream, const std::vector<ObjectId>& ids) {
    writeCountedList(stream, ids, [&](const ObjectId& id) { writeObjectId(stream, id); });
}

void readHeader(CStreamReader& stream, TerrainModel& terrain) {
    if (readObjectId(stream) != kMagic) corruptMapError();
    terrain.version = stream.readInt();
    if (stream.fail() || !knownVersion(terrain.version)) corruptMapError();
    terrain.mainTileset = stream.readByte();
    terrain.customTilesets = stream.readInt();
    readTilesetIds(stream, terrain.groundTilesets);
    readTilesetIds(stream, terrain.cliffTilesets);
    terrain.width = stream.readInt();
    terrain.height = stream.readInt();
    terrain.centerOffsetX = stream.readFloat();
    terrain.centerOffsetY = stream.readFloat();
    requireCompleteRead(stream);
}

void writeHeader(CStreamReader& stream) {
    writeObjectId(stream, kMagic);
    stream.writeInt(kTerrainVersion11);
    stream.writeByte(model.mainTileset);
    stream.writeInt(model.customTilesets);
    writeTilesetIds(stream, model.groundTilesets);
    writeTilesetIds(stream, model.cliffTilesets);
    stream.writeInt(model.width);
    stream.writeInt(model.height);
    stream.writeFloat(model.centerOffsetX);
    stream.writeFloat(model.centerOffsetY);
}

// The corner count from the header. Width and height come from the file, so
// the product is taken in 64 bits (two int32 values cannot overflow it) and
// must be exactly what the bytes after the header hold: a file that ends
// early, or one whose corners are not the size its version says (which would
// scramble every corner after the first if read anyway), stops here.
std::size_t cornerCount(CStreamReader& stream, const TerrainModel& terrain) {
    if (terrain.width < 0 || terrain.height < 0) corruptMapError();
    const std::uint64_t corners = static_cast<std::uint64_t>(terrain.width) * static_cast<std::uint64_t>(terrain.height);
    const std::uint64_t bytes = stream.bytesLeft();
    const std::uint64_t perCorner = cornerBytes(terrain.version);
    if (bytes % perCorner != 0 || corners != bytes / perCorner) corruptMapError();
    return static_cast<std::size_t>(corners);
}

// A corner starts with its ground height and water level, two int16 values
// read as the one int32 they make together (the reads of four bytes are the
// stream's fast ones: a large map has a quarter of a million corners).
void readHeights(CStreamReader& stream, TerrainCorner& c) {
    const auto both = static_cast<std::uint32_t>(stream.readInt());
    c.groundHeight = static_cast<std::uint16_t>(both & 0xFFFF);
    c.waterLevel = static_cast<std::uint16_t>(both >> 16);
}

void writeHeights(CStreamReader& stream, const TerrainCorner& c) {
    stream.writeInt(static_cast<std::int32_t>(c.groundHeight | (static_cast<std::uint32_t>(c.waterLevel) << 16)));
}

void readCorner11(CStreamReader& stream, TerrainCorner& c) {
    readHeights(stream, c);
    const std::uint8_t textureAndFlags = stream.readByte();
    c.groundTexture = textureAndFlags & kTextureMask11;
    c.flags = static_cast<std::uint8_t>(textureAndFlags >> kFlagsShift11);
    c.textureDetails = stream.readByte();
    c.cliffAndLayer = stream.readByte();
}

// The texture and flags, the texture details and the cliff byte are the
// corner's second four bytes, read as one int32 too.
void readCorner12(CStreamReader& stream, TerrainCorner& c) {
    readHeights(stream, c);
    const auto rest = static_cast<std::uint32_t>(stream.readInt());
    const auto textureAndFlags = static_cast<std::uint16_t>(rest & 0xFFFF);
    c.groundTexture = static_cast<std::uint8_t>(textureAndFlags & kTextureMask12);
    c.flags = static_cast<std::uint8_t>((textureAndFlags >> kFlagsShift12) & kFlagsMask);
    c.unknownBits = static_cast<std::uint8_t>(textureAndFlags >> kUnknownBitsShift12);
    c.textureDetails = static_cast<std::uint8_t>((rest >> 16) & 0xFF);
    c.cliffAndLayer = static_cast<std::uint8_t>(rest >> 24);
}

// Version 11 only: version11Obstacle has made sure that the texture fits its
// four bits and that no bit is left that the byte has no place for.
void writeCorner11(CStreamReader& stream, const TerrainCorner& c) {
    writeHeights(stream, c);
    stream.writeByte(static_cast<std::uint8_t>(c.groundTexture | (c.flags << kFlagsShift11)));
    stream.writeByte(c.textureDetails);
    stream.writeByte(c.cliffAndLayer);
}

void readCorners(CStreamReader& stream, TerrainModel& terrain) {
    terrain.corners.resize(cornerCount(stream, terrain));
    if (terrain.version == kTerrainVersion12) {
        for (TerrainCorner& c : terrain.corners) readCorner12(stream, c);
    } else {
        for (TerrainCorner& c : terrain.corners) readCorner11(stream, c);
    }
    requireCompleteRead(stream);
}

void writeCorners(CStreamReader& stream) {
    for (const TerrainCorner& c : model.corners) writeCorner11(stream, c);
}

}  // namespace

const TerrainModel& terrainModel() { return model; }

std::int32_t terrainVersion(CStreamReader& stream) {
    stream.skip(kTerrainVersionOffset);
    return stream.readInt();
}

FileVerdict terrainVerdict(std::int32_t version) {
    if (version == kTerrainVersion11) return FileVerdict::ReadBy126;
    return version == kTerrainVersion12 ? FileVerdict::ConvertedByFull : FileVerdict::TakenByNeither;
}

TerrainModel parseTerrain(CStreamReader& stream) {
    TerrainModel terrain;
    readHeader(stream, terrain);
    readCorners(stream, terrain);
    return terrain;
}

void readTerrain(CStreamReader& stream) {
    model = TerrainModel{};
    model = parseTerrain(stream);
}

TerrainObstacle version11Obstacle(const TerrainModel& m) {
    if (m.groundTilesets.size() > kMaxGroundTileTypes11) return TerrainObstacle::TooManyGroundTileTypes;
    bool unknownBits = false;
    for (const TerrainCorner& c : m.corners) {
        if (c.groundTexture >= kMaxGroundTileTypes11) return TerrainObstacle::TooManyGroundTileTypes;
        if (c.unknownBits != 0) unknownBits = true;
    }
    return unknownBits ? TerrainObstacle::UnknownCornerBits : TerrainObstacle::None;
}

void writeTerrain(CStreamReader& stream) {
    switch (version11Obstacle(model)) {
        case TerrainObstacle::None:
            break;
        case TerrainObstacle::TooManyGroundTileTypes:
            fatalError(messages::kTerrainTooManyTileTypes);
        case TerrainObstacle::UnknownCornerBits:
            fatalError(messages::kTerrainUnknownCornerBits);
    }
    stream.resetForWriting();
    writeHeader(stream);
    writeCorners(stream);
}

void convertTerrain(CStreamReader& stream) {
    // Written or not, nothing reads the model again in this run: its corners
    // are let go however the conversion ends.
    struct EmptyModelOnExit {
        ~EmptyModelOnExit() { model = TerrainModel{}; }
    } emptyModel;
    readTerrain(stream);
    writeTerrain(stream);
}

}  // namespace w3x
