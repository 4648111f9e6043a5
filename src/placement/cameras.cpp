#include "placement/cameras.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"

namespace w3x {

namespace {

// Ten floats and at least the zero byte of the name; the local rotation
// (three floats) where the map's game version has it.
std::size_t minCameraBytes() {
    std::size_t bytes = 10 * 4 + 1;
    if (mapGameVersion() >= kGameVersionCameraLocalRotation) bytes += 3 * 4;
    return bytes;
}

MapCamera readCamera(CStreamReader& stream) {
    MapCamera c;
    c.targetX = stream.readFloat();
    c.targetY = stream.readFloat();
    c.zOffset = stream.readFloat();
    c.rotation = stream.readFloat();
    c.angleOfAttack = stream.readFloat();
    c.distance = stream.readFloat();
    c.roll = stream.readFloat();
    c.fieldOfView = stream.readFloat();
    c.farClipping = stream.readFloat();
    c.nearClipping = stream.readFloat();
    if (mapGameVersion() >= kGameVersionCameraLocalRotation) {
        c.localPitch = stream.readFloat();
        c.localYaw = stream.readFloat();
        c.localRoll = stream.readFloat();
    }
    c.name = stream.readString();
    return c;
}

void writeCamera(CStreamReader& stream, const MapCamera& c) {
    stream.writeFloat(c.targetX);
    stream.writeFloat(c.targetY);
    stream.writeFloat(c.zOffset);
    stream.writeFloat(c.rotation);
    stream.writeFloat(c.angleOfAttack);
    stream.writeFloat(c.distance);
    stream.writeFloat(c.roll);
    stream.writeFloat(c.fieldOfView);
    stream.writeFloat(c.farClipping);
    stream.writeFloat(c.nearClipping);
    stream.writeString(c.name);
}

}  // namespace

void convertCameras(CStreamReader& stream) {
    const std::int32_t fileVersion = stream.readInt();
    std::vector<MapCamera> cameras(static_cast<std::size_t>(readRecordCount(stream, minCameraBytes())));
    for (MapCamera& c : cameras) c = readCamera(stream);
    requireCompleteRead(stream);

    stream.resetForWriting();
    stream.writeInt(fileVersion);
    stream.writeInt(static_cast<std::int32_t>(cameras.size()));
    for (const MapCamera& c : cameras) writeCamera(stream, c);
}

}  // namespace w3x
