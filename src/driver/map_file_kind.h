#pragma once

// Which converter a map entry is handed to. The values are fixed.

namespace w3x {

class CStreamReader;

enum class MapFileKind {
    Cameras = 0,             // war3map.w3c
    CustomTextTriggers = 1,  // war3map.wct
    Triggers = 2,            // war3map.wtg
    MapInformation = 3,      // war3map.w3i
    Doodads = 4,             // war3map.doo
    Units = 5,               // war3mapUnits.doo
    UnitObjects = 6,         // war3map.w3u
};

// Runs the converter of `kind` on the entry's stream.
void convertMapFile(MapFileKind kind, CStreamReader& stream);

}  // namespace w3x
