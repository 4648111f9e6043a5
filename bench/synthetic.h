#pragma once

// Large synthetic map files for the benchmarks, written with the map
// builder in the layouts a 1.32 map has (game version 1.32, editor 6114).

#include <string>

namespace w3x::bench {

std::string synthesizeMapInfo(int randomTables, int rowsPerTable);
std::string synthesizeTriggers(int triggers, int entriesPerTrigger);
std::string synthesizeCustomText(int triggers);
// Every trigger converted to script text of about bytesEach bytes.
std::string synthesizeCustomScripts(int triggers, int bytesEach);
std::string synthesizeDoodads(int doodads);
std::string synthesizeUnits(int units);
std::string synthesizeCameras(int cameras);
std::string synthesizeUnitObjects(int objects);

// TriggerData text naming the functions the synthetic triggers use; the 1.26
// one lacks BlzSetUnitMaxHP.
std::string synthesizeCatalogue(bool for132);
// A TriggerData file of the editor's size and shape (about 1 MB for 5,000
// functions): the names above, then sections of definitions, each with its
// hidden companion lines.
std::string synthesizeTriggerData(int functions, bool for132);

}  // namespace w3x::bench
