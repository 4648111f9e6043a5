#include <cstdint>
#include <string>

#include "bench_support.h"
#include "mapbuilder/byte_writer.h"
#include "terrain/terrain.h"

namespace w3x::bench {
namespace {

// The largest terrain the newer editors make, 480 × 480 tiles (481 × 481
// corners), in version 12 with 16 ground tile types and every flag in use.
std::string largestVersion12Terrain() {
    constexpr std::int32_t kCorners = 481;
    mapbuilder::ByteWriter w;
    w.raw("W3E!").i32(12).u8('L').i32(1).i32(16);
    for (char c = 'a'; c < 'a' + 16; ++c) w.id(std::string("Lgr") + c);
    w.i32(1).id("CLdi").i32(kCorners).i32(kCorners).f32(-7680.0f).f32(-7680.0f);
    for (std::int32_t i = 0; i < kCorners * kCorners; ++i) {
        const auto t = static_cast<std::uint16_t>((i % 16) | ((i % 7) << 6));
        w.u8(static_cast<std::uint8_t>(i)).u8(0x20).u8(0x00).u8(0x5a);
        w.u8(static_cast<std::uint8_t>(t & 0xFF)).u8(static_cast<std::uint8_t>(t >> 8));
        w.u8(static_cast<std::uint8_t>(i % 18)).u8(0x02);
    }
    return w.bytes();
}

void TerrainVersion12(benchmark::State& state) { runConverter(state, largestVersion12Terrain(), convertTerrain); }
BENCHMARK(TerrainVersion12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
