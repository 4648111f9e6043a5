#include "fuzz_support.h"
#include "mapinfo/map_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::convertQuietly(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertMapInfo);
    return 0;
}
