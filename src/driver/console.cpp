/*
 * Passes each line on to the platform layer's console writer.
 */
#include "driver/console.h"

#include "driver/platform.h"

namespace w3x {

void printLine(std::string_view text) { platform::writeConsoleLine(text); }

}  // namespace w3x
