// war3map.w3s through the sound list converter. The whole input is the file:
// the sound list does not depend on the map's versions. Beyond not crashing,
// whatever converts must be a version 1 file that reads back to its exact
// end and converts again to the same bytes, and a version 1 input must come
// out as its own first bytes (only bytes after the last record may go).

#include <cstdlib>
#include <string>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "fuzz_support.h"
#include "sounds/sounds.h"

namespace {

std::string convertOnce(const std::string& file, bool& stopped) {
    w3x::CStreamReader stream(file);
    stopped = false;
    try {
        w3x::convertSounds(stream);
    } catch (const w3x::FatalError&) {
        stopped = true;
        return {};
    }
    return stream.contents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    bool stopped = false;
    const std::string written = convertOnce(file, stopped);
    if (stopped) return 0;

    // The output is a version 1 file whose records end exactly at its end.
    w3x::CStreamReader output(written);
    try {
        w3x::readSounds(output);
    } catch (const w3x::FatalError&) {
        w3x::fuzz::violated("the converted sound list reads back");
    }
    if (w3x::soundModel().formatVersion != w3x::kSoundFormatV1) w3x::fuzz::violated("the output is version 1");
    if (output.fail() || output.eof() || output.bytesLeft() != 0) w3x::fuzz::violated("the output reads to its last byte");

    // Version 1 input keeps its records byte for byte.
    if (file.compare(0, 4, written, 0, 4) == 0 && file.compare(0, written.size(), written) != 0) {
        w3x::fuzz::violated("a version 1 input comes out as its own first bytes");
    }

    // Converting the output again changes nothing.
    const std::string again = convertOnce(written, stopped);
    if (stopped || again != written) w3x::fuzz::violated("a second conversion changes nothing");
    return 0;
}
