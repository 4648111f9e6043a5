// war3map.w3c through the camera converter. The reader is not an entry of its
// own: the cameras are read and written in one call, which stops the run when
// a read fails. The fixed point stands for the reader check too: a second
// conversion that stopped short of the end would write fewer bytes, one that
// ran past it would stop the run.

#include "fuzz_support.h"
#include "placement/cameras.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w3x::fuzz;
    const Outcome first = convertOnce(takeVersionsAndFile(data, size), w3x::convertCameras);
    if (!first.converted) return 0;
    requireOutput(first);
    setVersionsOf126Map();
    requireFixedPoint(first.output, w3x::convertCameras);
    return 0;
}
