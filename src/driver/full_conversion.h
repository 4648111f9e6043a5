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

    // The steps of the full conversion's own, each when the survey found the
    // archive holding its file in a version that needs it; nothing when it
    // does not. The object data file of `row` of format 3, or one with a
    // skin file, is brought to format 2 with the skin file merged in (a skin
    // file without its object data file stops the run there). The unit
    // object data's step comes before the plain run's own; the others follow
    // the plain entries.
    std::optional<EntryStep> objectDataStep(const MapFileRow& row) const;
    // A terrain of version 12 becomes version 11.
    std::optional<EntryStep> terrainStep() const;
    // The sound list, when the archive holds one, at the version 1.26 reads.
    EntryStep soundListStep() const;
    // The JASS script, rewritten for 1.26; a Lua map has none to rewrite.
    std::optional<EntryStep> scriptStep();

    // The map header of the converted map (driver/map_header.h), from the
    // converted war3map.w3i in `archive` and the map's string table; read
    // once every step is done, before the archive is closed.
    MapHeader mapHeader(const ArchiveHandle& archive) const;

    // One step for each model entry of a version above 800 that the survey
    // found the model converter writing as version 800 (models/mdx_model.h),
    // in the survey's order; a model it leaves as it is gets none.
    std::vector<EntryStep> modelSteps() const;

    // The summary before "Завершено!", on the converted map at
    // `convertedMapPath`; its pointer to the report is "w3x126 --check "
    // followed by `checkArguments`.
    void printSummary(const std::string& convertedMapPath, const std::string& checkArguments) const;

private:
    MapSurvey survey_;
    FullConversionCounts counts_;
};

}  // namespace w3x
