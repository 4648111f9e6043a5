#pragma once

// Runs one placement converter in-process on a file's bytes at given map
// versions, the way the pipeline would after the map information file.

#include <cstdint>
#include <cstdio>
#include <string>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions_set.h"
#include "support/end_to_end.h"

namespace w3x::testing {

struct Conversion {
    std::string output;   // the stream's contents when the converter returned
    std::string stopped;  // the message when the run was stopped instead
};

// The versions stay set for the converter call only.
template <class Converter>
Conversion runConverter(Converter convert, const std::string& input, std::int32_t gameVersion,
                        std::int32_t editorVersion = 0) {
    setMapVersions(gameVersion, editorVersion);
    Conversion result;
    CStreamReader stream(input);
    try {
        convert(stream);
        result.output = stream.contents();
    } catch (const FatalError& e) {
        result.stopped = e.message();
    }
    setMapVersions(0, 0);
    return result;
}

inline const std::string kGeneralMessageUtf8 =
    "Произошла непредвиденная ошибка, возможно карта изначально была повреждена!";

inline std::string generalMessage() { return win1251(kGeneralMessageUtf8); }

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
