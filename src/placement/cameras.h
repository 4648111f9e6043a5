#pragma once

// war3map.w3c: the map's named cameras.
//
//   int32  file version
//   int32  camera count
//   per camera:
//     float  targetX, targetY, zOffset, rotation, angleOfAttack, distance,
//            roll, fieldOfView, farClipping, nearClipping
//     float  localPitch, localYaw, localRoll     from game version 1.31
//     text   name
//
// 1.26 reads cameras without the three local rotation values; they are
// dropped, and everything else is copied bit for bit.

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "driver/file_verdict.h"
#include "driver/stream_reader.h"

namespace w3x {

// The cameras' archive entry.
inline constexpr std::string_view kCamerasEntry = "war3map.w3c";

struct MapCamera {
    float targetX = 0.0f;
    float targetY = 0.0f;
    float zOffset = 0.0f;
    float rotation = 0.0f;
    float angleOfAttack = 0.0f;
    float distance = 0.0f;
    float roll = 0.0f;
    float fieldOfView = 0.0f;
    float farClipping = 0.0f;
    float nearClipping = 0.0f;
    float localPitch = 0.0f;
    float localYaw = 0.0f;
    float localRoll = 0.0f;
    std::string name;
};

// The file as read: its version and the cameras.
struct CameraFile {
    std::int32_t fileVersion = 0;
    std::vector<MapCamera> cameras;
};

// Maps of game version 1.31 and later give each camera the local rotation.
bool camerasHaveLocalRotation(std::int32_t gameVersion);

// The file version of the file in `stream`, its first int32.
std::int32_t camerasFileVersion(CStreamReader& stream);

// Which conversion takes the cameras of a map of `gameVersion`: the plain run
// drops the local rotation where they have one; 1.26 reads the others.
FileVerdict camerasVerdict(std::int32_t gameVersion);

// The file in `stream`, read in the layout of a map of `gameVersion` (as
// mapGameVersion() gives it). A count that is negative or that the bytes left
// cannot hold, or a file that ends inside a camera, stops the run with the
// general message.
CameraFile parseCameras(CStreamReader& stream, std::int32_t gameVersion);

// Reads the cameras in the layout of the map's game version and writes them
// back without the local rotation, under the file version as read. A count
// that is negative or that the bytes left cannot hold, or a file that ends
// inside a camera, stops the run with the general message.
void convertCameras(CStreamReader& stream);

}  // namespace w3x
