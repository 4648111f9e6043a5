#pragma once

#include <string>

namespace w3x {

// The whole run, from the command line to "Завершено!". Returns the process
// status. A conversion (plain or --full), --help and --version return 0
// whatever happens: the console alone tells success from failure. --check
// returns the report's verdict (check/check_map.h): 0 when it lists no
// error, 1 when it lists one or more, 2 when there is no map or it cannot be
// read or converted, and with --full 3 when a trigger catalogue the
// conversion needs is missing.
int runTool(int argc, char** argv);

// The converted copy's name for a map path: NAME_CONVERTED.w3x (or .w3m)
// beside the map. Stops the run when the path does not end in ".w3x" or ".w3m",
// in that letter case: upper-case extensions are not taken as maps. A path
// too short to hold an extension stops it with the general message.
std::string convertedCopyPath(const std::string& mapPath);

// Checks the map path's extension and that the converted copy's name could
// be replaced, copies the map into a temporary file beside that name and
// makes mapPath the temporary's path. The run puts it under the name once the
// conversion is complete.
void saveBackup(std::string& mapPath);

}  // namespace w3x
