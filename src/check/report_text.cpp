/*
 * Turns numbers, versions and lists of places into text and fills such text into patterns, keeping
 * no state between calls.
 */
#include "check/report_text.h"

#include "check/report_messages.h"

namespace w3x {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    std::size_t at = 0;
    while (true) {
        // The search goes on in the pattern, behind the mark just replaced, so a value that itself
        // holds "{}" is copied unchanged.
        const std::size_t mark = pattern.find("{}", at);
        if (mark == std::string_view::npos || value == values.end()) break;
        out.append(pattern.substr(at, mark - at));
        out.append(*value++);
        at = mark + 2;
    }
    out.append(pattern.substr(at));
    return out;
}

std::string number(std::int32_t value) { return std::to_string(value); }
std::string number(std::size_t value) { return std::to_string(value); }

std::string hexText(std::uint32_t bits) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(8, '0');
    // Filled from the last digit back, four bits a turn: 0x1F puts F at index 7 and 1 at index 6,
    // and the rest stay zeros.
    for (int i = 7; i >= 0; --i, bits >>= 4) hex[static_cast<std::size_t>(i)] = digits[bits & 0xF];
    return "0x" + hex;
}

std::string versionText(std::int32_t version) {
    if (version >= 0) return std::to_string(version);
    // The cast keeps the bits, so -2147483617 gives "0x8000001F".
    return hexText(static_cast<std::uint32_t>(version));
}

std::string gameVersionText(std::int32_t gameVersion) {
    return std::to_string(gameVersion / 100) + "." + std::to_string(gameVersion % 100);
}

std::string firstPlaces(const std::vector<std::string>& places) {
    std::string out;
    for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i) {
        if (i > 0) out += ", ";
        out += places[i];
    }
    if (places.size() > kPlacesShown) out += report_messages::kMore.view();
    return out;
}

}  // namespace w3x
