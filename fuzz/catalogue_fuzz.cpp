// The TriggerData parser takes any text: every line is a comment, a section,
// an ignored key or a definition. It has no output file to convert again, so
// the checks are the parser's own rules on the same text:
//   - counts are never negative;
//   - the catalogue written back as one definition per key ("key=" and as
//     many counted pieces as its count, in a section that is not
//     TriggerCalls) parses to the same catalogue: every key the parser keeps
//     can be written as a definition, and counting is consistent;
//   - the first definition of a key wins, whatever follows: the catalogue of
//     the text up to any line feed keeps its counts in the whole text's;
//   - a text without carriage returns gives the same catalogue with every
//     line feed written as carriage return and line feed, as the Windows
//     files have them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "triggers/catalogue.h"

namespace {

w3x::TriggerCatalogue parse(const std::string& text) {
    std::istringstream input(text);
    return w3x::parseTriggerData(input);
}

std::string printable(const std::string& key) {
    std::string out;
    char escaped[8];
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

// Every key of `part` is in `whole` with the same count.
void requireContained(const w3x::TriggerCatalogue& part, const w3x::TriggerCatalogue& whole, const char* check) {
    for (const auto& [key, count] : part) {
        const std::int32_t there = w3x::parameterCount(whole, key);
        if (there != count) {
            w3x::fuzz::violated(check, "key \"" + printable(key) + "\": " + std::to_string(count) + " and " +
                                           std::to_string(there));
        }
    }
}

void requireSame(const w3x::TriggerCatalogue& a, const w3x::TriggerCatalogue& b, const char* check) {
    requireContained(a, b, check);
    requireContained(b, a, check);
}

std::string writeBack(const w3x::TriggerCatalogue& catalogue) {
    std::string text = "[TriggerActions]\n";
    for (const auto& [key, count] : catalogue) {
        text += key;
        text += '=';
        for (std::int32_t i = 0; i < count; ++i) text += i == 0 ? "p" : ",p";
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const w3x::TriggerCatalogue catalogue = parse(text);
    for (const auto& [key, count] : catalogue) {
        if (count < 0) w3x::fuzz::violated("a negative count", "key \"" + printable(key) + "\"");
    }

    requireSame(catalogue, parse(writeBack(catalogue)), "the catalogue written back parses differently");

    // The text up to its middle line feed (the first one, when there is one).
    const std::size_t lineFeed = text.find('\n', text.size() / 2);
    if (lineFeed != std::string::npos) {
        requireContained(parse(text.substr(0, lineFeed + 1)), catalogue, "a later line changed an earlier key");
    }

    if (text.find('\r') == std::string::npos) {
        std::string windows;
        windows.reserve(text.size() * 2);
        for (char c : text) {
            if (c == '\n') windows += '\r';
            windows += c;
        }
        requireSame(catalogue, parse(windows), "carriage returns before the line feeds change the catalogue");
    }
    return 0;
}
