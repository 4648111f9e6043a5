#include "placement/doodads.h"

#include <cstddef>

#include "driver/record_checks.h"
#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"
#include "placement/placement_file.h"

namespace w3x {

namespace {

// The special doodads' own format version, as 1.26 writes it.
constexpr std::int32_t kWrittenSpecialFormatVersion = 0;

constexpr std::uint8_t kFullLifePercent = 100;
// The largest value of the life byte.
constexpr unsigned kLifeByteRange = 255;

// On-disk sizes of a doodad's constructs behind the placed object, and of a
// special doodad, for the count checks.
// Flags and life.
constexpr std::size_t kDoodadStateBytes = 2 * kByteBytes;
// Item table number and the drop set count, from format version 8.
constexpr std::size_t kMinItemDataBytes = kIntBytes + kCountBytes;
constexpr std::size_t kCreationNumberBytes = kIntBytes;
// A special doodad: type and three values.
constexpr std::size_t kSpecialDoodadBytes = kIdBytes + 3 * kIntBytes;

bool hasItemData(std::int32_t formatVersion) { return formatVersion == kPlacementFormatItemDrops; }

// The smallest doodad record of the file's layout: no drop sets.
std::size_t minDoodadBytes(std::int32_t formatVersion, bool skinIds) {
    std::size_t bytes = placedObjectBytes(skinIds) + kDoodadStateBytes + kCreationNumberBytes;
    if (hasItemData(formatVersion)) bytes += kMinItemDataBytes;
    return bytes;
}

DoodadModel model;

// One doodad: the placed object (its skin id of 1.32 dropped), flags and
// life, item data (format 8), creation number.
void readDoodad(CStreamReader& stream, DoodadPlacement& d, std::int32_t formatVersion, bool skinIds) {
    readPlacedObject(stream, d, skinIds);
    d.flags = stream.readByte();
    const std::uint8_t life = stream.readByte();
    d.life = skinIds ? lifePercent126(life) : life;
    if (hasItemData(formatVersion)) {
        d.itemTableNumber = stream.readInt();
        d.itemDropSets = readItemDropSets(stream);
    } else {
        d.itemTableNumber = kNoItemTable;
    }
    d.creationNumber = stream.readInt();
}

void writeDoodad(CStreamReader& stream, const DoodadPlacement& d) {
    writePlacedObject(stream, d);
    stream.writeByte(d.flags);
    stream.writeByte(d.life);
    stream.writeInt(d.itemTableNumber);
    writeItemDropSets(stream, d.itemDropSets);
    stream.writeInt(d.creationNumber);
}

// A special doodad: type and three values, copied as read.
void readSpecialDoodad(CStreamReader& stream, SpecialDoodad& s) {
    s.typeId = readObjectId(stream);
    for (std::int32_t& v : s.values) v = stream.readInt();
}

void writeSpecialDoodad(CStreamReader& stream, const SpecialDoodad& s) {
    writeObjectId(stream, s.typeId);
    for (std::int32_t v : s.values) stream.writeInt(v);
}

}  // namespace

std::uint8_t lifePercent126(std::uint8_t stored) {
    if (stored <= kFullLifePercent) return stored;
    return static_cast<std::uint8_t>(stored * kFullLifePercent / kLifeByteRange);
}

const DoodadModel& doodadModel() { return model; }

DoodadModel parseDoodads(CStreamReader& stream, std::int32_t gameVersion) {
    DoodadModel doodads;
    const bool skinIds = placementHasSkinIds(gameVersion);
    const PlacementHeader header = readPlacementHeader(stream);
    readCountedList(stream, minDoodadBytes(header.formatVersion, skinIds), doodads.doodads,
                    [&](DoodadPlacement& d) { readDoodad(stream, d, header.formatVersion, skinIds); });

    stream.skip(kIntBytes);  // special-doodad format version
    readCountedList(stream, kSpecialDoodadBytes, doodads.specialDoodads,
                    [&](SpecialDoodad& s) { readSpecialDoodad(stream, s); });
    requireCompleteRead(stream);
    return doodads;
}

void readDoodads(CStreamReader& stream) { model = parseDoodads(stream, mapGameVersion()); }

void writeDoodads(CStreamReader& stream) {
    stream.resetForWriting();
    writePlacementHeader(stream);
    writeCountedList(stream, model.doodads, [&](const DoodadPlacement& d) { writeDoodad(stream, d); });

    stream.writeInt(kWrittenSpecialFormatVersion);
    writeCountedList(stream, model.specialDoodads, [&](const SpecialDoodad& s) { writeSpecialDoodad(stream, s); });
}

void convertDoodads(CStreamReader& stream) {
    readDoodads(stream);
    writeDoodads(stream);
    // Written: nothing reads the model again in this run.
    model = DoodadModel{};
}

}  // namespace w3x
