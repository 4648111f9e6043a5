#pragma once

// The full conversion (w3x126 --full MAP): everything a plain run does, then
// the two map files that decide whether 1.26 can play the map as it is, not
// only open it in the editor. The sound list is brought to the version 1.26
// reads, and the map script loses what 1.26 would refuse to compile: the
// ...WithSkin natives become their 1.26 counterparts, calls 1.26 lacks are
// commented out, and the script's own player setup follows the slots that
// the map information conversion removed.
//
// What the steps do is decided by the same survey of the map that the check
// report (--check) is made from, taken before the plain entries change the
// map, so that the summary printed at the end and the report agree.

#include <string>

#include "check/check_report.h"
#include "check/map_survey.h"
#include "driver/archive.h"

namespace w3x {

class FullConversion {
public:
    // Surveys the copy as it still is (the input's bytes); the catalogues
    // are loaded by then.
    FullConversion(const ArchiveHandle& archive, const std::string& mapPath);

    // The sound list and the map script, each through the four stages of the
    // pipeline, when the archive holds them. Runs after the plain entries,
    // before the archive is compacted.
    void convertExtraEntries(ArchiveHandle& archive);

    // The summary before "Завершено!".
    void printSummary(const std::string& convertedMapPath) const;

private:
    MapSurvey survey_;
    FullConversionCounts counts_;
};

}  // namespace w3x
