// war3map.w3e through the terrain converter. The whole input is the file:
// the terrain does not depend on the map's versions. Beyond not crashing,
// whatever converts must be a version 11 file that the reader takes to its
// exact end and that converts again to the same bytes, and a version 11 input
// must come out byte for byte. A run stopped with one of the terrain's own
// messages must be one that the reader accepted and that has an obstacle.

#include <string>

#include "driver/messages.h"
#include "fuzz_support.h"
#include "terrain/terrain.h"

namespace {

void readVersion11(w3x::CStreamReader& stream) {
    w3x::readTerrain(stream);
    if (w3x::terrainModel().version != w3x::kTerrainVersion11) {
        w3x::fuzz::violated("the converted file is not version 11");
    }
}

bool isTerrainMessage(const std::string& message) {
    return message == w3x::messages::kTerrainTooManyTileTypes.view() ||
           message == w3x::messages::kTerrainUnknownCornerBits.view();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w3x::fuzz;
    const std::string file(reinterpret_cast<const char*>(data), size);
    const Outcome first = convertOnce(file, w3x::convertTerrain);
    if (!first.converted) {
        if (!isTerrainMessage(first.message)) return 0;
        w3x::CStreamReader stream(file);
        try {
            w3x::readTerrain(stream);
        } catch (const w3x::FatalError&) {
            violated("the terrain's own message for a file its reader rejects");
        }
        if (w3x::version11Obstacle(w3x::terrainModel()) == w3x::TerrainObstacle::None) {
            violated("the terrain's own message for a file with no obstacle");
        }
        return 0;
    }
    requireOutput(first);
    requireReadsExactly(first.output, readVersion11);
    if (file.compare(4, 4, first.output, 4, 4) == 0 && first.output != file) {
        violated("a version 11 file does not come out byte for byte",
                 w3x::testing::describeDifference(first.output, file));
    }
    requireFixedPoint(first.output, w3x::convertTerrain);
    return 0;
}
