#pragma once

// Map information files for the tests, section by section, as the editors
// save them. A test puts together the sections of the format version it
// describes; the same sections in the format 25 order are what the converter
// must write. The sections carry no version logic of their own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/stream_reader.h"

namespace w3x::w3i {

// Format version, save count, editor version.
std::string head(std::int32_t format, std::int32_t saveCount, std::int32_t editorVersion);
// Formats 28 and later: major, minor, patch, build.
std::string gameVersion(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build);
// Name, author, description, recommended players, camera bounds (a NaN with a
// payload and a negative zero among them), complements, playable area, flags,
// ground type: the same in every format but for the flags, which the newest
// editors fill with bits that 1.26 lacks.
inline constexpr std::uint32_t kMapFlags = 0x00048410u;
std::string mapArea(std::uint32_t flags = kMapFlags);

// The long presentation block of formats 25 and later; the game data set is
// 1 unless given (0 in the editors' own saves, -1 in a 1.31.0 Reign of Chaos
// save).
std::string longPresentation(std::int32_t gameDataSet = 1);
// The short presentation block of older formats, and the long block that it
// becomes: the same texts and numbers, the fixed fog, weather, light and water
// values of a map that never set them.
std::string shortPresentation();
std::string shortPresentationAsLong();

// Formats 28 and later: the script language after the water tint. Format 31
// adds the supported modes and the game data version.
std::string scriptLanguage();
std::string reforgedModes();
// Formats 32 and 33: the forced camera zoom values (two or three) after the
// game data version.
std::string cameraZoom(const std::vector<std::int32_t>& values);
// Formats 26 and 27: the int32 behind the random item tables.
std::string trailingInt(std::int32_t value = 0);

// A player count and the players numbered `numbers`, in that order. With
// `reforged` each carries the two enemy priority masks of format 31.
std::string players(const std::vector<std::int32_t>& numbers, bool reforged);

// Forces, upgrade and tech availability, random unit tables (one with three
// positions, one with none): the same in every format.
std::string forcesToUnitTables();
// Random item tables: two tables with sets of items, one set empty.
std::string randomItemTables();

// A version 31 file as the 1.32 editor saves it (24 players, editor 6112, game
// 1.32.10), and the version 25 file that it converts to.
std::string map132();
std::string map132Converted();

// Files of the editors the plain run does not read, each as such an editor
// saves it, for the full conversion, and the version 25 file each converts
// to. 1.31.0 (editor 6071): format 26 of a Frozen Throne map (game data set
// 0) and of a Reign of Chaos map (-1), format 27 (game 1.31.0.11527). 2.0.3's
// test build (editor 6116): format 32, 24 players, forced default and maximum
// zoom. 2.0.4 (editor 6117): format 33, players 0, 12, 1 and 23, all three
// zoom values. Both 2.0 maps carry flag bits that 1.26 lacks.
std::string map131Tft();
std::string map131TftConverted();
std::string map131Roc();
std::string map131RocConverted();
std::string map131GameVersion();
std::string map131GameVersionConverted();
std::string map203Ptr();
std::string map203PtrConverted();
std::string map204();
std::string map204Converted();

// Checks that `convert` refuses a file of `format` (followed by `padding`
// zero bytes) as too new: "Версия карты выше 1.32 не поддерживается!", before
// anything else is read, the stream and the published versions untouched.
void expectRefusedAsTooNew(const std::function<void(CStreamReader&)>& convert, std::int32_t format,
                           std::size_t padding);

}  // namespace w3x::w3i
