#pragma once

#include <functional>
#include <string_view>

namespace w3x {

// Prints one line of Windows-1251 text to standard output: the text, a line
// end, a flush. The tool writes nothing to standard error.
void printLine(std::string_view text);

// Where lines of console text go, one call a line without its line end: the
// console's printLine, or whatever a caller collects them in.
using LinePrinter = std::function<void(std::string_view line)>;

}  // namespace w3x
