#pragma once

// Map information files for the tests, section by section, as the editors
// save them. A test puts together the sections of the format version it
// describes; the same sections in the format 25 order are what the converter
// must write. The sections carry no version logic of their own.

#include <cstdint>
#include <string>
#include <vector>

namespace w3x::w3i {

// Format version, save count, editor version.
std::string head(std::int32_t format, std::int32_t saveCount, std::int32_t editorVersion);
// Formats 28 and later: major, minor, patch, build.
std::string gameVersion(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build);
// Name, author, description, recommended players, camera bounds (a NaN with a
// payload and a negative zero among them), complements, playable area, flags,
// ground type: the same in every format.
std::string mapArea();

// The long presentation block of formats 25 and 28 and later.
std::string longPresentation();
// The short presentation block of older formats, and the long block that it
// becomes: the same texts and numbers, the fixed fog, weather, light and water
// values of a map that never set them.
std::string shortPresentation();
std::string shortPresentationAsLong();

// Formats 28 and later: the script language after the water tint. Format 31
// adds the supported modes and the game data version.
std::string scriptLanguage();
std::string reforgedModes();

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

}  // namespace w3x::w3i
