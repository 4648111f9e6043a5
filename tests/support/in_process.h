#pragma once

// Runs one converter in-process on a file's bytes, the way the pipeline hands
// it an entry: what it wrote, or the message the run stopped with. The
// converters after the map information file also read the map's versions,
// which runConverter sets for the one call.

#include <cstdint>
#include <ostream>
#include <string>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions_set.h"
#include "support/console_texts.h"

namespace w3x::testing {

struct Conversion {
    std::string output;   // the stream's contents when the converter returned
    std::string stopped;  // the message (Windows-1251) when the run was stopped instead
};

template <class Converter>
Conversion convertInProcess(Converter convert, const std::string& input) {
    Conversion result;
    CStreamReader stream(input);
    try {
        convert(stream);
        result.output = stream.contents();
    } catch (const FatalError& e) {
        result.stopped = e.message();
    }
    return result;
}

// convertInProcess at the given map versions; they are back to 0 afterwards.
template <class Converter>
Conversion runConverter(Converter convert, const std::string& input, std::int32_t gameVersion,
                        std::int32_t editorVersion = 0) {
    setMapVersions(gameVersion, editorVersion);
    Conversion result = convertInProcess(convert, input);
    setMapVersions(0, 0);
    return result;
}

// The general message as the tool prints it (Windows-1251).
inline std::string generalMessage() { return win1251(kGeneralMessage); }

// A damaged file and the game version it is read at, for tables of damage
// cases.
struct DamageCase {
    const char* name;
    std::int32_t gameVersion;
    std::string bytes;
};

inline void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

}  // namespace w3x::testing
