/*
 * Builds, as byte strings in memory, the files of small Warcraft III maps and gathers them into
 * the entry lists of whole archives for the checks. The file builders chain ByteWriter calls, so
 * the order and width of the calls are the file format itself, and a changed call shifts whatever
 * a reader finds after it. The map builders start from minimalMapEntries or from another map
 * builder and set entries by name: meleeMap20 rests on meleeMap132, which rests on map132, while
 * map1310 rests on map126. A change to a base map therefore reaches the maps built on it.
 */
#include "check/check_fixtures.h"

#include "mapbuilder/byte_writer.h"
#include "support/end_to_end.h"

namespace w3x::testing::check {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

namespace {

// The middle part of the map info, with the same fields in every format; mapInfo puts it between
// the tileset letter and the first fields that depend on the format again.
void presentation(ByteWriter& w) {
    w.i32(-1).text("").text("").text("").text("").i32(0);  // loading screen, game data set
    w.text("").text("").text("").text("");                 // prologue
    w.i32(0).f32(3000.0f).f32(5000.0f).f32(0.5f);          // fog
    // The weather id is built by count because a literal of zero bytes would end at its first one
    // and give an empty string instead of four bytes.
    w.u8(0).u8(0).u8(0).u8(255).id(std::string(4, '\0'));  // fog colour, weather
    w.text("").u8(0).u8(255).u8(255).u8(255).u8(255);      // sound, light, water
}

}  // namespace

// Fields come and go with the format number: game version from 27, script language from 28, modes
// and data version from 31, zoom values from 32. Format 27, for example, has the four version
// values and the closing value but no script language.
std::string mapInfo(const MapInfoFile& file) {
    const bool reforged = file.format >= 31;
    ByteWriter w;
    w.i32(file.format).i32(3).i32(file.editorVersion);
    if (file.format >= 27) w.i32(file.gameMajor).i32(file.gameMinor).i32(0).i32(18820);
    w.text("Map").text("Author").text("").text("Any");
    for (int i = 0; i < 8; ++i) w.f32(0.0f);
    for (int i = 0; i < 4; ++i) w.i32(0);
    w.i32(64).i32(64).u32(file.flags).u8('L');
    presentation(w);
    if (file.format >= 28) w.i32(file.scriptLanguage);
    if (reforged) w.i32(1).i32(1);  // supported modes, game data version
    // Format 32 takes the first two zoom values, 33 and later the first three, and 31 and earlier
    // none.
    const std::size_t zoomFields = file.format >= 33 ? 3 : file.format == 32 ? 2 : 0;
    for (std::size_t i = 0; i < zoomFields; ++i) w.i32(file.cameraZoom.at(i));
    w.i32(static_cast<std::int32_t>(file.players.size()));
    std::uint32_t mask = 0;
    for (std::int32_t n : file.players) {
        w.i32(n).i32(1).i32(1).i32(0).text("Player").f32(0.0f).f32(0.0f).i32(0).i32(0);
        // From format 31 each player record is two values longer, so this must test the same
        // condition as the two values before the zoom fields.
        if (reforged) w.i32(0).i32(0);
        // Masking with 31 keeps the shift within the 32 bits, as a larger shift would be
        // undefined. Players 0 to 23 give 0x00FFFFFF; a number of 32 would share bit 0 with player
        // 0.
        mask |= 1u << (n & 31);
    }
    // One force holds every listed player; an empty player list still writes the force, with a
    // mask of 0.
    w.i32(1).i32(0).u32(mask).text("Force 1");  // forces
    w.i32(0).i32(0).i32(0).i32(0);              // upgrades, techs, unit tables, item tables
    // Only these two formats end with one more value after the four empty lists.
    if (file.format == 26 || file.format == 27) w.i32(0);
    return w.bytes();
}

// Player numbers 0 to 23, for the infos of the maps that fill all 24 slots.
std::vector<std::int32_t> slots0To23() {
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = 0; n < 24; ++n) numbers.push_back(n);
    return numbers;
}

namespace {

// One action without parameters or children (format version 7).
void action(ByteWriter& w, const std::string& function, std::int32_t isEnabled) {
    // The file carries no parameter count, since the reader learns it from its catalogue. The
    // function must therefore be one listed with 0 parameters, or the closing child count would be
    // read as part of a parameter.
    w.i32(2).text(function).i32(isEnabled).i32(0);
}

}  // namespace

