// war3map.w3u through the unit object data converter; the oracle of
// fuzz_support.h. The team colours above 11 were lowered for the 24-player
// editors only, so at editor 6059 the output stays as it is.

#include "fuzz_support.h"
#include "mapinfo/unit_object_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::checkConversion(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertUnitObjectData,
                               w3x::readUnitObjectData);
    return 0;
}
