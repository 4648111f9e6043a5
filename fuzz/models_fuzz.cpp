// Imported models (.mdx) through the model converter. The whole input is the
// model: a model does not depend on the map's versions. A model the converter
// leaves must come out byte for byte; one it writes must be a version-800
// model that reads to its last byte, that the writer gives back unchanged,
// and that a second conversion leaves as it is (the fixed point of
// fuzz_support.h).

#include <cstdint>
#include <string>

#include "driver/stream_reader.h"
#include "fuzz_support.h"
#include "models/mdx_model.h"

namespace {

void convert(w3x::CStreamReader& stream) { w3x::convertModel(stream); }

void readAs800(w3x::CStreamReader& stream) {
    const w3x::ModelReadResult read = w3x::parseModel(stream);
    if (read.status != w3x::ModelReadStatus::Read) w3x::fuzz::violated("the written model does not read back");
    if (read.version != w3x::kModelVersion800) w3x::fuzz::violated("the written model is not version 800");
    // The version-800 writer gives back what it read, byte for byte.
    const std::string bytes = stream.contents();
    w3x::CStreamReader again(bytes);
    w3x::writeModel(again, read.model);
    if (again.contents() != bytes) {
        w3x::fuzz::violated("the version-800 writer changes the model it read",
                            w3x::testing::describeDifference(again.contents(), bytes));
    }
    // parseModel leaves the stream at its end once it read the model whole.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    w3x::CStreamReader stream(file);
    const w3x::ModelConversionResult result = w3x::convertModel(stream);
    const std::string written = stream.contents();
    if (result.outcome != w3x::ModelConversion::Written800) {
        if (written != file) w3x::fuzz::violated("a model left as it is was changed");
        return 0;
    }
    w3x::fuzz::requireReadsExactly(written, readAs800);
    w3x::fuzz::requireFixedPoint(written, convert);
    return 0;
}