// The marker alone separates the 1.32 file from the 1.31.0 one; the sub-version is 7 in both, the
// only one the reader accepts for 1.31.0.
std::string treeTriggers(const std::string& function, std::uint32_t marker) {
    ByteWriter w;
    w.raw("WTG!").u32(marker).i32(7);
    w.i32(0).i32(0).i32(0).i32(0);                        // skipped
    // A count of 0 lets skipTreeHeader go straight on to the next block.
    for (int block = 0; block < 5; ++block) w.i32(0).i32(0);  // five empty blocks
    w.i32(0).i32(0).i32(0);                               // ignored
    w.i32(0);                                             // variables
    // The reader's loop starts at element 1 because the root is counted too; with a count of 1 it
    // would never reach the trigger.
    w.i32(2);                                             // elements: the root and one trigger
    // The root's last value belongs to sub-version 7 only and would have to go if the fixture
    // wrote 4.
    w.i32(0).i32(0).text("map.w3x").i32(0).i32(0).i32(0);  // the root
    w.i32(8).text("Spawn").text("").i32(0).i32(0);         // kind, name, description, comment, ignored
    // Parent 0 is the id of no category element here, so flatCategoryIndex places the trigger in
    // category 0.
    w.i32(1).i32(0).i32(0).i32(0).i32(0);                  // enabled, custom, off, init, parent
    w.i32(1);
    action(w, function, 1);
    return w.bytes();
}

// The flag isEnabled applies to the action alone; the trigger itself stays enabled. The 2 after
// the category count is the value writeTriggers puts there, which the reader skips.
std::string classicTriggers(const std::string& function, std::int32_t isEnabled) {
    ByteWriter w;
    w.raw("WTG!").i32(7).i32(0).i32(2).i32(0);  // no categories, the value, no variables
    w.i32(1).text("Init").text("").i32(0);      // one trigger: name, description, comment
    w.i32(1).i32(0).i32(0).i32(0).i32(0);       // enabled, custom, off, init, category
    w.i32(1);
    action(w, function, isEnabled);
    return w.bytes();
}

// The leading line break makes joined notes start on lines of their own. For the trigger of map132
// the text is "Trigger: Spawn" and, below it, "Function: BlzDoNothingNew".
std::string note(const std::string& trigger, const std::string& function) {
    return "\nTrigger: " + trigger + "\nFunction: " + function;
}

// Nothing here counts the entries: the converter walks the triggers read from war3map.wtg. The
// file therefore has to be paired with a trigger file that fits it, as map132 does with
// treeTriggers and its single trigger.
std::string newerCustomText() {
    return ByteWriter().u32(kTreeMarker).i32(1).text("// header").i32(0).i32(0).bytes();
}

// Five values follow the header text, against two in newerCustomText; the caller chooses only the
// last.
std::string customText1310(std::int32_t value) {
    return ByteWriter().u32(kTreeMarker1310).i32(1).text("// header").i32(0).i32(1).i32(0).i32(0).i32(value).bytes();
}

// With skins, each record repeats its type id as the skin id right after the seven floats, which
// makes it four bytes longer.
std::string units(const std::vector<PlacedUnit>& placed, bool skins) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(static_cast<std::int32_t>(placed.size()));
    for (const PlacedUnit& u : placed) {
        w.id(u.typeId).i32(0);
        for (int i = 0; i < 7; ++i) w.f32(1.0f);
        if (skins) w.id(u.typeId);
        w.u8(2).i32(u.player).u8(0).u8(0).i32(-1).i32(-1);  // flags, player, two bytes, life, mana
        w.i32(-1).i32(0);                                   // item table, drop sets
        w.i32(0).f32(0.0f).i32(1).i32(0).i32(0).i32(0);      // gold, acquisition, hero level and attributes
        w.i32(0).i32(0);                                    // inventory, abilities
        w.i32(-1);                                          // not random
        // The size of the file so far serves as the creation number, which keeps it unique because
        // every record adds bytes. With skins the header takes 16 bytes and a record 111, so the
        // numbers run 123, 234, 345.
        w.i32(-1).i32(-1).i32(static_cast<std::int32_t>(w.size()));  // colour, waygate, creation number
    }
    return w.bytes();
}

