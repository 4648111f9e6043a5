#pragma once

// A 1.31.0 melee map's trigger pair (marker 0x80000001): the tree file, the
// custom text, what each converts to, and the catalogues that know its names.
// Shared by the converters' tests and the run through the real binary.

#include <cstdint>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "trigger_fixtures.h"
#include "triggers/catalogue_set.h"

namespace w3x::testing {

using mapbuilder::ByteWriter;

inline constexpr std::uint32_t kMarker1310 = 0x80000001u;
inline constexpr std::uint32_t kMarker132 = 0x80000004u;

// What a 1.31.0 melee map publishes: game version 1.31 (w3i format 27), editor 6071.
inline constexpr std::int32_t kGame131 = 131;
inline constexpr std::int32_t kEditor1310 = 6071;

// The melee map's initialisation trigger: one event and eight actions, none
// with parameters.
inline const std::vector<const char*> kMeleeActions = {
    "MeleeStartingVisibility", "MeleeStartingHeroLimit", "MeleeGrantHeroItems", "MeleeStartingResources",
    "MeleeClearExcessUnits",   "MeleeStartingUnits",     "MeleeStartingAI",     "MeleeInitVictoryDefeat"};

inline void installMeleeCatalogues() {
    TriggerCatalogue catalogue = {{"MapInitializationEvent", 0}};
    for (const char* action : kMeleeActions) catalogue.emplace(action, 0);
    setCatalogues(catalogue, catalogue);
}

inline void writeMeleeEntries(ByteWriter& w) {
    w.i32(0).text("MapInitializationEvent").i32(1).i32(0);
    for (const char* action : kMeleeActions) w.i32(2).text(action).i32(1).i32(0);
}

inline constexpr char kCategory[] = "Initialization";
inline constexpr char kTrigger[] = "Melee Initialization";
inline constexpr char kDescription[] = "Default melee game initialization for all players";
// Element ids with the element's type index in the top byte.
inline constexpr std::int32_t kCategoryId = 0x02000000;
inline constexpr std::int32_t kTriggerId = 0x03000000;

// The tree file of a melee map under `marker`, sub-version 7: one category
// holding one GUI trigger. As 1.31.0 wrote it, the header's category count
// is 0 although the category exists; its trigger count is 1.
inline std::string meleeTriggers(std::uint32_t marker) {
    ByteWriter w;
    w.raw("WTG!").u32(marker).i32(7);
    // Per element type 1, 2, 4, ..., 128: element count, deleted count (no ids).
    w.i32(0).i32(0).i32(0).i32(0);
    w.i32(0).i32(0);  // categories: 0, although there is one
    w.i32(1).i32(0);  // triggers
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    w.i32(0).i32(0);
    w.i32(2);  // game version
    w.i32(0);  // variables
    w.i32(3);  // elements, the root included
    w.i32(0).i32(0).text("").i32(0).i32(0).i32(0);
    w.i32(4).i32(kCategoryId).text(kCategory).i32(0).i32(0).i32(0);
    w.i32(8).text(kTrigger).text(kDescription).i32(0).i32(kTriggerId);
    w.i32(1).i32(0).i32(0).i32(0).i32(kCategoryId).i32(9);
    writeMeleeEntries(w);
    return w.bytes();
}

inline std::string meleeTriggersConverted() {
    ByteWriter w;
    w.raw("WTG!").i32(7);
    w.i32(1).i32(0).text(kCategory).i32(0);
    w.i32(2);
    w.i32(0);
    w.i32(1);
    w.text(kTrigger).text(kDescription).i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(9);
    writeMeleeEntries(w);
    return w.bytes();
}

// A header comment of the melee file's length: 148 bytes and its zero.
inline const std::string kHeaderComment =
    "Enter code to be included in the map script after the global variable declarations here. "
    "Functions defined here may be called from all the triggers.";

// The custom text of the melee map: the header comment, no header text
// (size 0), then 1, 0, 0, 0. 177 bytes in all.
inline ByteWriter meleeCustomTextFront() {
    return ByteWriter().u32(kMarker1310).i32(1).text(kHeaderComment).i32(0);
}

inline std::string meleeCustomText() { return meleeCustomTextFront().i32(1).i32(0).i32(0).i32(0).bytes(); }

inline std::string meleeCustomTextConverted() {
    return ByteWriter().i32(1).text(kHeaderComment).i32(0).i32(1).i32(0).bytes();
}

}  // namespace w3x::testing
