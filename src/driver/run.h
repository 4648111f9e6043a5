#pragma once

#include <string>

namespace w3x {

// The whole run, from the command line to "Завершено!". Returns the process
// status, which is 0 on every path: the console alone tells success from
// failure.
int runTool(int argc, char** argv);

// Checks the map path's extension, copies the map next to it as
// NAME_CONVERTED.w3x (or .w3m) and makes mapPath the copy's path.
void saveBackup(std::string& mapPath);

}  // namespace w3x
