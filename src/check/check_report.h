#pragma once

// The check report (w3x126 --check MAP): what game version 1.26 will still
// reject in a map, read-only. One finding a line, with a tag in front that
// says what it means for 1.26 and whether the plain run or the full
// conversion (--full) fixes it. The same findings give the full conversion's
// summary its count of what remains.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "check/map_survey.h"

namespace w3x {

enum class FindingTag {
    Fine,         // a file 1.26 reads as the map holds it
    Error,        // 1.26 refuses or breaks on it, and no conversion of this tool changes that
    FixedByRun,   // 1.26 would refuse it; the plain run fixes it (and so does --full)
    FixedByFull,  // 1.26 would refuse it; --full fixes it, the plain run does not
    Warning,      // 1.26 loads the map, but something in it will not work there
    Information,  // harmless, or left as it is on purpose
};

// Errors of every kind, those the conversions fix included.
bool isError(FindingTag tag);

struct Finding {
    FindingTag tag;
    std::string text;  // Windows-1251 bytes, without the tag
};

// Every finding of the survey, in the order of the report.
std::vector<Finding> findingsOf(const MapSurvey& survey);

// The report line of a finding: its tag, a space, its text.
std::string reportLine(const Finding& finding);

// The exit statuses of --check.
inline constexpr int kCheckNothingFound = 0;  // no error listed: 1.26 loads and runs the map
inline constexpr int kCheckErrorsFound = 1;   // at least one error, fixed by a conversion or not
inline constexpr int kCheckMapUnreadable = 2; // not an archive, a damaged entry or file
inline constexpr int kCheckCataloguesMissing = 3;  // --check --full: a TriggerData file the conversion needs is missing

// The largest map file that 1.26 lets a player host in a multiplayer game
// (later patches raised the limit). A larger map still loads in a single
// player game and in the editor.
inline constexpr std::uintmax_t kLargestHostableMapBytes = 8u * 1024 * 1024;

// The whole of --check: opens the map read-only, surveys it, prints the
// report (a header line, the findings, a summary and a verdict) and returns
// the exit status. A map that cannot be read gets the tool's usual message
// for it, alone, and status 2. Writes no file, copies nothing, never pauses.
// With cataloguesLoaded, the GUI triggers are walked with the catalogues
// that the caller has loaded. The header names shownPath, or mapPath when it
// is empty (a report on a temporary file can name the map it stands for).
int checkMap(const std::string& mapPath, bool cataloguesLoaded, const std::string& shownPath = {});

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
void printFullSummary(const MapSurvey& inputSurvey, const FullConversionCounts& counts,
                      const std::string& checkArguments, std::uintmax_t convertedMapBytes);

}  // namespace w3x
