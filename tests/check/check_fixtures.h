#pragma once

// Map files for the check report's tests, as the editors from 1.26 to 2.0
// save them, small enough that each test shows the one thing it is about.

#include <cstdint>
#include <string>
#include <vector>

#include "mapbuilder/mpq_builder.h"

namespace w3x::testing::check {

// war3map.w3i of `format` (25 the 1.26 one, 26 and 27 1.31.0's, 31 the 1.32
// one, 32 and 33 2.0's; any format from 27 on gets the game version block,
// any from 28 on the script language, 26 and 27 the trailing int32, 32 the
// first two zoom values and 33 all three) with the players numbered
// `players` and one force holding all of them.
struct MapInfoFile {
    std::int32_t format = 25;
    std::int32_t editorVersion = 6059;
    std::int32_t gameMajor = 1;
    std::int32_t gameMinor = 32;
    std::int32_t scriptLanguage = 0;
    std::uint32_t flags = 0;
    std::vector<std::int32_t> cameraZoom = {1512, 3000, 1999};  // default, maximum, minimum
    std::vector<std::int32_t> players = {0, 1};
};
std::string mapInfo(const MapInfoFile& file);

// The 24 slots of a new map of the 1.31+ editors.
std::vector<std::int32_t> slots0To23();

// The markers of the trigger files' tree layouts: the 1.31.1+ editors' and
// 1.31.0's.
inline constexpr std::uint32_t kTreeMarker = 0x80000004u;
inline constexpr std::uint32_t kTreeMarker1310 = 0x80000001u;

// war3map.wtg in the tree layout of the 1.31+ editors (sub-version 7) with one
// trigger "Spawn" whose one action calls `function` (no parameters).
std::string treeTriggers(const std::string& function, std::uint32_t marker = kTreeMarker);
// war3map.wtg in the classic layout (version 7), one trigger "Init" with one
// action named `function`: a catalogue function or, for a converted map, the
// converter's note.
std::string classicTriggers(const std::string& function, std::int32_t isEnabled = 1);
// The converter's note for `function` in trigger `trigger`.
std::string note(const std::string& trigger, const std::string& function);
// war3map.wct in the newer layout: the header and one entry without text.
std::string newerCustomText();
// war3map.wct of 1.31.0 for the one trigger of treeTriggers: the header, the
// count 1 and three values 0 (`value` in place of the last).
std::string customText1310(std::int32_t value = 0);

// A placed unit or start location for war3mapUnits.doo.
struct PlacedUnit {
    std::string typeId;
    std::int32_t player = 0;
};
// war3mapUnits.doo, format 8 sub-version 11, with skin ids when `skins`.
std::string units(const std::vector<PlacedUnit>& placed, bool skins);
// war3map.doo, format `format` sub-version 11, one tree, with a skin id when `skins`.
std::string doodads(bool skins, std::int32_t format = 8);
// war3map.w3c with one camera, with the three rotation floats of 1.31 when `rotation`.
std::string cameras(bool rotation);
// war3map.w3s of `version` with one sound per path (format 2 and 3 with the
// default tail every real file has).
std::string sounds(std::int32_t version, const std::vector<std::string>& paths);
// An object data file of `version` without objects.
std::string objectData(std::int32_t version);
// A unit object data file of `version` (2 or 3) with one custom unit "h000"
// made from "hfoo" and one text modification of `field`; format 3 with
// `setCount` sets in front of it.
std::string unitObjects(std::int32_t version, const std::string& field, const std::string& newId = "h000",
                        std::int32_t setCount = 1);

// war3map.w3e of `version` (11 or 12), `groundTypes` ground tilesets, 2 × 2
// corners; one of them has the texture and flags `textureAndFlags` (the
// uint16 of version 12, the byte of version 11).
std::string terrain(std::int32_t version, std::size_t groundTypes, std::uint16_t textureAndFlags = 0);

// The script of a melee map as the 1.32 editor writes it for 24 slots: units
// made with skins, enemy start-location priorities, the setup of the 24
// slots; nothing that a full conversion leaves for 1.26 to reject.
std::string meleeScript132();

// The entries of a clean map as the 1.26 editor saves it: the seven files the
// run converts in their 1.26 layouts, and a script.
std::vector<mapbuilder::ArchiveEntry> map126();

// The catalogue texts of a run: BlzDoNothingNew is a 1.32 action 1.26 lacks.
std::string catalogueText132();
std::string catalogueText126();

// A map as the 1.32 editor saves it: 24 slots, the tree trigger layout,
// skins, camera rotation, a version 3 sound list with a 1.32 asset, start
// locations and a unit of players 12 to 23, a skin text file, a script.
std::vector<mapbuilder::ArchiveEntry> map132();
// The same map with the melee script.
std::vector<mapbuilder::ArchiveEntry> meleeMap132();

// The melee map as the 2.0.4 editor saves it: the 1.32 one with map
// information of format 33 (game 2.0, editor 6117, flag bits 1.26 lacks),
// unit and item object data of format 3 with their skin files, and terrain
// of version 12 with 16 ground tile types.
std::vector<mapbuilder::ArchiveEntry> meleeMap20();

// A melee map as 1.31.0's editor saves it: map information of format 27
// (game 1.31, editor 6071), the trigger pair under 1.31.0's marker, the
// placement files without skins, a script of 1.26's.
std::vector<mapbuilder::ArchiveEntry> map1310();

// The script of a map that calls nothing 1.26 lacks.
std::string script126();

// A script as the 1.32 editor writes it for 24 slots, with a trigger's
// custom code: one case of every finding kind, on known lines (see the
// comments in check_fixtures.cpp).
std::string script132();

}  // namespace w3x::testing::check
