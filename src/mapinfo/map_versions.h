#pragma once

// The two version values that the map information file records and that the
// converters after it consult. Both are 0 until readMapInfo has run; only
// readMapInfo sets them (map_versions_set.h).

#include <cstdint>

namespace w3x {

// Game version as major * 100 + minor (132 for 1.32), from a map information
// file of format version 28 or later; 0 for older files.
std::int32_t mapGameVersion();

// The editor version field as saved (6059 for the 1.26 editor, 6060 and up for
// newer ones).
std::int32_t mapEditorVersion();

// Game version 1.31 added three camera fields.
inline constexpr std::int32_t kGameVersionCameraLocalRotation = 131;
// Game version 1.32 added skin ids to doodads and units and rescaled life.
inline constexpr std::int32_t kGameVersionSkins = 132;
// The first editor after 1.26's (6059) has 24 player slots instead of 12.
inline constexpr std::int32_t kEditorVersion24Players = 6060;
// The editor version that the converted map claims: the 1.26 editor's.
inline constexpr std::int32_t kEditorVersion126 = 6059;

}  // namespace w3x