// The format goes into the header and changes nothing else; whether the record has a skin id
// depends on skins alone, so the caller must choose a pair that belongs together.
std::string doodads(bool skins, std::int32_t format) {
    ByteWriter w;
    w.raw("W3do").i32(format).i32(11).i32(1);
    w.id("LTlt").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    if (skins) w.id("LTlt");
    w.u8(2).u8(100).i32(-1).i32(0).i32(7);  // flags, life, item table, drop sets, creation number
    w.i32(0).i32(0);                        // special doodads
    return w.bytes();
}

std::string cameras(bool rotation) {
    ByteWriter w;
    w.i32(0).i32(1);
    // The three rotation values stand between the ten older floats and the name. The leading value
    // is 0 either way, so only the length of the record tells the two layouts apart.
    for (int i = 0; i < (rotation ? 13 : 10); ++i) w.f32(1.0f);
    w.text("Camera 001");
    return w.bytes();
}

// Versions add up: 2 appends a second block to each record and 3 one more value after that. All
// records share one variable name, however many paths are given.
std::string sounds(std::int32_t version, const std::vector<std::string>& paths) {
    ByteWriter w;
    w.i32(version).i32(static_cast<std::int32_t>(paths.size()));
    for (const std::string& path : paths) {
        w.text("gg_snd_Sound").text(path).text("DefaultEAXON");
        w.i32(0x12).i32(10).i32(10).i32(-1).u32(0x4F800000u).u32(0x4F800000u).i32(0).i32(-1);
        w.f32(0.0f).f32(10000.0f).f32(3000.0f).f32(0.0f).f32(0.0f).i32(127).f32(0.0f).f32(0.0f).f32(0.0f);
        if (version >= 2) {
            // From version 2 the path is stored twice, at the head of the record and again here,
            // so a changed path has to change in both places.
            w.text("gg_snd_Sound").text("").text(path);
            w.i32(-1).text("").i32(-1).i32(0).text("").text("").text("").text("").text("");
        }
        if (version >= 3) w.i32(1);
    }
    return w.bytes();
}

// Both object tables are empty, so files of different versions differ only in their first value.
std::string objectData(std::int32_t version) { return ByteWriter().i32(version).i32(0).i32(0).bytes(); }

std::string unitObjects(std::int32_t version, const std::string& field, const std::string& newId,
                        std::int32_t setCount) {
    ByteWriter w;
    w.i32(version).i32(0).i32(1);  // no original objects, one custom one
    w.id("hfoo").id(newId);
    // The count is written as given, but exactly one set follows, so only a setCount of 1
    // describes the bytes truly. Before version 3 the argument has no effect.
    if (version >= 3) w.i32(setCount).i32(0);  // sets, set flag
    // Type 3 announces a text value and stays the same whatever field is passed.
    w.i32(1).id(field).i32(3).text("Footman").i32(0);  // one text modification, end token
    return w.bytes();
}

std::string terrain(std::int32_t version, std::size_t groundTypes, std::uint16_t textureAndFlags) {
    ByteWriter w;
    w.raw("W3E!").i32(version).u8('L').i32(1);
    w.i32(static_cast<std::int32_t>(groundTypes));
    for (std::size_t i = 0; i < groundTypes; ++i) {
        // The last two letters count in base 26, which keeps the ids distinct: 0 gives Lbaa, 15
        // gives Lbap and 26 gives Lbba.
        w.id(std::string{'L', 'b', static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)});
    }
    w.i32(1).id("CLdi");
    w.i32(2).i32(2).f32(-128.0f).f32(-128.0f);
    // One record for each corner of the 2 by 2 grid declared above; the two must change together.
    for (int corner = 0; corner < 4; ++corner) {
        // Only the last corner carries the caller's value, so a reader that takes the wrong record
        // length loses its place before reaching it.
        const std::uint16_t t = corner == 3 ? textureAndFlags : 0;
        w.u8(0x00).u8(0x20).u8(0x00).u8(0x20);  // ground height, water level
        w.u8(static_cast<std::uint8_t>(t & 0xFF));
        // Version 12 widens this field to two bytes, low byte first: 0x00CF becomes CF 00. Earlier
        // versions write the low byte alone, and the upper bits of the argument are dropped.
        if (version >= 12) w.u8(static_cast<std::uint8_t>(t >> 8));
        w.u8(0).u8(0x22);  // texture details, cliff texture and layer
    }
    return w.bytes();
}

