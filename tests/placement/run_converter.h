#pragma once

// Runs one placement converter in-process on a file's bytes at given map
// versions, the way the pipeline would after the map information file.

#include <cstdint>
#include <cstdio>
#include <string>

#include <ostream>

#include "mapinfo/map_versions_set.h"
#include "support/end_to_end.h"
#include "support/in_process.h"

namespace w3x::testing {

// The versions stay set for the converter call only.
template <class Converter>
Conversion runConverter(Converter convert, const std::string& input, std::int32_t gameVersion,
                        std::int32_t editorVersion = 0) {
    setMapVersions(gameVersion, editorVersion);
    Conversion result = convertInProcess(convert, input);
    setMapVersions(0, 0);
    return result;
}

inline std::string generalMessage() { return win1251(kGeneralMessage); }

// A damaged file and the game version it is read at.
struct DamageCase {
    const char* name;
    std::int32_t gameVersion;
    std::string bytes;
};

inline void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Bytes as hexadecimal pairs, so that a difference shows where it is.
inline std::string hex(const std::string& bytes) {
    std::string out;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += pair;
    }
    return out;
}

}  // namespace w3x::testing
