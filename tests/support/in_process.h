#pragma once

// Runs one converter in-process on a file's bytes, the way the pipeline hands
// it an entry: what it wrote, or the message the run stopped with.

#include <string>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"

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

}  // namespace w3x::testing
