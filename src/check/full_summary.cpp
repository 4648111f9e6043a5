/*
 * Turns the plan of a script rewrite into counts, then prints those counts with what the input
 * map's survey says of its models and remaining errors. The two public functions meet in
 * FullConversionCounts: one fills it from a plan, the other only reads it, so a default one stands
 * for a map without a JASS script. The printed errors come from the survey of the input, not from
 * a new look at the converted map. Names pass from UTF-8 to Windows-1251 as they are filled into a
 * message.
 */
#include "check/full_summary.h"

#include <algorithm>
#include <optional>

#include "check/check_report.h"
#include "check/report_messages.h"
#include "check/report_text.h"
#include "driver/cp1251.h"

namespace w3x {

namespace {

namespace text = report_messages;

// The models above version 800: how many were written as 800, how many left
// (each with why, from the report's reasons); nothing for a map without any.
void printModelLines(const MapSurvey& inputSurvey, const LinePrinter& print) {
    std::size_t written = 0;
    std::vector<std::string> left;
    // Models of version 800 or lower are skipped and count on neither side. Any outcome other than
    // Written800 counts as left, so the two numbers add up to the models above 800.
    for (const ModelSurvey& model : inputSurvey.models) {
        if (model.version <= kModelVersion800) continue;
        if (model.examination.conversion.outcome == ModelConversion::Written800) {
            ++written;
        } else {
            left.push_back(fillIn(text::kFullModelLeft, {cp1251::fromUtf8(model.entry),
                                                         modelLeftReason(model.examination.conversion.why)}));
        }
    }
    if (written == 0 && left.empty()) return;
    print(fillIn(text::kFullModels, {number(written), number(left.size())}));
    if (!left.empty()) print(fillIn(text::kFullModelsLeft, {firstPlaces(left)}));
}

}  // namespace

FullConversionCounts fullConversionCounts(const script::ScriptPlan& plan) {
    using script::FindingKind;
    const auto count = [&plan](FindingKind kind) { return script::countFindings(plan, kind); };
    FullConversionCounts counts;
    counts.jassScript = true;
    counts.callsRewritten = count(FindingKind::SkinNativeReplaced);
    counts.statementsRemoved = count(FindingKind::PriorityCallRemoved);
    counts.missingCallsCommented = count(FindingKind::MissingCallCommented);
    counts.argumentCallsCommented = count(FindingKind::ArgumentCallCommented);
    counts.setupCallsCommented = count(FindingKind::SetupSlotCallCommented);
    counts.countsLowered = count(FindingKind::SetupCountLowered);
    counts.standInFunctionUses = count(FindingKind::StandInFunctionUsed);
    counts.standInGlobals = plan.standInGlobals.size();
    counts.standInGlobalUses = count(FindingKind::StandInGlobalUsed);
    counts.typeUses = count(FindingKind::TypeWrittenAsHandle);
    counts.groupResults = count(FindingKind::GroupResultRedirected);
    counts.initialValuesNeutral = count(FindingKind::InitialValueNeutral);
    // The group stand-ins answer exactly; the others neutrally.
    counts.standInFunctions = static_cast<std::size_t>(
        std::count_if(plan.standInFunctions.begin(), plan.standInFunctions.end(),
                      [](const std::string& name) { return !script::isGroupStandIn(name); }));
    std::vector<std::string> types;
    for (const script::ScriptFinding& finding : plan.findings) {
        if (finding.kind == FindingKind::TypeWrittenAsHandle) {
            // Keeps each type name once: findings for A, B and A give typesAsHandle 2, while
            // typeUses is 3.
            if (std::find(types.begin(), types.end(), finding.name) == types.end()) types.push_back(finding.name);
            continue;
        }
        // What a commented call did, and what a neutral answer serves.
        const bool doesNothing = finding.kind == FindingKind::MissingCallCommented ||
                                 finding.kind == FindingKind::ArgumentCallCommented ||
                                 finding.kind == FindingKind::StandInFunctionUsed ||
                                 finding.kind == FindingKind::StandInGlobalUsed ||
                                 finding.kind == FindingKind::InitialValueNeutral;
        if (!doesNothing) continue;
        // Matched by name alone, so one name met under several of these kinds shares an entry. The
        // linear search in a vector keeps the order of first meeting: X, Y, X becomes X with 2,
        // then Y with 1.
        auto known = std::find_if(counts.doNothing.begin(), counts.doNothing.end(),
                                  [&](const auto& named) { return named.first == finding.name; });
        if (known == counts.doNothing.end()) {
            counts.doNothing.emplace_back(finding.name, 1);
        } else {
            ++known->second;
        }
    }
    counts.typesAsHandle = types.size();
    return counts;
}

void printFullSummary(const MapSurvey& inputSurvey, const FullConversionCounts& counts,
                      const std::string& checkArguments, std::uintmax_t convertedMapBytes,
                      const LinePrinter& print) {
    // Lua is tested first, so the counts are not looked at for such a map, whatever they hold.
    if (hasLuaScript(inputSurvey)) {
        print(text::kFullLua);
    } else if (!counts.jassScript) {
        print(text::kFullNoScript);
    } else {
        // From here to the initial values, every line is printed even when its count is 0; only
        // the list of names below is left out when empty.
        print(fillIn(text::kFullRewritten, {number(counts.callsRewritten)}));
        print(fillIn(text::kFullRemoved, {number(counts.statementsRemoved)}));
        print(fillIn(text::kFullMissingCalls, {number(counts.missingCallsCommented)}));
        print(fillIn(text::kFullArgumentCalls, {number(counts.argumentCallsCommented)}));
        print(fillIn(text::kFullSetupCalls, {number(counts.setupCallsCommented)}));
        print(fillIn(text::kFullLowered, {number(counts.countsLowered)}));
        print(fillIn(text::kFullStandIns, {number(counts.standInFunctions), number(counts.standInFunctionUses),
                                           number(counts.standInGlobals), number(counts.standInGlobalUses)}));
        print(fillIn(text::kFullTypesAsHandle, {number(counts.typesAsHandle), number(counts.typeUses)}));
        print(fillIn(text::kFullGroupResults, {number(counts.groupResults)}));
        print(fillIn(text::kFullInitialValues, {number(counts.initialValuesNeutral)}));
        if (!counts.doNothing.empty()) {
            std::vector<std::string> named;
            for (const auto& [name, count] : counts.doNothing) {
                named.push_back(fillIn(text::kNameWithCount, {cp1251::fromUtf8(name), number(count)}));
            }
            print(fillIn(text::kFullDoNothing, {firstPlaces(named)}));
        }
    }
    printModelLines(inputSurvey, print);
    // Findings tagged as fixed by either conversion, and warnings, are not counted: 2 Error and 5
    // FixedByFull findings give 2.
    const std::size_t remaining = countTagged(findingsOf(inputSurvey), FindingTag::Error);
    if (remaining == 0) {
        print(text::kFullNothingLeft);
    } else {
        print(fillIn(text::kFullRemaining, {number(remaining), cp1251::fromUtf8(checkArguments)}));
    }
    // Judged by the converted map's size and apart from the error count, so it can follow the line
    // that nothing remains. A map of exactly 8388608 bytes gets no warning.
    if (const std::optional<Finding> finding = hostingFinding(convertedMapBytes)) print(reportLine(*finding));
}

}  // namespace w3x
