/*
 * Handles the header and the leading part of each record that both placement files share, and
 * decides which conversion a file needs. A reader takes the header first, then gives the same skin
 * id flag to placedObjectBytes, for the count check, and to readPlacedObject, so that the size
 * tested matches the bytes consumed. No state is kept here between calls except the stream's own
 * position.
 */
#include "placement/placement_file.h"

#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"

namespace w3x {

namespace {

// Type, variation, position, angle and scale (seven floats).
constexpr std::size_t kPlacedObjectBytes = kIdBytes + kIntBytes + 7 * kFloatBytes;
// The skin id, from game version 1.32.
constexpr std::size_t kSkinIdBytes = kIdBytes;

}  // namespace

PlacementHeader readPlacementHeader(CStreamReader& stream) {
    stream.skip(kIdBytes);  // magic
    PlacementHeader header;
    header.formatVersion = stream.readInt();
    header.subVersion = stream.readInt();
    return header;
}

void writePlacementHeader(CStreamReader& stream) {
    writeObjectId(stream, kPlacementMagic);
    // Constants, not the versions read: the records that follow must have the item table number
    // and hero attributes even if the source lacked them.
    stream.writeInt(kPlacementFormatItemDrops);
    stream.writeInt(kPlacementSubVersionHeroAttributes);
}

bool placementFormatKnown(std::int32_t formatVersion) { return formatVersion <= kPlacementFormatItemDrops; }

FileVerdict placementVerdict(std::int32_t formatVersion, std::int32_t gameVersion, std::int32_t editorVersion,
                             bool playerNumbers) {
    // Tested first, so format 9 is taken by neither, whatever the game version.
    if (!placementFormatKnown(formatVersion)) return FileVerdict::TakenByNeither;
    // Doodads pass false for playerNumbers, so the editor version never affects their verdict.
    const bool slots24 = playerNumbers && editorVersion >= kEditorVersion24Players;
    return placementHasSkinIds(gameVersion) || slots24 ? FileVerdict::ConvertedByRun : FileVerdict::ReadBy126;
}

bool placementHasSkinIds(std::int32_t gameVersion) { return gameVersion >= kGameVersionSkins; }

// With four-byte fields, 4 + 4 + 7 * 4 = 36 bytes, or 40 with the skin id.
std::size_t placedObjectBytes(bool skinIds) { return kPlacedObjectBytes + (skinIds ? kSkinIdBytes : 0); }

void readPlacedObject(CStreamReader& stream, PlacedObject& object, bool skinIds) {
    object.typeId = readObjectId(stream);
    object.variation = stream.readInt();
    object.x = stream.readFloat();
    object.y = stream.readFloat();
    object.z = stream.readFloat();
    object.angle = stream.readFloat();
    object.scaleX = stream.readFloat();
    object.scaleY = stream.readFloat();
    object.scaleZ = stream.readFloat();
    // Leaves the stream at the record's flags byte, which would otherwise be taken from the id.
    if (skinIds) stream.skip(kSkinIdBytes);
}

void writePlacedObject(CStreamReader& stream, const PlacedObject& object) {
    writeObjectId(stream, object.typeId);
    stream.writeInt(object.variation);
    stream.writeFloat(object.x);
    stream.writeFloat(object.y);
    stream.writeFloat(object.z);
    stream.writeFloat(object.angle);
    stream.writeFloat(object.scaleX);
    stream.writeFloat(object.scaleY);
    stream.writeFloat(object.scaleZ);
}

}  // namespace w3x
