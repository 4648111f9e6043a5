#pragma once

// The whole of --check on one map: the survey, the findings and the report
// printed from them, or the one message of a map that cannot be read.

#include <string>

#include "driver/console.h"

namespace w3x {

// The exit statuses of --check.
inline constexpr int kCheckNothingFound = 0;  // no error listed: 1.26 loads and runs the map
inline constexpr int kCheckErrorsFound = 1;   // at least one error, fixed by a conversion or not
inline constexpr int kCheckMapUnreadable = 2; // not an archive, a damaged entry or file
inline constexpr int kCheckCataloguesMissing = 3;  // --check --full: a TriggerData file the conversion needs is missing

// Opens the map read-only, surveys it, prints the report (a header line,
// the findings, a summary and a verdict) and returns the exit status. A map
// that cannot be read gets the tool's usual message for it, alone, and
// status 2. Writes no file, copies nothing, never pauses. With
// cataloguesLoaded, the GUI triggers are walked with the catalogues that the
// caller has loaded. The header names shownPath, or mapPath when it is empty
// (a report on a temporary file can name the map it stands for). Every line
// goes to `print`, the console unless the caller collects them.
int checkMap(const std::string& mapPath, bool cataloguesLoaded, const std::string& shownPath = {},
             const LinePrinter& print = printLine);

}  // namespace w3x
