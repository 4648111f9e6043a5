#include "fuzz_support.h"
#include "placement/doodads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::convertQuietly(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertDoodads);
    return 0;
}
