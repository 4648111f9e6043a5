// war3map.w3c in-process: both input layouts against the exact 1.26 bytes,
// and damaged files.

#include "placement/cameras.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "support/byte_difference.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;

// One camera: the ten floats that 1.26 knows, the three local rotation
// floats, the name.
struct Camera {
    // Floats are kept as raw bit patterns so that NaN payloads and negative zero can be compared
    // exactly, without a float conversion that might change them.
    std::array<std::uint32_t, 10> floatBits;
    std::array<std::uint32_t, 3> localRotationBits;
    std::string name;
};

// Builds both the input and the expected output, so the two differ only by localRotation. After
// the 8 byte header a camera takes 40 bytes of floats, 12 more with local rotation, then its name;
// an empty name still takes one byte.
std::string camerasFile(std::int32_t fileVersion, const std::vector<Camera>& cameras, bool localRotation) {
    ByteWriter w;
    w.i32(fileVersion).i32(static_cast<std::int32_t>(cameras.size()));
    for (const Camera& c : cameras) {
        for (std::uint32_t bits : c.floatBits) w.f32bits(bits);
        if (localRotation) {
            for (std::uint32_t bits : c.localRotationBits) w.f32bits(bits);
        }
        w.text(c.name);
    }
    return w.bytes();
}

// The first camera holds negative zero, a quiet NaN with a payload and a signalling NaN. The
// second numbers its floats 1 to 13, so a swapped or wrongly dropped one shows. The third repeats
// the first one's name, and both must be kept.
const std::vector<Camera> kCameras = {
    {{0x80000000u, 0x7fc12345u, 0x7f800001u, 0x42b40000u, 0x43a28000u, 0x44fa0000u, 0, 0x42aa0000u, 0x45ea6000u,
      0x42c80000u},
     {0x3f800000u, 0x80000000u, 0x7fa00000u},
     "Camera 001"},
    {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {11, 12, 13}, ""},
    {{0xffffffffu, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0}, "Camera 001"},
};

struct LayoutCase {
    const char* name;
    // Selects the input layout, with local rotation from 131 on; fileVersion does not affect it
    // and must come back unchanged.
    std::int32_t gameVersion;
    std::int32_t fileVersion;
    std::vector<Camera> cameras;
    std::string trailing;  // bytes behind the last camera
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// a byte dump of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CameraLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CameraLayouts, WritesTenFloatsAndName) {
    const LayoutCase& c = GetParam();
    // The second camera alone makes 8 + 53 bytes here for game version 131, and 8 + 41 in the
    // expected output. The trailing bytes are added to the input only.
    const std::string input = camerasFile(c.fileVersion, c.cameras, c.gameVersion >= 131) + c.trailing;
    const Conversion result = runConverter(convertCameras, input, c.gameVersion);
    EXPECT_EQ(result.stopped, "");
    EXPECT_EQ(hex(result.output), hex(camerasFile(c.fileVersion, c.cameras, false)));
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraLayouts,
                         ::testing::Values(LayoutCase{"Game0", 0, 0, kCameras, ""},
                                           LayoutCase{"Game130", 130, 0, kCameras, ""},
                                           LayoutCase{"Game131DropsLocalRotation", 131, 0, kCameras, ""},
                                           LayoutCase{"Game132DropsLocalRotation", 132, 0, kCameras, ""},
                                           LayoutCase{"FileVersion1Kept", 132, 1, kCameras, ""},
                                           LayoutCase{"BytesBehindLastCameraIgnored", 0, 0, kCameras, "xyz"},
                                           // One camera with an empty name: the smallest file with a camera.
                                           LayoutCase{"SmallestCamera", 131, 0, {kCameras[1]}, ""}),
                         [](const auto& info) { return info.param.name; });

TEST(Cameras, NoCamerasIsEightBytes) {
    const Conversion result = runConverter(convertCameras, ByteWriter().i32(1).i32(0).bytes(), 132);
    EXPECT_EQ(hex(result.output), "01000000 00000000");
}

// Needs n no larger than the string: the unsigned subtraction would otherwise wrap and substr
// would return everything.
std::string withoutLastBytes(std::string bytes, std::size_t n) { return bytes.substr(0, bytes.size() - n); }

// A first camera with a long name leaves room for the count of two; the
// second is cut inside its floats.
std::string secondCameraCut() {
    // The full file is 8 + 113 + 53 = 174 bytes. Cutting the empty name (1), the local rotation
    // (12) and one float (4) leaves 157, so the second camera ends after nine of its ten floats.
    // The 149 bytes behind the header still exceed two smallest cameras, 106 bytes.
    const std::string full = camerasFile(0, {{{}, {}, std::string(60, 'n')}, kCameras[1]}, true);
    return withoutLastBytes(full, 1 + 12 + 4);
}

class CameraDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CameraDamage, StopsWithGeneralMessage) {
    const Conversion result = runConverter(convertCameras, GetParam().bytes, GetParam().gameVersion);
    EXPECT_EQ(result.stopped, generalMessage());
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraDamage,
    ::testing::Values(DamageCase{"NegativeCount", 0, ByteWriter().i32(0).i32(-1).bytes()},
                      DamageCase{"HugeCount", 0, ByteWriter().i32(0).i32(2000000000).bytes()},
                      DamageCase{"NoCount", 0, ByteWriter().i32(0).bytes()},
                      // A file of 1.30 read as 1.31: the camera needs 12 bytes more.
                      DamageCase{"CountBeyondCameras", 131, camerasFile(0, {kCameras[1]}, false)},
                      DamageCase{"CutInsideSecondCamera", 131, secondCameraCut()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
