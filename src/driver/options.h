#pragma once

// The command line. Only a few exact long words are options, wherever they
// stand; every other argument is a map path candidate, and the first of them
// is the map. Anything else is left alone, so a map named "-h" is still a map
// and arguments after the map are ignored, as they always were.

#include <optional>
#include <string>

#include "driver/conversion.h"

namespace w3x {

struct Options {
    bool help = false;     // --help: the usage text, nothing converted
    bool version = false;  // --version: the version and where the catalogues are taken from
    bool noPause = false;  // --no-pause: no "press a key" at the end
    bool full = false;     // --full: also the map script and the sound list
    bool check = false;    // --check: a read-only report of what 1.26 still rejects
    std::optional<std::string> mapPath;  // the first argument that is not an option word

    Conversion conversion() const { return full ? Conversion::Full : Conversion::Plain; }
};

// argv as the run receives it: bytes on POSIX, UTF-8 on Windows.
Options parseOptions(int argc, char** argv);

}  // namespace w3x
