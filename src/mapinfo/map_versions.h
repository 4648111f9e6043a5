#pragma once

// The two version values that the map information file records and that the
// converters after it consult, and the player limits that separate a 1.26 map
// from a map of the 24-player editors. Both versions are 0 until readMapInfo
// has run. Through map_versions_set.h readMapInfo publishes the map's
// versions, the archive layer's read-back sets the written map's (game 0,
// editor 6059) while it reads the written files and then restores the map's,
// and tests set the versions of the case under test; no other converter sets
// them.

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

// --- Player numbers ---------------------------------------------------------
// Game version 1.26 has player slots 0 to 11 and numbers the four neutral
// players (hostile, victim, extra, passive) 12 to 15. The 24-player editors
// (editor version 6060 and later, game 1.29 and later) have slots 0 to 23 and
// number the neutral players 24 to 27.

inline constexpr std::int32_t kPlayerSlots126 = 12;
inline constexpr std::int32_t kHighestPlayerNumber126 = kPlayerSlots126 - 1;
inline constexpr std::int32_t kFirstNeutralPlayer126 = kPlayerSlots126;
inline constexpr std::int32_t kLastNeutralPlayer126 = kFirstNeutralPlayer126 + 3;

inline constexpr std::int32_t kPlayerSlots24 = 24;
inline constexpr std::int32_t kHighestPlayerNumber24 = kPlayerSlots24 - 1;
inline constexpr std::int32_t kFirstNeutralPlayer24 = kPlayerSlots24;
inline constexpr std::int32_t kLastNeutralPlayer24 = kFirstNeutralPlayer24 + 3;

// True for the player numbers 1.26 has a slot for (0 to 11, and any negative
// number, which names no slot and is kept).
constexpr bool hasPlayerSlotIn126(std::int32_t playerNumber) {
    return playerNumber <= kHighestPlayerNumber126;
}

// A player number of a 24-player map, as 1.26 numbers it: 12 and above are
// lowered by 12, so that the neutral players 24 to 27 become 12 to 15 (and
// players 12 to 23, which 1.26 lacks, land on 0 to 11).
constexpr std::int32_t playerNumber126(std::int32_t playerNumber) {
    return playerNumber >= kPlayerSlots126 ? playerNumber - kPlayerSlots126 : playerNumber;
}

}  // namespace w3x
