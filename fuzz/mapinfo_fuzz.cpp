// war3map.w3i through the map information converter. The version bytes of
// the input (format, editor, the game version block) are not kept: the
// output is always format 25 of editor 6059 without a game version block.
// So the output is a fixed point, and reading it must publish exactly the
// versions of a 1.26 map, whatever the input claimed. (The first byte's
// versions matter little here, since the reader publishes its own.)

#include "fuzz_support.h"
#include "mapinfo/map_info.h"

namespace {

void readAndCheckVersions(w3x::CStreamReader& stream) {
    w3x::readMapInfo(stream);
    if (w3x::mapGameVersion() != 0 || w3x::mapEditorVersion() != w3x::kEditorVersion126) {
        w3x::fuzz::violated("the converted file publishes versions other than a 1.26 map's",
                            "game " + std::to_string(w3x::mapGameVersion()) + ", editor " +
                                std::to_string(w3x::mapEditorVersion()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::checkConversion(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertMapInfo,
                               readAndCheckVersions);
    return 0;
}
