#pragma once

// Writing side of map_versions.h. The map information reader publishes the
// versions it read; tests of the later converters set them to the case under
// test. No converter other than the map information reader includes this.

#include <cstdint>

namespace w3x {

void setMapVersions(std::int32_t gameVersion, std::int32_t editorVersion);

}  // namespace w3x
