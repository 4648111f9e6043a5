/*
 * Converts the camera list by reading the whole stream into a CameraFile and then writing that
 * model back into the same stream. The map's game version, not the version stored in the file,
 * decides whether the records hold a local rotation. One test for that serves the verdict, the
 * count check and the record reader, so the three agree on the layout.
 */
#include "placement/cameras.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/record_checks.h"
#include "driver/value_sizes.h"
#include "mapinfo/map_versions.h"

namespace w3x {

namespace {

// Target, offset, rotation, angle of attack, distance, roll, field of view
// and the two clipping planes.
constexpr std::size_t kCameraViewBytes = 10 * kFloatBytes;
// Local pitch, yaw and roll, from game version 1.31.
constexpr std::size_t kLocalRotationBytes = 3 * kFloatBytes;

// The view, the local rotation where the map's game version has it, and at
// least the zero byte of the name.
std::size_t minCameraBytes(bool localRotation) {
    // A lower bound per camera for the count check: 41 bytes, or 53 with the local rotation. With
    // 100 bytes left, a count of 3 fails in the shorter layout, since it needs 123.
    std::size_t bytes = kCameraViewBytes + kMinTextBytes;
    if (localRotation) bytes += kLocalRotationBytes;
    return bytes;
}

void readCamera(CStreamReader& stream, MapCamera& c, bool localRotation) {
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
    // The name follows directly, so a wrong flag would mix floats with text and shift every later
    // camera.
    if (localRotation) {
        c.localPitch = stream.readFloat();
        c.localYaw = stream.readFloat();
        c.localRoll = stream.readFloat();
    }
    c.name = stream.readString();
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

bool camerasHaveLocalRotation(std::int32_t gameVersion) { return gameVersion >= kGameVersionCameraLocalRotation; }

// Reading moves the stream on to the camera count, where parseCameras continues.
std::int32_t camerasFileVersion(CStreamReader& stream) { return stream.readInt(); }

FileVerdict camerasVerdict(std::int32_t gameVersion) {
    return camerasHaveLocalRotation(gameVersion) ? FileVerdict::ConvertedByRun : FileVerdict::ReadBy126;
}

CameraFile parseCameras(CStreamReader& stream, std::int32_t gameVersion) {
    CameraFile file;
    const bool localRotation = camerasHaveLocalRotation(gameVersion);
    file.fileVersion = camerasFileVersion(stream);
    readCountedList(stream, minCameraBytes(localRotation), file.cameras,
                    [&](MapCamera& c) { readCamera(stream, c, localRotation); });
    // The count check covers only empty names; longer ones can still run past the end.
    requireCompleteRead(stream);
    return file;
}

void convertCameras(CStreamReader& stream) {
    const CameraFile file = parseCameras(stream, mapGameVersion());

    // Emptying the stream must wait until parsing has copied everything out of it.
    stream.resetForWriting();
    stream.writeInt(file.fileVersion);
    writeCountedList(stream, file.cameras, [&](const MapCamera& c) { writeCamera(stream, c); });
}

}  // namespace w3x
