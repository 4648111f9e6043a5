#include "placement/doodads.h"

#include <cstddef>

#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"

namespace w3x {

namespace {

// Format version 8 (the frozen throne) added the item table and the item drop
// sets to every doodad record.
constexpr std::int32_t kFormatVersionItemDrops = 8;

// The header that 1.26 writes.
constexpr char kMagic[] = "W3do";
constexpr std::int32_t kWrittenFormatVersion = 8;
constexpr std::int32_t kWrittenSubVersion = 11;
constexpr std::int32_t kWrittenSpecialFormatVersion = 0;

constexpr std::uint8_t kFullLifePercent = 100;

// typeId, variation, seven floats, flags, life, creationNumber; the skin id
// and the item data (table number and set count) only where present.
std::size_t minDoodadBytes(std::int32_t formatVersion) {
    std::size_t bytes = 4 + 4 + 7 * 4 + 1 + 1 + 4;
    if (mapGameVersion() >= kGameVersionSkins) bytes += 4;
    if (formatVersion == kFormatVersionItemDrops) bytes += 4 + 4;
    return bytes;
}

constexpr std::size_t kSpecialDoodadBytes = 4 + 3 * 4;

DoodadModel model;

std::uint8_t lifePercent(std::uint8_t stored) {
    if (mapGameVersion() < kGameVersionSkins) return stored;
    // Editor files store life as a percentage and 255 for doodads without life, so only bytes above 100 are rescaled.
    if (stored <= kFullLifePercent) return stored;
    return static_cast<std::uint8_t>(stored * kFullLifePercent / 255);
}

DoodadPlacement readDoodad(CStreamReader& stream, std::int32_t formatVersion) {
    DoodadPlacement d;
    d.typeId = stream.readId();
    d.variation = stream.readInt();
    d.x = stream.readFloat();
    d.y = stream.readFloat();
    d.z = stream.readFloat();
    d.angle = stream.readFloat();
    d.scaleX = stream.readFloat();
    d.scaleY = stream.readFloat();
    d.scaleZ = stream.readFloat();
    if (mapGameVersion() >= kGameVersionSkins) stream.skip(4);  // skinId
    d.flags = stream.readByte();
    d.life = lifePercent(stream.readByte());
    if (formatVersion == kFormatVersionItemDrops) {
        d.itemTableNumber = stream.readInt();
        d.itemDropSets = readItemDropSets(stream);
    } else {
        d.itemTableNumber = -1;
    }
    d.creationNumber = stream.readInt();
    return d;
}

void writeDoodad(CStreamReader& stream, const DoodadPlacement& d) {
    stream.writeId(d.typeId);
    stream.writeInt(d.variation);
    stream.writeFloat(d.x);
    stream.writeFloat(d.y);
    stream.writeFloat(d.z);
    stream.writeFloat(d.angle);
    stream.writeFloat(d.scaleX);
    stream.writeFloat(d.scaleY);
    stream.writeFloat(d.scaleZ);
    stream.writeByte(d.flags);
    stream.writeByte(d.life);
    stream.writeInt(d.itemTableNumber);
    writeItemDropSets(stream, d.itemDropSets);
    stream.writeInt(d.creationNumber);
}

}  // namespace

const DoodadModel& doodadModel() { return model; }

void readDoodads(CStreamReader& stream) {
    stream.skip(4);  // magic
    const std::int32_t formatVersion = stream.readInt();
    stream.readInt();  // sub-version
    model.doodads.resize(static_cast<std::size_t>(readRecordCount(stream, minDoodadBytes(formatVersion))));
    for (DoodadPlacement& d : model.doodads) d = readDoodad(stream, formatVersion);

    stream.skip(4);  // special-doodad format version
    model.specialDoodads.resize(static_cast<std::size_t>(readRecordCount(stream, kSpecialDoodadBytes)));
    for (SpecialDoodad& s : model.specialDoodads) {
        s.typeId = stream.readId();
        for (std::int32_t& v : s.values) v = stream.readInt();
    }
    requireCompleteRead(stream);
}

void writeDoodads(CStreamReader& stream) {
    stream.resetForWriting();
    stream.writeId(kMagic);
    stream.writeInt(kWrittenFormatVersion);
    stream.writeInt(kWrittenSubVersion);
    stream.writeInt(static_cast<std::int32_t>(model.doodads.size()));
    for (const DoodadPlacement& d : model.doodads) writeDoodad(stream, d);

    stream.writeInt(kWrittenSpecialFormatVersion);
    stream.writeInt(static_cast<std::int32_t>(model.specialDoodads.size()));
    for (const SpecialDoodad& s : model.specialDoodads) {
        stream.writeId(s.typeId);
        for (std::int32_t v : s.values) stream.writeInt(v);
    }
}

void convertDoodads(CStreamReader& stream) {
    readDoodads(stream);
    writeDoodads(stream);
    // Written: nothing reads the model again in this run.
    model = DoodadModel{};
}

}  // namespace w3x
