#include "driver/full_conversion.h"

#include <algorithm>
#include <optional>

#include "check/check_report.h"
#include "check/report_text.h"
#include "driver/console.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_strings.h"
#include "models/mdx_model.h"
#include "objects/object_data.h"
#include "script/script_rewrite.h"

namespace w3x {

namespace {

std::string quotedEntry(std::string_view entry) {
    std::string quoted(1, '"');
    quoted += entry;
    quoted += '"';
    return quoted;
}

}  // namespace

FullConversion::FullConversion(const ArchiveHandle& archive, const std::string& mapPath)
    : survey_(surveyMap(archive, mapPath, true)) {}

std::string FullConversion::leftAsIsLine(std::string_view entry) const {
    for (const EditorFile& file : editorFiles(survey_)) {
        if (file.entry != entry) continue;
        switch (file.state) {
            case EditorFileState::OfItsKind:
                return {};
            case EditorFileState::Missing:
                return std::string(messages::kEditorFileMissing.view()) + quotedEntry(entry) +
                       std::string(messages::kEditorFileMissingEnd.view());
            case EditorFileState::LeftWithTriggers:
                return std::string(messages::kEditorFileLeft.view()) + quotedEntry(entry) +
                       std::string(messages::kEditorFileLeftWithTriggers.view());
            case EditorFileState::WrongMagic:
            case EditorFileState::UnknownVersion:
            case EditorFileState::Unreadable:
                return std::string(messages::kEditorFileLeft.view()) + quotedEntry(entry) +
                       fillIn(messages::kEditorFileLeftEnd.view(), {notOfItsKindReason(file)});
        }
    }
    return {};
}

MapHeader FullConversion::mapHeader(const ArchiveHandle& archive) const {
    // The map information step stores the converted file or stops the run.
    const std::optional<std::string> info = readWholeEntry(archive, std::string(kMapInfoEntry));
    if (!info) fatalError(messages::kMapHeaderWriteFailed);
    CStreamReader stream(*info);
    const MapInfo converted = parseMapInfo(stream, Conversion::Full);
    const std::optional<std::string> table = readWholeEntry(archive, std::string(kStringTableEntry));
    MapHeader header;
    // A reference to a string the table lacks stays as it is: the map list
    // then shows the reference, as the game shows such texts elsewhere.
    header.name = resolvedText(converted.mapName, table ? &*table : nullptr);
    header.flags = converted.mapFlags;
    header.userSlots = static_cast<std::int32_t>(
        std::count_if(converted.players.begin(), converted.players.end(),
                      [](const PlayerRecord& player) { return player.playerType == kPlayerTypeUser; }));
    return header;
}

std::optional<EntryStep> FullConversion::mergeStepOf(const MapFileRow& row) const {
    // The survey read the map before any step: what it found of these two
    // entries is what the archive holds when the walk reaches this step.
    const FileVersion& main = survey_.files[row.kind];
    switch (objectDataStepFor(main.present, main.version, survey_.mergedFiles[row.kind].present)) {
        case ObjectDataStep::LeaveAsIs:
            return std::nullopt;
        case ObjectDataStep::StopLoneSkinFile: {
            EntryStep step;
            step.entry = std::string(row.entry);
            step.refuse = stopForLoneSkinFile;
            return step;
        }
        case ObjectDataStep::ConvertToFormat2:
            break;
    }
    // 1.26 has no skin files; what they held is in the object data file then.
    return mergeStep(row);
}

std::optional<EntryStep> FullConversion::scriptStep() {
    // A Lua map has no JASS script to rewrite; the summary says so.
    if (hasLuaScript(survey_) || survey_.script.jassEntry.empty()) return std::nullopt;
    const script::ScriptContext context{survey_.playerSlotsAbove11};
    // A script is text for the game to compile, with no layout to read back.
    EntryStep step;
    step.entry = survey_.script.jassEntry;
    step.convert = withoutMergedEntry([this, context](CStreamReader& stream) {
        script::ScriptPlan plan;
        script::convertScript(stream, context, plan);
        counts_ = fullConversionCounts(plan);
    });
    return step;
}

std::vector<EntryStep> FullConversion::stepsOf(const MapFileRow& row) {
    std::vector<EntryStep> steps;
    const auto add = [&steps](std::optional<EntryStep> step) {
        if (step) steps.push_back(std::move(*step));
    };
    if (row.merge != nullptr) add(mergeStepOf(row));
    if (row.kind == MapFileKind::Script) add(scriptStep());
    if (row.full == nullptr) return steps;
    if (row.entriesOf != nullptr) {
        // The survey read every model: one of version 800, or one it found
        // the converter leaving as it is (a model it does not read), gets no
        // step.
        for (const ModelSurvey& model : survey_.models) {
            if (row.fullOnlyIfConvertedByFull && model.verdict != FileVerdict::ConvertedByFull) continue;
            if (model.examination.conversion.outcome != ModelConversion::Written800) continue;
            steps.push_back(converterStep(row, Conversion::Full, model.entry));
        }
        return steps;
    }
    if (row.fullOnlyIfConvertedByFull) {
        if (survey_.files[row.kind].verdict != FileVerdict::ConvertedByFull) return steps;
    }
    EntryStep& step = steps.emplace_back(converterStep(row, Conversion::Full, std::string(row.entry)));
    // A file only the editor reads that --full leaves as it is.
    if (row.editorOnly) step.leftAsIs = leftAsIsLine(row.entry);
    return steps;
}

void FullConversion::printSummary(const std::string& convertedMapPath, const std::string& checkArguments) const {
    printFullSummary(survey_, counts_, checkArguments, mapFileBytes(convertedMapPath), printLine);
}

}  // namespace w3x
