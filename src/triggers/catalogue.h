#pragma once

// The trigger function catalogues. A trigger file does not say how many
// parameters a function takes, so the reader learns it from the editor's
// TriggerData text: "TriggerData_JNGP_32.txt" for what the 1.32 editor knows,
// "TriggerData_JNGP_26.txt" for what the 1.26 editor knows. The run looks for
// each in the working folder, then in the program's folder, then in the data
// folder of an installed tool, and hands the loaders below the file it found.
//
// The TriggerData format as read here, line by line:
//   - an empty line, or one whose first character is '/' or ';', is a comment
//     (no trimming: a line starting with a space is not);
//   - "[name]" starts a section; the name runs up to the first ']' (or to the
//     end of the line when there is none);
//   - anything else is "key=value" split at the first '='; a line without '='
//     is both key and value; keys starting with '_' are skipped;
//   - the value's comma-separated pieces that are non-empty, do not begin with
//     a digit and are not exactly "nothing" are counted; in the section
//     "TriggerCalls" the first of them is the return type, so a non-zero count
//     loses one;
//   - the first definition of a key wins, whatever section a later one is in.
// A carriage return before a line feed is dropped, as a text-mode read on
// Windows does; one anywhere else stays part of the line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace w3x {

// Hashes keys and the names looked up alike, so a lookup needs no copy.
// Names are short identifiers (most under 32 bytes) looked up once or twice
// for every entry and parameter of a trigger file: the hash takes eight
// bytes a step, multiplying and rotating them into the state, and the last
// one to seven bytes in one overlapping load.
struct CatalogueKeyHash {
    using is_transparent = void;
    // Not noexcept on purpose: the table then keeps each key's hash beside
    // it and compares those before the names, instead of hashing every
    // name it walks past again.
    std::size_t operator()(std::string_view key) const;
};

// Key (exact bytes, case-sensitive) to parameter count. For functions the
// count is their number of parameters; for types, presets and anything else
// only the key's presence matters.
using TriggerCatalogue =
    std::unordered_map<std::string, std::int32_t, CatalogueKeyHash, std::equal_to<>>;

TriggerCatalogue parseTriggerData(std::istream& input);

// The count stored for name, or -1 when the catalogue does not know it.
std::int32_t parameterCount(const TriggerCatalogue& catalogue, std::string_view name);

// Load a catalogue from the file given; a file that cannot be opened stops
// the run with its message.
void loadCatalogue132(const std::filesystem::path& file);
void loadCatalogue126(const std::filesystem::path& file);

const TriggerCatalogue& catalogue132();
const TriggerCatalogue& catalogue126();

}  // namespace w3x
