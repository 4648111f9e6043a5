#pragma once

// The small pieces the check report and the full conversion's summary build
// their lines from. Every text is Windows-1251 bytes; values from the map
// are turned into the code page by cp1251::fromUtf8 before they get here.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace w3x {

// The pattern with each "{}" replaced by the next value; a "{}" beyond the
// values stays as it is, values beyond the marks are left out.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values);

// A count or a value in decimal.
std::string number(std::int32_t value);
std::string number(std::size_t value);

// Bits as "0x" and eight upper-case hexadecimal digits.
std::string hexText(std::uint32_t bits);

// A version as the file states it: markers (the top bit set) in hexadecimal.
std::string versionText(std::int32_t version);

// A game version number (major * 100 + minor) as "1.32".
std::string gameVersionText(std::int32_t gameVersion);

// How many places (trigger names, script lines) a line names before "…".
inline constexpr std::size_t kPlacesShown = 5;

// The first kPlacesShown of `places`, separated by commas, and ", …" after
// them when there are more.
std::string firstPlaces(const std::vector<std::string>& places);

}  // namespace w3x
