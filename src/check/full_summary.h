#pragma once

// The summary that a full conversion (w3x126 --full MAP) prints at its end:
// what the script step changed, counted from the rewrite's plan, and what
// the check report would still find in the converted map.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/map_survey.h"
#include "driver/console.h"
#include "script/script_rewrite.h"

namespace w3x {

// What the script step of a full conversion did, for its summary; each
// number counts one thing.
struct FullConversionCounts {
    bool jassScript = false;                 // the map has a JASS script, which was rewritten
    std::size_t callsRewritten = 0;          // ...WithSkin calls made 1.26 calls
    std::size_t statementsRemoved = 0;       // enemy start-location priority calls
    std::size_t missingCallsCommented = 0;   // call statements of functions 1.26 lacks
    std::size_t argumentCallsCommented = 0;  // call statements of 1.26 functions with arguments 1.26 lacks
    std::size_t setupCallsCommented = 0;     // setup calls of slots 12 and up
    std::size_t countsLowered = 0;           // SetPlayers/SetTeams brought down to 12
    std::size_t standInFunctions = 0;        // stand-ins answering with a neutral value, and their uses
    std::size_t standInFunctionUses = 0;
    std::size_t standInGlobals = 0;
    std::size_t standInGlobalUses = 0;
    std::size_t typesAsHandle = 0;           // distinct types 1.26 lacks, written handle, and their uses
    std::size_t typeUses = 0;
    std::size_t groupResults = 0;            // GroupAddUnit/GroupRemoveUnit results from their exact stand-ins
    std::size_t initialValuesNeutral = 0;    // globals' initial values made neutral
    // What no longer does anything in 1.26: the names, each with how many
    // statements or uses, in the order met.
    std::vector<std::pair<std::string, std::size_t>> doNothing;
};

// The counts of the plan that the full conversion applied to the script.
FullConversionCounts fullConversionCounts(const script::ScriptPlan& plan);

// The summary that a full conversion prints before "Завершено!": one line
// per kind of change, then the number of errors that remain (those of the
// input's survey that neither conversion fixes), pointing to
// "w3x126 --check " followed by `checkArguments` (the converted map's path,
// as the user's shell takes it), or the one line that nothing remains; then
// the warning of a converted map of more than kLargestHostableMapBytes.
// Every line goes to `print`: the console's printLine, or a collector.
void printFullSummary(const MapSurvey& inputSurvey, const FullConversionCounts& counts,
                      const std::string& checkArguments, std::uintmax_t convertedMapBytes,
                      const LinePrinter& print);

}  // namespace w3x
