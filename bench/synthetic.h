#pragma once

// Large synthetic map files for the benchmarks, written with the map
// builder in the layouts a 1.32 map has (game version 1.32, editor 6114).

#include <string>

namespace w3x::bench {

std::string synthesizeMapInfo(int randomTables, int rowsPerTable);
std::string synthesizeTriggers(int triggers, int entriesPerTrigger);
std::string synthesizeCustomText(int triggers);
std::string synthesizeDoodads(int doodads);
std::string synthesizeUnits(int units);
std::string synthesizeCameras(int cameras);
std::string synthesizeUnitObjects(int objects);

// TriggerData text naming the functions the synthetic triggers use; the 1.26
// one lacks BlzSetUnitMaxHP.
std::string synthesizeCatalogue(bool for132);

}  // namespace w3x::bench
