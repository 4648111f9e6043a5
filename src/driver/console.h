#pragma once

#include <string_view>

namespace w3x {

// Prints one line of Windows-1251 text to standard output: the text, a line
// end, a flush. The tool writes nothing to standard error.
void printLine(std::string_view text);

}  // namespace w3x
