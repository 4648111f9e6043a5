#pragma once

// Shared by the converter fuzz targets. The first input byte chooses the
// version values that the map information file would have published, so that
// every layout a converter switches between is fuzzed; the rest is the file.
// A run that stops with one of the tool's own messages (FatalError) is a
// normal outcome; anything else that escapes is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions_set.h"

namespace w3x::fuzz {

struct VersionCase {
    std::int32_t game;
    std::int32_t editor;
};

// Below and above each threshold: cameras at 131, skins at 132, 24 players
// from editor 6060.
inline constexpr VersionCase kVersionCases[] = {
    {0, 0}, {130, 6059}, {131, 6059}, {132, 6060}, {132, 6114}, {131, 6060}, {133, 8000}, {0, 6060},
};

// Sets the versions from the first byte and returns the rest as the file.
inline std::string takeVersionsAndFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const VersionCase& c = kVersionCases[data[0] % (sizeof kVersionCases / sizeof kVersionCases[0])];
    setMapVersions(c.game, c.editor);
    return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
}

// Runs the converter over the file; its own fatal messages are expected.
template <typename Converter>
void convertQuietly(const std::string& file, Converter convert) {
    CStreamReader stream(file);
    try {
        convert(stream);
    } catch (const FatalError&) {
        return;
    }
    const std::string written = stream.contents();
    // Whatever a converter accepted, it wrote something in the new layout.
    if (written.empty()) std::abort();
}

}  // namespace w3x::fuzz
