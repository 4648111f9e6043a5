#pragma once

// Shared by the converter fuzz targets. The first input byte chooses the
// version values that the map information file would have published, so that
// every layout a converter switches between is fuzzed; the rest is the file.
// A run that stops with one of the tool's own messages (FatalError) is a
// normal outcome; anything else that escapes is a finding.
//
// What a converter wrote is a file of the layout that 1.26 reads, so the same
// converter, run again on it with the versions of a 1.26 map (no game version,
// editor 6059), must accept it and write it back byte for byte: a fixed point.
// A reader run alone on it must end exactly at its last byte. A violated check
// prints what differs and aborts, so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "support/byte_difference.h"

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

// What a converted map's own information file publishes: no game version
// block (format 25), the 1.26 editor.
inline void setVersionsOf126Map() { setMapVersions(0, kEditorVersion126); }

// Sets the versions from the first byte and returns the rest as the file.
inline std::string takeVersionsAndFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const VersionCase& c = kVersionCases[data[0] % (sizeof kVersionCases / sizeof kVersionCases[0])];
    setMapVersions(c.game, c.editor);
    return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
}

// Prints the violated check and its details on stderr and aborts.
[[noreturn]] inline void violated(std::string_view check, const std::string& details = {}) {
    std::fprintf(stderr, "fuzz oracle: %.*s\n", static_cast<int>(check.size()), check.data());
    if (!details.empty()) std::fprintf(stderr, "  %s\n", details.c_str());
    std::abort();
}

// One conversion: what was written, or that the run stopped with the tool's
// own message (kept, as bytes, for the report of a violated check).
struct Outcome {
    bool converted = false;
    std::string output;
    std::string message;
};

template <typename Converter>
Outcome convertOnce(const std::string& file, Converter convert) {
    Outcome outcome;
    CStreamReader stream(file);
    try {
        convert(stream);
    } catch (const FatalError& e) {
        outcome.message = e.message();
        return outcome;
    }
    outcome.converted = true;
    outcome.output = stream.contents();
    return outcome;
}

// Whatever a converter accepted, it wrote something in the new layout.
inline void requireOutput(const Outcome& first) {
    if (first.output.empty()) violated("the converter accepted the file but wrote nothing");
}

// The reader, alone on a converted file, takes every byte and not one more:
// no read failed or reached past the end, nothing is left behind.
template <typename Reader>
void requireReadsExactly(const std::string& converted, Reader read) {
    CStreamReader stream(converted);
    try {
        read(stream);
    } catch (const FatalError& e) {
        violated("the reader rejects the converted file", "message (Windows-1251): " + e.message());
    }
    if (stream.fail() || stream.eof()) violated("the reader ran past the end of the converted file");
    if (stream.bytesLeft() != 0) {
        violated("the reader stopped before the end of the converted file",
                 std::to_string(stream.bytesLeft()) + " of " + std::to_string(converted.size()) + " bytes left");
    }
}

// The converter, run again on what it wrote, accepts it and writes the same
// bytes.
template <typename Converter>
void requireFixedPoint(const std::string& converted, Converter convert) {
    const Outcome again = convertOnce(converted, convert);
    if (!again.converted) {
        violated("the converter rejects its own output", "message (Windows-1251): " + again.message);
    }
    if (again.output != converted) {
        violated("converting the output again changes it",
                 "again vs first: " + testing::describeDifference(again.output, converted));
    }
}

// The whole oracle for a converter whose reader is its own entry: convert at
// the fuzzed versions; when that succeeds, read the output and convert it
// again at the versions of a 1.26 map.
template <typename Converter, typename Reader>
void checkConversion(const std::string& file, Converter convert, Reader read) {
    const Outcome first = convertOnce(file, convert);
    if (!first.converted) return;
    requireOutput(first);
    setVersionsOf126Map();
    requireReadsExactly(first.output, read);
    // The map information reader publishes the versions it read.
    setVersionsOf126Map();
    requireFixedPoint(first.output, convert);
}

}  // namespace w3x::fuzz
