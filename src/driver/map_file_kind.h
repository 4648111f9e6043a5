#pragma once

// The kinds of map file a run converts, one row each in the table of map
// files (map_files.h). The values are fixed: they are the rows' order.

#include <cstddef>

namespace w3x {

class CStreamReader;

enum class MapFileKind {
    Cameras = 0,                // war3map.w3c
    CustomTextTriggers = 1,     // war3map.wct
    Triggers = 2,               // war3map.wtg
    MapInformation = 3,         // war3map.w3i
    Doodads = 4,                // war3map.doo
    Units = 5,                  // war3mapUnits.doo
    UnitObjects = 6,            // war3map.w3u
    ItemObjects = 7,            // war3map.w3t
    DestructableObjects = 8,    // war3map.w3b
    DoodadObjects = 9,          // war3map.w3d
    AbilityObjects = 10,        // war3map.w3a
    BuffObjects = 11,           // war3map.w3h
    UpgradeObjects = 12,        // war3map.w3q
    Terrain = 13,               // war3map.w3e
    SoundList = 14,             // war3map.w3s
    Script = 15,                // war3map.j or Scripts\war3map.j
    Models = 16,                // every .mdx entry
};

inline constexpr std::size_t kMapFileKindCount = 17;

// Runs the plain run's converter of `kind` on the entry's stream; `kind` is
// one that the plain run converts.
void convertMapFile(MapFileKind kind, CStreamReader& stream);

}  // namespace w3x
