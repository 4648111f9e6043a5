// The TriggerData parser takes any text: every line is a comment, a section,
// an ignored key or a definition.

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <string>

#include "triggers/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    const w3x::TriggerCatalogue catalogue = w3x::parseTriggerData(input);
    for (const auto& [key, count] : catalogue) {
        if (count < 0) std::abort();  // counts are never negative
        (void)key;
    }
    return 0;
}
