#include "driver/full_conversion.h"

#include "driver/stream_reader.h"
#include "script/script_rewrite.h"
#include "sounds/sounds.h"

namespace w3x {

namespace {

constexpr const char* kSoundsEntry = "war3map.w3s";

}  // namespace

FullConversion::FullConversion(const ArchiveHandle& archive, const std::string& mapPath)
    : survey_(surveyMap(archive, mapPath, true)) {}

void FullConversion::convertExtraEntries(ArchiveHandle& archive) {
    if (hasMapEntry(archive, kSoundsEntry)) {
        MapEntryHandle handle;
        processMapFile(archive, handle, kSoundsEntry, convertSounds);
    }

    // A Lua map has no JASS script to rewrite; the summary says so.
    if (hasLuaScript(survey_) || survey_.script.jassEntry.empty()) return;

    const script::ScriptContext context{survey_.playerSlotsAbove11};
    script::ScriptPlan plan;
    MapEntryHandle handle;
    processMapFile(archive, handle, survey_.script.jassEntry,
                   [&](CStreamReader& stream) { script::convertScript(stream, context, plan); });
    counts_ = fullConversionCounts(plan);
}

void FullConversion::printSummary(const std::string& convertedMapPath) const {
    printFullSummary(survey_, counts_, convertedMapPath);
}

}  // namespace w3x
