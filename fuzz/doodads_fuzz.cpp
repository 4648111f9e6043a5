// war3map.doo through the doodad converter; the oracle of fuzz_support.h.

#include "fuzz_support.h"
#include "placement/doodads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::checkConversion(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertDoodads, w3x::readDoodads);
    return 0;
}