// Its calls are ones 1.26 already has, unlike the Blz functions of script132.
std::string script126() {
    return "globals\r\nendglobals\r\n"
           "function main takes nothing returns nothing\r\n"
           "    call CreateUnit(Player(0), 'hfoo', 0.0, 0.0, 270.0)\r\n"
           "endfunction\r\n"
           "function config takes nothing returns nothing\r\n"
           "    call SetPlayers(2)\r\n"
           "endfunction\r\n";
}

std::string script132() {
    return "globals\n"                                                                           // 1
           "    framehandle gg_frame = null\n"                                                   // 2 type
           "endglobals\n"                                                                        // 3
           "function CreateUnits takes nothing returns nothing\n"                                // 4
           "    local unit u = BlzCreateUnitWithSkin(Player(0), 'hfoo', 0.0, 0.0, 270.0, 'hfoo')\n"  // 5 skin
           "    set u = BlzCreateUnitWithSkin(Player(13), 'hfoo', 1.0, 1.0, 270.0, 'hfoo')\n"   // 6 skin, player
           "    call BlzCreateItemWithSkin('ratc', 0.0, 0.0, 'ratc')\n"                          // 7 skin
           "    call BlzFrameSetVisible(gg_frame, true)\n"                                       // 8 commented
           "    if GroupAddUnit(bj_lastCreatedGroup, u) then\n"                                  // 9 group result
           "    endif\n"                                                                         // 10
           "    set gg_frame = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\n"                     // 11 function, global
           "    call DoNothing((\n"                                                              // 12 unparsable
           "endfunction\n"                                                                       // 13
           "function InitAllyPriorities takes nothing returns nothing\n"                         // 14
           "    call SetEnemyStartLocPrioCount(0, 1)\n"                                          // 15 removed
           "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_HIGH)\n"                         // 16 removed
           "    call SetStartLocPrioCount(12, 1)\n"                                              // 17 setup
           "endfunction\n"                                                                       // 18
           "function config takes nothing returns nothing\n"                                     // 19
           "    call SetPlayers(24)\n"                                                           // 20 setup
           "    call SetTeams(24)\n"                                                             // 21 setup
           "    call DefineStartLocation(12, 0.0, 0.0)\n"                                        // 22 setup
           "    call SetPlayerSlotAvailable(Player(13), MAP_CONTROL_USER)\n"                     // 23 setup
           "endfunction\n";                                                                      // 24
}

// Unlike script132 this one has no unparsable line and ends its lines with a carriage return and
// line feed. Slot 12, one past the last player slot of 1.26, appears as a player, in a priority
// list and as a start location.
std::string meleeScript132() {
    return "globals\r\n"
           "endglobals\r\n"
           "function CreateUnitsForPlayer0 takes nothing returns nothing\r\n"
           "    local player p = Player(0)\r\n"
           "    local unit u\r\n"
           "    set u = BlzCreateUnitWithSkin(p, 'hpea', -1.0, 2.0, 270.0, 'hpea')\r\n"
           "    set u = BlzCreateUnitWithSkin(p, 'htow', 0.0, 0.0, 270.0, 'htow')\r\n"
           "endfunction\r\n"
           "function InitCustomPlayerSlots takes nothing returns nothing\r\n"
           "    call SetPlayerStartLocation(Player(0), 0)\r\n"
           "    call SetPlayerStartLocation(Player(12), 12)\r\n"
           "    call SetPlayerColor(Player(12), ConvertPlayerColor(12))\r\n"
           "endfunction\r\n"
           "function InitAllyPriorities takes nothing returns nothing\r\n"
           "    call SetStartLocPrioCount(0, 1)\r\n"
           "    call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)\r\n"
           "    call SetEnemyStartLocPrioCount(0, 1)\r\n"
           "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)\r\n"
           "endfunction\r\n"
           "function main takes nothing returns nothing\r\n"
           "    call CreateUnitsForPlayer0()\r\n"
           "endfunction\r\n"
           "function config takes nothing returns nothing\r\n"
           "    call SetPlayers(24)\r\n"
           "    call SetTeams(24)\r\n"
           "    call DefineStartLocation(0, 0.0, 0.0)\r\n"
           "    call DefineStartLocation(12, 64.0, 64.0)\r\n"
           "    call InitCustomPlayerSlots()\r\n"
           "    call InitAllyPriorities()\r\n"
           "endfunction\r\n";
}

