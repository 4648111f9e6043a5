// war3mapUnits.doo through the unit converter; the oracle of fuzz_support.h.
// The start locations of players 12 to 23 are gone from the output and the
// player numbers are lowered already, so at editor 6059 nothing changes.

#include "fuzz_support.h"
#include "placement/units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w3x::fuzz::checkConversion(w3x::fuzz::takeVersionsAndFile(data, size), w3x::convertUnits, w3x::readUnits);
    return 0;
}
