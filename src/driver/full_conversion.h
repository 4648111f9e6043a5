#pragma once

// The full conversion (w3x126 --full MAP): everything a plain run does, then
// the map files that decide whether 1.26 can play the map as it is, not only
// open it in the editor. The sound list is brought to the version 1.26
// reads, and the map script loses what 1.26 would refuse to compile: the
// ...WithSkin natives become their 1.26 counterparts, calls 1.26 lacks are
// commented out, other uses of what 1.26 lacks get stand-ins the script
// declares, and the script's own player setup follows the slots that the
// map information conversion removed. Maps of the 1.31.0 and the 1.33
// to 2.0 editors convert too: their map information and trigger files are
// read in their own layouts, object data of format 3 (and the skin files
// those editors split from it) becomes format 2, and terrain of version 12
// becomes version 11.
//
// What the steps do is decided by the same survey of the map that the check
// report (--check) is made from, taken before the plain entries change the
// map, so that the summary printed at the end and the report agree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/full_summary.h"
#include "check/map_survey.h"
#include "driver/archive.h"
#include "driver/map_files.h"
#include "driver/map_header.h"
#include "objects/object_data.h"

namespace w3x {

class FullConversion {
public:
    // Surveys the copy as it still is (the input's bytes); the catalogues
    // are loaded by then.
    FullConversion(const ArchiveHandle& archive, const std::string& mapPath);

    // The line the walk prints in place of the step of `entry` when it is a
    // file only the editor reads that the survey found missing or no file
    // of its kind (map_survey.h, editorFiles): the file is left as it is.
    // Empty for every other entry.
    std::string leftAsIsLine(std::string_view entry) const;

    // The steps of `row`'s file under the full conversion, in their order,
    // as the survey found the archive holding it (map_files.h):
    //   - the file merged into it (the skin file of an object data file), when
    //     the object data file is of format 3 or has a skin file: the object
    //     data file is brought to format 2 with the skin file merged in (a
    //     skin file without its object data file stops the run there);
    //   - the row's converter of the full conversion, for every file the
    //     archive holds, but for a file only the editor reads that is missing
    //     or no file of its kind (which leftAsIsLine's line stands in for),
    //     and a file the row converts only of a version ConvertedByFull; for
    //     a row whose entries come from a function (the models), each entry
    //     the survey found the converter writing as version 800;
    //   - the JASS script's, rewritten for 1.26 (a Lua map has none), which
    //     the full conversion makes itself: it needs the survey's player
    //     slots, and keeps what it changed for the summary.
    std::vector<EntryStep> stepsOf(const MapFileRow& row);

    // The map header of the converted map (driver/map_header.h), from the
    // converted war3map.w3i in `archive` and the map's string table; read
    // once every step is done, before the archive is closed.
    MapHeader mapHeader(const ArchiveHandle& archive) const;

    // The summary before "Завершено!", on the converted map at
    // `convertedMapPath`; its pointer to the report is "w3x126 --check "
    // followed by `checkArguments`.
    void printSummary(const std::string& convertedMapPath, const std::string& checkArguments) const;

private:
    std::optional<EntryStep> mergeStepOf(const MapFileRow& row) const;
    std::optional<EntryStep> scriptStep();

    MapSurvey survey_;
    FullConversionCounts counts_;
};

}  // namespace w3x
