// war3map.w3i through both map information converters: the plain run's and
// the full conversion's, which also reads the 1.31.0 and 2.0 formats (26, 27,
// 32, 33). The version bytes of the input (format, editor, the game version
// block) are not kept: the output is always format 25 of editor 6059 without
// a game version block. So the output is a fixed point of either converter,
// and reading it must publish exactly the versions of a 1.26 map, whatever
// the input claimed. (The first byte's versions matter little here, since the
// reader publishes its own.)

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
    const std::string file = w3x::fuzz::takeVersionsAndFile(data, size);
    w3x::fuzz::checkConversion(file, w3x::convertMapInfo, readAndCheckVersions);
    w3x::fuzz::checkConversion(file, w3x::convertMapInfoWithNewerEditors, readAndCheckVersions);
    return 0;
}
