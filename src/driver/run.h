#pragma once

#include <string>

namespace w3x {

// The whole run, from the command line to "Завершено!". Returns the process
// status, which is 0 on every path: the console alone tells success from
// failure.
int runTool(int argc, char** argv);

// The converted copy's name for a map path: NAME_CONVERTED.w3x (or .w3m)
// beside the map. Stops the run when the path does not end in ".w3x" or ".w3m"
// (in that case; upper-case extensions are not maps).
std::string convertedCopyPath(const std::string& mapPath);

// Checks the map path's extension and that the converted copy's name could
// be replaced, copies the map into a temporary file beside that name and
// makes mapPath the temporary's path. The run puts it under the name once the
// conversion is complete.
void saveBackup(std::string& mapPath);

}  // namespace w3x
