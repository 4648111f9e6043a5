#include "check/check_map.h"

#include <algorithm>
#include <vector>

#include "check/check_report.h"
#include "check/map_survey.h"
#include "check/report_messages.h"
#include "check/report_text.h"
#include "driver/archive.h"
#include "driver/cp1251.h"
#include "driver/failure_report.h"
#include "driver/messages.h"
#include "driver/platform.h"

namespace w3x {

namespace {

namespace text = report_messages;

// `plainRunStops`: a plain run stops on a file only the editor reads, which
// a full conversion leaves as it is; errors that the plain run would fix are
// then fixed only by --full.
void printReport(const std::string& shownPath, const std::vector<Finding>& findings, bool plainRunStops,
                 const LinePrinter& print) {
    print(fillIn(text::kHeader, {cp1251::fromUtf8(shownPath)}));
    for (const Finding& finding : findings) print(reportLine(finding));

    const std::size_t byRun = countTagged(findings, FindingTag::FixedByRun);
    const std::size_t byFull = countTagged(findings, FindingTag::FixedByFull);
    const std::size_t remaining = countTagged(findings, FindingTag::Error);
    print(fillIn(text::kSummary, {number(byRun + byFull + remaining), number(byRun), number(byFull),
                                  number(remaining), number(countTagged(findings, FindingTag::Warning))}));
    if (remaining > 0) {
        print(text::kVerdictRemains);
    } else if (byFull > 0 || (byRun > 0 && plainRunStops)) {
        print(text::kVerdictFixedByFull);
    } else if (byRun > 0) {
        print(text::kVerdictFixedByRun);
    } else {
        print(text::kVerdictClean);
    }
}

}  // namespace

int checkMap(const std::string& mapPath, bool cataloguesLoaded, const std::string& shownPath,
             const LinePrinter& print) {
    int status = kCheckMapUnreadable;
    // The report is printed only once the whole map has been read, so that a
    // map that cannot be read shows its message alone.
    reportingFailures(
        [&] {
            // StormLib, asked to open a file that is not there, closes
            // descriptor 0 on its way out (standard input, or whatever took
            // its number); a file that cannot be read is refused before it
            // gets that far.
            if (platform::readFileStart(mapPath, 1).empty()) fatalError(messages::kOpenArchiveFailed);
            const ArchiveHandle archive = openMapArchiveReadOnly(mapPath);
            const MapSurvey survey = surveyMap(archive, mapPath, cataloguesLoaded);
            const std::vector<Finding> findings = findingsOf(survey);
            const std::vector<EditorFile> editorFilesOfMap = editorFiles(survey);
            const bool plainRunStops = std::any_of(editorFilesOfMap.begin(), editorFilesOfMap.end(), plainRunStopsOn);
            printReport(shownPath.empty() ? mapPath : shownPath, findings, plainRunStops, print);
            const bool errors =
                std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return isError(f.tag); });
            status = errors ? kCheckErrorsFound : kCheckNothingFound;
        },
        print);
    return status;
}

}  // namespace w3x
