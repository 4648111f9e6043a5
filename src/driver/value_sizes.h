#pragma once

// The sizes of the values map files are made of (see stream_reader.h), for
// the smallest record sizes that the count checks use.

#include <cstddef>
#include <cstdint>

#include "driver/object_id.h"
#include "driver/stream_reader.h"

namespace w3x {

inline constexpr std::size_t kIntBytes = CStreamReader::kIntBytes;
inline constexpr std::size_t kFloatBytes = sizeof(float);
inline constexpr std::size_t kByteBytes = sizeof(std::uint8_t);
inline constexpr std::size_t kIdBytes = ObjectId::kBytes;
// A text is at least its zero byte.
inline constexpr std::size_t kMinTextBytes = CStreamReader::kMinTextBytes;
// The int32 count in front of a counted list.
inline constexpr std::size_t kCountBytes = kIntBytes;

}  // namespace w3x