// The catalogues differ in BlzDoNothingNew alone, which map132 uses as its function unknown to
// 1.26. It must stand in this one, because the converter stops on a function the 1.32 catalogue
// lacks.
std::string catalogueText132() { return "[TriggerActions]\nDoNothing=0\nBlzDoNothingNew=0\n"; }
std::string catalogueText126() { return "[TriggerActions]\nDoNothing=0\n"; }

std::vector<ArchiveEntry> map126() {
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, "war3map.w3i", mapInfo({}));
    setEntry(entries, "war3map.j", script126());
    return entries;
}

std::vector<ArchiveEntry> map132() {
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    MapInfoFile info;
    info.format = 31;
    info.editorVersion = 6105;
    info.players = slots0To23();
    setEntry(entries, "war3map.w3i", mapInfo(info));
    setEntry(entries, "war3map.wtg", treeTriggers("BlzDoNothingNew"));
    setEntry(entries, "war3map.wct", newerCustomText());
    std::vector<PlacedUnit> placed;
    for (std::int32_t player = 0; player < 24; ++player) placed.push_back({"sloc", player});
    // Player 13 is an ordinary slot in 1.32 but a neutral player in 1.26, whose own slots end at
    // 11; player 1 means the same in both.
    placed.push_back({"hfoo", 13});
    placed.push_back({"hfoo", 1});
    placed.push_back({"ncop", 27});  // a neutral player's unit of the 24-slot editors
    setEntry(entries, "war3mapUnits.doo", units(placed, true));
    setEntry(entries, "war3map.doo", doodads(true));
    setEntry(entries, "war3map.w3c", cameras(true));
    // The paths mix both slash directions and both sound formats, with one imported file among
    // them.
    setEntry(entries, "war3map.w3s",
             sounds(3, {"Sound/Interface/QuestNew.flac", "war3mapImported\\horn.wav",
                        "Units/Human/Footman/Attack.flac"}));
    setEntry(entries, "war3mapSkin.txt", "[Default]\r\n");
    setEntry(entries, "war3map.j", script132());
    return entries;
}

std::vector<ArchiveEntry> meleeMap132() {
    std::vector<ArchiveEntry> entries = map132();
    setEntry(entries, "war3map.j", meleeScript132());
    return entries;
}

std::vector<ArchiveEntry> meleeMap20() {
    std::vector<ArchiveEntry> entries = meleeMap132();
    // The info is built anew, not taken over from map132, so the players have to be set again.
    MapInfoFile info;
    info.format = 33;
    info.editorVersion = 6117;
    info.gameMajor = 2;
    info.gameMinor = 0;
    info.flags = 0x00780000u;  // forced default, maximum and minimum zoom
    info.players = slots0To23();
    setEntry(entries, "war3map.w3i", mapInfo(info));
    // Both files describe the same custom unit, since neither call passes an id of its own, and
    // each holds a different field of it.
    setEntry(entries, "war3map.w3u", unitObjects(3, "umvs"));
    setEntry(entries, "war3mapSkin.w3u", unitObjects(3, "unam"));
    setEntry(entries, "war3map.w3t", objectData(3));
    setEntry(entries, "war3mapSkin.w3t", objectData(3));
    // 0x00CF splits into 0x0F for the tile type and 0xC0 for the two flags. Type 15 needs the 16
    // ground types, being the index of the last.
    setEntry(entries, "war3map.w3e", terrain(12, 16, 0x00CF));  // tile type 15, ramp and blight
    return entries;
}

std::vector<ArchiveEntry> map1310() {
    std::vector<ArchiveEntry> entries = map126();
    MapInfoFile info;
    info.format = 27;
    info.editorVersion = 6071;
    info.gameMinor = 31;
    setEntry(entries, "war3map.w3i", mapInfo(info));
    // DoNothing is in both catalogues, so no action has to be disabled, and what sets this file
    // apart is its marker, which only the full conversion takes.
    setEntry(entries, "war3map.wtg", treeTriggers("DoNothing", kTreeMarker1310));
    setEntry(entries, "war3map.wct", customText1310());
    return entries;
}

}  // namespace w3x::testing::check
