#pragma once

// The rewriter's tables of game names: which natives and setup functions the
// rules of script_rewrite.h treat apart, and what they become in 1.26. The
// planner (script_rewrite.cpp) applies them; the names 1.26 lacks in general
// come from jass_names.h.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "mapinfo/map_versions.h"

namespace w3x::script {

// 1.26 has twelve user slots, 0 to 11, and keeps 12 to 15 for its neutral
// players; the 1.31 editor raised the user slots to 24. The count as the
// literals of the script compare with it, and as the text a lowered
// SetPlayers/SetTeams gets.
inline constexpr auto kSlots126 = static_cast<std::uint32_t>(kPlayerSlots126);
static_assert(kPlayerSlots126 == 12, "kPlayerSlots126Text spells the slot count");
inline constexpr std::string_view kPlayerSlots126Text = "12";

// The functions in which the editor writes the map's player setup.
inline constexpr std::string_view kSetupFunctions[] = {"config", "InitCustomPlayerSlots", "InitCustomTeams",
                                                       "InitAllyPriorities"};

// Added in 1.32 with skins: each is the 1.26 native with one more, last
// parameter, the skin id.
struct SkinNative {
    std::string_view name;
    std::string_view native126;
    std::size_t arguments;  // of the 1.32 native
};
inline constexpr SkinNative kSkinNatives[] = {
    {"BlzCreateUnitWithSkin", "CreateUnit", 6},
    {"BlzCreateItemWithSkin", "CreateItem", 4},
    {"BlzCreateDestructableWithSkin", "CreateDestructable", 7},
    {"BlzCreateDestructableZWithSkin", "CreateDestructableZ", 8},
    {"BlzCreateDeadDestructableWithSkin", "CreateDeadDestructable", 7},
    {"BlzCreateDeadDestructableZWithSkin", "CreateDeadDestructableZ", 8},
};

inline const SkinNative* findSkinNative(std::string_view name) {
    for (const SkinNative& skin : kSkinNatives) {
        if (skin.name == name) return &skin;
    }
    return nullptr;
}

// Enemy start-location priorities, added after 1.26; the melee AI places
// itself without them, so their statements can go.
inline bool isEnemyPriorityCall(std::string_view name) {
    return name == "SetEnemyStartLocPrioCount" || name == "SetEnemyStartLocPrio";
}

// The natives whose first argument is a player slot number.
inline bool takesSlotFirst(std::string_view name) {
    return name == "DefineStartLocation" || name == "SetStartLocPrioCount" || name == "SetStartLocPrio";
}

// SetStartLocPrio(slot, index, other slot, priority): the native whose third
// argument is a player slot number too.
inline bool takesSlotThird(std::string_view name) { return name == "SetStartLocPrio"; }

// The setup natives whose one argument is a count of players or teams.
inline bool setsSlotCount(std::string_view name) { return name == "SetPlayers" || name == "SetTeams"; }

// GroupAddUnit and GroupRemoveUnit return a boolean in 1.32 (whether the unit
// was added or removed) and nothing in 1.26; where the result is used, a
// stand-in of this name's suffix computes it with 1.26 natives
// (script_stand_ins.h writes them).
inline bool isGroupNative(std::string_view name) { return name == "GroupAddUnit" || name == "GroupRemoveUnit"; }
inline constexpr std::string_view kGroupStandInSuffix = "_1_26";
inline constexpr std::string_view kGroupStandIns[] = {"GroupAddUnit_1_26", "GroupRemoveUnit_1_26"};
inline constexpr std::size_t kGroupStandInCount = std::size(kGroupStandIns);

// The index of a group stand-in in kGroupStandIns; npos for any other name.
inline std::size_t groupStandInIndex(std::string_view name) {
    for (std::size_t i = 0; i < kGroupStandInCount; ++i) {
        if (kGroupStandIns[i] == name) return i;
    }
    return std::string_view::npos;
}

}  // namespace w3x::script
