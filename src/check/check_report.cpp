#include "check/check_report.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "check/report_messages.h"
#include "driver/console.h"
#include "driver/cp1251.h"
#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/platform.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions.h"
#include "objects/object_data.h"
#include "placement/placement_file.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

namespace text = report_messages;

// How many places (trigger names, script lines) a finding names before "…".
constexpr std::size_t kPlacesShown = 5;

// The pattern with each "{}" replaced by the next value.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    std::size_t at = 0;
    while (true) {
        const std::size_t mark = pattern.find("{}", at);
        if (mark == std::string_view::npos || value == values.end()) break;
        out.append(pattern.substr(at, mark - at));
        out.append(*value++);
        at = mark + 2;
    }
    out.append(pattern.substr(at));
    return out;
}

std::string number(std::int32_t value) { return std::to_string(value); }
std::string number(std::size_t value) { return std::to_string(value); }

// Bits as "0x" and eight hexadecimal digits.
std::string hexText(std::uint32_t bits) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex(8, '0');
    for (int i = 7; i >= 0; --i, bits >>= 4) hex[static_cast<std::size_t>(i)] = digits[bits & 0xF];
    return "0x" + hex;
}

// A version as the file states it: markers (the top bit set) in hexadecimal.
std::string versionText(std::int32_t version) {
    if (version >= 0) return std::to_string(version);
    return hexText(static_cast<std::uint32_t>(version));
}

// A game version number (major * 100 + minor) as "1.32".
std::string gameVersionText(std::int32_t gameVersion) {
    return std::to_string(gameVersion / 100) + "." + std::to_string(gameVersion % 100);
}

// A text from the map (the editors save UTF-8) in the console's code page:
// each character that Windows-1251 has becomes its byte, any other a
// question mark. Bytes that are not UTF-8 are shown as they are.
std::string forConsole(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t cp = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
                cp = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
                cp = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
                cp = lead & 0x07;
            } else {
                return std::string(bytes);
            }
            if (i + extra >= bytes.size()) return std::string(bytes);
            for (std::size_t k = 1; k <= extra; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                if ((next & 0xC0) != 0x80) return std::string(bytes);
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        i += extra + 1;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto* found = std::find(std::begin(cp1251::kUpperHalf), std::end(cp1251::kUpperHalf), cp);
        const bool inCodePage = found != std::end(cp1251::kUpperHalf) && cp != 0xFFFD;
        out += inCodePage ? static_cast<char>(0x80 + (found - std::begin(cp1251::kUpperHalf))) : '?';
    }
    return out;
}

// The first few of `places`, separated by commas, and "…" after them when
// there are more.
std::string firstPlaces(const std::vector<std::string>& places) {
    std::string out;
    for (std::size_t i = 0; i < places.size() && i < kPlacesShown; ++i) {
        if (i > 0) out += ", ";
        out += places[i];
    }
    if (places.size() > kPlacesShown) out += text::kMore.view();
    return out;
}

// The distinct trigger names of the entries, in the order met, quoted.
std::string triggerNames(const std::vector<DisabledEntry>& entries) {
    std::vector<std::string> names;
    for (const DisabledEntry& entry : entries) {
        // «name»; appended piece by piece, as GCC 12's -Wrestrict misjudges
        // a literal joined in front of a string at -O3.
        std::string quoted = "\xAB";
        quoted += forConsole(entry.triggerName);
        quoted += '\xBB';
        if (std::find(names.begin(), names.end(), quoted) == names.end()) names.push_back(quoted);
    }
    return firstPlaces(names);
}

class Findings {
public:
    void add(FindingTag tag, std::string line) { list_.push_back({tag, std::move(line)}); }
    std::vector<Finding> take() { return std::move(list_); }

private:
    std::vector<Finding> list_;
};

// --- The files -------------------------------------------------------------

// The map flags 1.26 knows end at 0x10000; the newer editors use the bits
// above (accurate probability, custom ability skins, the deny icon, forced
// zoom).
constexpr std::uint32_t kMapFlagsKnownTo126 = 0x1FFFF;

// The camera zoom fields as "по умолчанию 1512, наибольший 3000, ...".
std::string cameraZoomText(const std::vector<std::int32_t>& zoom) {
    const std::string_view names[] = {text::kZoomDefault.view(), text::kZoomMaximum.view(),
                                       text::kZoomMinimum.view()};
    std::string out;
    for (std::size_t i = 0; i < zoom.size() && i < std::size(names); ++i) {
        if (i > 0) out += ", ";
        out += fillIn(names[i], {number(zoom[i])});
    }
    return out;
}

void mapInfoFindings(const MapSurvey& survey, Findings& out) {
    const MapInfoSurvey& info = survey.mapInfo;
    if (!info.file.present) {
        out.add(FindingTag::Error, std::string(text::kMapInfoMissing.view()));
        return;
    }
    const std::int32_t format = info.file.version;
    const std::string versions =
        mapInfoHasGameVersion(format)
            ? fillIn(text::kMapInfoVersionWithGame,
                     {number(format), gameVersionText(info.gameVersion), number(info.editorVersion)})
            : fillIn(text::kMapInfoVersion, {number(format), number(info.editorVersion)});
    const FileVerdict verdict = mapInfoVerdict(format);
    const bool byFull = verdict == FileVerdict::ConvertedByFull;
    switch (verdict) {
        case FileVerdict::ReadBy126:
            out.add(FindingTag::Fine, fillIn(text::kFileFine, {"war3map.w3i", versions}));
            break;
        case FileVerdict::ConvertedByRun:
            out.add(FindingTag::FixedByRun, fillIn(text::kMapInfoConverted, {versions}));
            break;
        case FileVerdict::ConvertedByFull: {
            // 1.31.0's formats, or 2.0's with the camera zoom.
            const std::string_view pattern =
                format < kMapInfoFormatCameraZoom ? text::kMapInfo1310.view() : text::kMapInfo20.view();
            out.add(FindingTag::FixedByFull, fillIn(pattern, {versions}));
            break;
        }
        case FileVerdict::TakenByNeither:
            out.add(FindingTag::Error, fillIn(text::kMapInfoTooNew, {versions}));
            break;
    }
    if (!info.cameraZoom.empty()) {
        out.add(FindingTag::Information, fillIn(text::kMapInfoCameraZoom, {cameraZoomText(info.cameraZoom)}));
    }
    const std::uint32_t unknownFlags = static_cast<std::uint32_t>(info.flags) & ~kMapFlagsKnownTo126;
    if (unknownFlags != 0) {
        out.add(FindingTag::Information,
                fillIn(text::kMapInfoUnknownFlags, {hexText(unknownFlags)}));
    }

    if (!info.playersAbove11.empty()) {
        std::vector<std::string> slots;
        for (std::int32_t player : info.playersAbove11) slots.push_back(std::to_string(player));
        const std::string values[] = {number(info.playersAbove11.size()), firstPlaces(slots)};
        if (byFull) {
            out.add(FindingTag::FixedByFull, fillIn(text::kPlayerSlotsAbove11ByFull, {values[0], values[1]}));
        } else {
            out.add(FindingTag::FixedByRun, fillIn(text::kPlayerSlotsAbove11, {values[0], values[1]}));
        }
    }
    if (info.forcesWithSlotsAbove11 > 0) {
        out.add(FindingTag::Information, fillIn(text::kForcesWithSlotsAbove11, {number(info.forcesWithSlotsAbove11)}));
    }
}

// One trigger file's layout line, by `verdictOf`, its converter's verdict
// (triggerFileVerdict or customTextVerdict).
void triggerLayoutFinding(const char* entry, const FileVersion& file, FileVerdict (*verdictOf)(const LayoutVersion&),
                          Findings& out) {
    if (!file.present) {
        out.add(FindingTag::Warning, fillIn(text::kConvertedFileMissing, {entry}));
        return;
    }
    const FileVerdict verdict = verdictOf(LayoutVersion{file.version, file.subVersion});
    if (verdict == FileVerdict::ConvertedByFull) {
        out.add(FindingTag::FixedByFull,
                fillIn(text::kTriggerLayoutConvertedByFull,
                       {entry, fillIn(text::kLayout1310, {number(file.subVersion)})}));
    } else if (verdict == FileVerdict::ConvertedByRun) {
        out.add(FindingTag::FixedByRun,
                fillIn(text::kTriggerLayoutConverted, {entry, fillIn(text::kNewerLayout, {number(file.subVersion)})}));
    } else if (verdict == FileVerdict::ReadBy126) {
        out.add(FindingTag::Fine,
                fillIn(text::kFileFine, {entry, fillIn(text::kClassicLayout, {number(file.version)})}));
    } else if (isNewerLayoutMarker(TriggerLayouts::WithNewerEditors, file.version)) {
        out.add(FindingTag::Error, fillIn(text::kTriggerVersionUnknown,
                                          {entry, versionText(file.version) + "/" + versionText(file.subVersion)}));
    } else {
        out.add(FindingTag::Error, fillIn(text::kTriggerVersionUnknown, {entry, versionText(file.version)}));
    }
}

void triggerFindings(const MapSurvey& survey, Findings& out) {
    const TriggerSurvey& triggers = survey.triggers;
    triggerLayoutFinding("war3map.wtg", triggers.triggers, triggerFileVerdict, out);
    if (!triggers.converterStops.empty()) {
        out.add(FindingTag::Error, fillIn(text::kTriggerConverterStops, {forConsole(triggers.converterStops)}));
    }
    if (!triggers.disabled.empty()) {
        out.add(FindingTag::Information,
                fillIn(text::kEntriesDisabled, {number(triggers.disabled.size()), triggerNames(triggers.disabled)}));
    }
    if (!triggers.toDisable.empty()) {
        out.add(FindingTag::Information, fillIn(text::kEntriesToDisable, {number(triggers.toDisable.size()),
                                                                          triggerNames(triggers.toDisable)}));
    }
    const bool walkable = triggers.triggers.present && triggers.disabled.empty() &&
                          triggers.converterStops.empty() && !triggers.walked;
    if (walkable && !survey.cataloguesLoaded) {
        out.add(FindingTag::Information, std::string(text::kTriggersNotWalked.view()));
    }
    triggerLayoutFinding("war3map.wct", triggers.customText, customTextVerdict, out);
}

void placementFinding(const char* entry, const FileVersion& file, const MapSurvey& survey, bool playerNumbers,
                      Findings& out) {
    if (!file.present) {
        out.add(FindingTag::Warning, fillIn(text::kConvertedFileMissing, {entry}));
        return;
    }
    const std::string version = fillIn(text::kFormatAndSub, {number(file.version), number(file.subVersion)});
    const FileVerdict verdict = placementVerdict(file.version, survey.mapInfo.gameVersion,
                                                 survey.mapInfo.editorVersion, playerNumbers);
    if (verdict == FileVerdict::TakenByNeither) {
        out.add(FindingTag::Error, fillIn(text::kPlacementUnknown, {entry, number(file.version)}));
        return;
    }
    if (verdict == FileVerdict::ReadBy126) {
        out.add(FindingTag::Fine, fillIn(text::kFileFine, {entry, version}));
        return;
    }
    // What the plain run converts: the skin ids, the player numbers, or both.
    const bool skins = placementHasSkinIds(survey.mapInfo.gameVersion);
    const bool slots24 = playerNumbers && survey.mapInfo.editorVersion >= kEditorVersion24Players;
    std::string with(skins ? text::kWithSkins.view() : text::kWith24Slots.view());
    if (skins && slots24) with += text::kAnd24Slots.view();
    out.add(FindingTag::FixedByRun, fillIn(text::kPlacementConverted, {entry, version, with}));
}

void unitFindings(const MapSurvey& survey, Findings& out) {
    const UnitSurvey& units = survey.units;
    placementFinding("war3mapUnits.doo", units.file, survey, true, out);
    if (units.unitsOfPlayers12To23 > 0) {
        out.add(FindingTag::FixedByRun, fillIn(text::kUnitsOfSlotsAbove11, {number(units.unitsOfPlayers12To23)}));
    }
    if (units.startLocationsOfPlayers12To23 > 0) {
        out.add(FindingTag::FixedByRun,
                fillIn(text::kStartLocationsAbove11, {number(units.startLocationsOfPlayers12To23)}));
    }
}

void cameraFindings(const MapSurvey& survey, Findings& out) {
    if (!survey.cameras.present) return;
    const std::string version = number(survey.cameras.version);
    if (camerasVerdict(survey.mapInfo.gameVersion) == FileVerdict::ConvertedByRun) {
        out.add(FindingTag::FixedByRun, fillIn(text::kCamerasConverted, {version}));
    } else {
        out.add(FindingTag::Fine, fillIn(text::kFileFine, {"war3map.w3c", fillIn(text::kVersion, {version})}));
    }
}

bool objectDataMergeable(const FileVersion& file) { return objectDataFullReaderTakes(file.version); }

// The object data file of one kind, then its skin file.
void objectDataFinding(const ObjectDataEntryPair& pair, const FileVersion& file, const FileVersion& skin,
                       Findings& out) {
    const std::string entry(pair.mainEntry);
    const std::string skinEntry(pair.skinEntry);
    if (!file.present) {
        // The editors list every object in the object data file, whatever
        // the skin file holds: the full conversion will not guess.
        if (skin.present) out.add(FindingTag::Error, fillIn(text::kLoneSkinObjectData, {skinEntry, entry}));
        return;
    }
    // As the run decides before it changes the map: formats 1 and 2 are
    // taken as they are, format 3 stops a plain run and --full writes it as
    // format 2, any other stops both.
    switch (objectDataVerdict(file.version)) {
        case FileVerdict::ReadBy126:
        case FileVerdict::ConvertedByRun:
            out.add(FindingTag::Fine, fillIn(text::kFileFine, {entry, fillIn(text::kFormat, {number(file.version)})}));
            break;
        case FileVerdict::ConvertedByFull:
            out.add(FindingTag::FixedByFull, fillIn(text::kObjectDataStopsRun, {entry}));
            break;
        case FileVerdict::TakenByNeither:
            out.add(FindingTag::Error, fillIn(text::kObjectDataUnknown, {entry, versionText(file.version)}));
            break;
    }
    if (!skin.present) return;
    if (objectDataMergeable(file) && objectDataMergeable(skin)) {
        out.add(FindingTag::FixedByFull, fillIn(text::kSkinObjectData, {skinEntry, number(skin.version), entry}));
    } else {
        out.add(FindingTag::Error, fillIn(text::kSkinObjectDataNotMerged,
                                          {skinEntry, versionText(skin.version), entry, versionText(file.version)}));
    }
}

void objectDataFindings(const MapSurvey& survey, Findings& out) {
    const FileVersion none;
    for (std::size_t i = 0; i < survey.objectData.size() && i < kObjectDataEntryPairs.size(); ++i) {
        const FileVersion& skin = i < survey.skinObjectData.size() ? survey.skinObjectData[i] : none;
        objectDataFinding(kObjectDataEntryPairs[i], survey.objectData[i], skin, out);
    }
}

void terrainFindings(const MapSurvey& survey, Findings& out) {
    const TerrainSurvey& terrain = survey.terrain;
    if (!terrain.file.present) return;
    const std::int32_t version = terrain.file.version;
    const FileVerdict verdict = terrainVerdict(version);
    if (verdict == FileVerdict::ReadBy126) {
        out.add(FindingTag::Fine,
                fillIn(text::kFileFine, {"war3map.w3e", fillIn(text::kVersion, {number(version)})}));
        return;
    }
    if (verdict != FileVerdict::ConvertedByFull || !terrain.read) {
        out.add(FindingTag::Error, fillIn(text::kTerrainUnknown, {versionText(version)}));
        return;
    }
    switch (terrain.obstacle) {
        case TerrainObstacle::None:
            out.add(FindingTag::FixedByFull, fillIn(text::kTerrainConvertedByFull, {number(terrain.groundTileTypes)}));
            return;
        case TerrainObstacle::TooManyGroundTileTypes:
            out.add(FindingTag::Error, fillIn(text::kTerrainTooManyTileTypes, {number(terrain.groundTileTypes)}));
            return;
        case TerrainObstacle::UnknownCornerBits:
            out.add(FindingTag::Error, std::string(text::kTerrainUnknownCornerBits.view()));
            return;
    }
}

void soundFindings(const MapSurvey& survey, Findings& out) {
    const SoundSurvey& sounds = survey.sounds;
    if (!sounds.file.present) return;
    const std::int32_t version = sounds.file.version;
    const FileVerdict verdict = soundListVerdict(version);
    if (verdict == FileVerdict::ReadBy126) {
        out.add(FindingTag::Fine,
                fillIn(text::kFileFine, {"war3map.w3s", fillIn(text::kFormat, {number(version)})}));
    } else if (verdict == FileVerdict::ConvertedByFull) {
        out.add(FindingTag::FixedByFull, fillIn(text::kSoundsConvertedByFull, {number(version)}));
    } else {
        out.add(FindingTag::Error, fillIn(text::kSoundsUnknown, {versionText(version)}));
    }
    if (sounds.builtIn132Assets > 0) {
        out.add(FindingTag::Warning,
                fillIn(text::kSoundsBuiltIn, {number(sounds.builtIn132Assets), number(sounds.soundCount)}));
    }
}

// How a script finding's line is filled in: after the entry, the names and
// the count, the count alone, or the count of uses, of names and the names.
enum class ScriptLineShape { Names, Count, UsesOfNames };

// One line for the script findings of `kinds`: the distinct names, the
// count and the first lines. False when there is none.
bool scriptFinding(const std::string& entry, const std::vector<script::ScriptFinding>& findings,
                   std::initializer_list<script::FindingKind> kinds, FindingTag tag, std::string_view pattern,
                   ScriptLineShape shape, Findings& out) {
    std::vector<std::string> names;
    std::vector<std::string> lineNumbers;
    std::size_t count = 0;
    for (const script::ScriptFinding& finding : findings) {
        if (std::find(kinds.begin(), kinds.end(), finding.kind) == kinds.end()) continue;
        ++count;
        const std::string name = forConsole(finding.name);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        const std::string line = std::to_string(finding.line);
        if (std::find(lineNumbers.begin(), lineNumbers.end(), line) == lineNumbers.end()) lineNumbers.push_back(line);
    }
    if (count == 0) return false;
    switch (shape) {
        case ScriptLineShape::Names:
            out.add(tag, fillIn(pattern, {entry, firstPlaces(names), number(count), firstPlaces(lineNumbers)}));
            break;
        case ScriptLineShape::Count:
            out.add(tag, fillIn(pattern, {entry, number(count), firstPlaces(lineNumbers)}));
            break;
        case ScriptLineShape::UsesOfNames:
            out.add(tag, fillIn(pattern, {entry, number(count), number(names.size()), firstPlaces(names),
                                          firstPlaces(lineNumbers)}));
            break;
    }
    return true;
}

void scriptFindings(const MapSurvey& survey, Findings& out) {
    if (survey.script.luaEntry) {
        out.add(FindingTag::Error, std::string(text::kLuaEntry.view()));
    } else if (survey.mapInfo.scriptLanguage != kScriptLanguageJass) {
        out.add(FindingTag::Error, std::string(text::kLuaLanguage.view()));
    }
    for (const auto& [entry, lacking] : survey.script.gameFiles) {
        out.add(FindingTag::Warning, fillIn(text::kOwnGameFile, {entry, number(lacking)}));
    }
    if (hasLuaScript(survey)) return;
    if (survey.script.jassEntry.empty()) {
        out.add(FindingTag::Warning, std::string(text::kNoScript.view()));
        return;
    }
    const std::string& entry = survey.script.jassEntry;
    const std::vector<script::ScriptFinding>& findings = survey.script.findings;
    using script::FindingKind;
    using Shape = ScriptLineShape;
    struct Kind {
        FindingKind kind;
        FindingTag tag;
        std::string_view pattern;
        ScriptLineShape shape;
    };
    const Kind kinds[] = {
        {FindingKind::SkinNativeReplaced, FindingTag::FixedByFull, text::kSkinNatives, Shape::Names},
        {FindingKind::PriorityCallRemoved, FindingTag::FixedByFull, text::kPriorityCalls, Shape::Names},
        {FindingKind::MissingCallCommented, FindingTag::FixedByFull, text::kMissingCalls, Shape::Names},
        {FindingKind::ArgumentCallCommented, FindingTag::FixedByFull, text::kArgumentCalls, Shape::Names},
        {FindingKind::SetupSlotCallCommented, FindingTag::FixedByFull, text::kSetupCallsOfSlotsAbove11, Shape::Names},
        {FindingKind::SetupCountLowered, FindingTag::FixedByFull, text::kSetupCountsAbove12, Shape::Names},
        {FindingKind::StandInFunctionUsed, FindingTag::FixedByFull, text::kStandInFunctions, Shape::Names},
        {FindingKind::StandInGlobalUsed, FindingTag::FixedByFull, text::kStandInGlobals, Shape::Names},
        {FindingKind::TypeWrittenAsHandle, FindingTag::FixedByFull, text::kTypesAsHandle, Shape::Names},
        {FindingKind::GroupResultRedirected, FindingTag::FixedByFull, text::kGroupResultsUsed, Shape::Names},
        {FindingKind::InitialValueNeutral, FindingTag::FixedByFull, text::kInitialValuesNeutral, Shape::Names},
        {FindingKind::RemainderOperator, FindingTag::Error, text::kRemainderOperator, Shape::Count},
        {FindingKind::UnparsableLine, FindingTag::Error, text::kUnparsableLines, Shape::Count},
        {FindingKind::NeutralStandInUsed, FindingTag::Warning, text::kNeutralStandIns, Shape::UsesOfNames},
        {FindingKind::ExactStandInUsed, FindingTag::Information, text::kExactStandIns, Shape::Names},
        {FindingKind::PlayerLiteralOutsideSetup, FindingTag::Warning, text::kPlayerLiterals, Shape::Names},
    };
    bool any = false;
    for (const Kind& kind : kinds) {
        any = scriptFinding(entry, findings, {kind.kind}, kind.tag, kind.pattern, kind.shape, out) || any;
    }
    // Setup of slots the map information no longer has: only a full
    // conversion of the original map brings the script in line.
    const std::vector<script::ScriptFinding>& left = survey.script.setupLeftForSlotsAbove11;
    any = scriptFinding(entry, left, {FindingKind::SetupSlotCallCommented}, FindingTag::Error,
                        text::kSetupCallsLeftForSlotsAbove11, Shape::Names, out) ||
          any;
    any = scriptFinding(entry, left, {FindingKind::SetupCountLowered}, FindingTag::Error,
                        text::kSetupCountsLeftAbove12, Shape::Names, out) ||
          any;
    any = scriptFinding(entry, left, {FindingKind::PlayerLiteralOutsideSetup}, FindingTag::Warning,
                        text::kPlayerLiterals, Shape::Names, out) ||
          any;
    if (!any) out.add(FindingTag::Fine, fillIn(text::kScriptFine, {entry}));
}

// A map file too large for 1.26 to host in a multiplayer game.
std::optional<Finding> hostingFinding(std::uintmax_t mapBytes) {
    if (mapBytes <= kLargestHostableMapBytes) return std::nullopt;
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    return Finding{FindingTag::Warning,
                   fillIn(text::kTooLargeToHost, {std::to_string(mapBytes),
                                                  std::to_string(kLargestHostableMapBytes / kMegabyte),
                                                  std::to_string(kLargestHostableMapBytes)})};
}

void fileFindings(const MapSurvey& survey, Findings& out) {
    if (!survey.hm3wHeader) out.add(FindingTag::Warning, std::string(text::kNoHm3wHeader.view()));
    if (std::optional<Finding> finding = hostingFinding(survey.fileBytes)) {
        out.add(finding->tag, std::move(finding->text));
    }
    // The skin files of the object data have their lines beside their
    // object data files.
    for (const std::string& entry : survey.skinFiles) {
        if (!objectDataKindOf(entry)) out.add(FindingTag::Information, fillIn(text::kSkinFile, {entry}));
    }
}

std::string_view tagText(FindingTag tag) {
    switch (tag) {
        case FindingTag::Fine:
            return text::kTagFine.view();
        case FindingTag::Error:
            return text::kTagError.view();
        case FindingTag::FixedByRun:
            return text::kTagFixedByRun.view();
        case FindingTag::FixedByFull:
            return text::kTagFixedByFull.view();
        case FindingTag::Warning:
            return text::kTagWarning.view();
        case FindingTag::Information:
            return text::kTagInformation.view();
    }
    return {};
}

std::size_t countOf(const std::vector<Finding>& findings, FindingTag tag) {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [tag](const Finding& f) { return f.tag == tag; }));
}

void printReport(const std::string& shownPath, const std::vector<Finding>& findings) {
    printLine(fillIn(text::kHeader, {forConsole(shownPath)}));
    for (const Finding& finding : findings) printLine(reportLine(finding));

    const std::size_t byRun = countOf(findings, FindingTag::FixedByRun);
    const std::size_t byFull = countOf(findings, FindingTag::FixedByFull);
    const std::size_t remaining = countOf(findings, FindingTag::Error);
    printLine(fillIn(text::kSummary, {number(byRun + byFull + remaining), number(byRun), number(byFull),
                                      number(remaining), number(countOf(findings, FindingTag::Warning))}));
    if (remaining > 0) {
        printLine(text::kVerdictRemains);
    } else if (byFull > 0) {
        printLine(text::kVerdictFixedByFull);
    } else if (byRun > 0) {
        printLine(text::kVerdictFixedByRun);
    } else {
        printLine(text::kVerdictClean);
    }
}

}  // namespace

bool isError(FindingTag tag) {
    return tag == FindingTag::Error || tag == FindingTag::FixedByRun || tag == FindingTag::FixedByFull;
}

std::vector<Finding> findingsOf(const MapSurvey& survey) {
    Findings out;
    mapInfoFindings(survey, out);
    triggerFindings(survey, out);
    unitFindings(survey, out);
    placementFinding("war3map.doo", survey.doodads, survey, false, out);
    cameraFindings(survey, out);
    objectDataFindings(survey, out);
    terrainFindings(survey, out);
    soundFindings(survey, out);
    scriptFindings(survey, out);
    fileFindings(survey, out);
    return out.take();
}

std::string reportLine(const Finding& finding) {
    std::string line(tagText(finding.tag));
    line += ' ';
    line += finding.text;
    return line;
}

int checkMap(const std::string& mapPath, bool cataloguesLoaded, const std::string& shownPath) {
    // The report is printed only once the whole map has been read, so that a
    // map that cannot be read shows its message alone.
    try {
        // StormLib, asked to open a file that is not there, closes descriptor
        // 0 on its way out (standard input, or whatever took its number); a
        // file that cannot be read is refused before it gets that far.
        if (platform::readFileStart(mapPath, 1).empty()) fatalError(messages::kOpenArchiveFailed);
        const ArchiveHandle archive = openMapArchiveReadOnly(mapPath);
        const MapSurvey survey = surveyMap(archive, mapPath, cataloguesLoaded);
        const std::vector<Finding> findings = findingsOf(survey);
        printReport(shownPath.empty() ? mapPath : shownPath, findings);
        const bool errors =
            std::any_of(findings.begin(), findings.end(), [](const Finding& f) { return isError(f.tag); });
        return errors ? kCheckErrorsFound : kCheckNothingFound;
    } catch (const FatalError& error) {
        printLine(error.message());
    } catch (const std::exception&) {
        printLine(messages::kUnexpectedFailure);
    }
    return kCheckMapUnreadable;
}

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
                      const std::string& checkArguments, std::uintmax_t convertedMapBytes) {
    if (hasLuaScript(inputSurvey)) {
        printLine(text::kFullLua);
    } else if (!counts.jassScript) {
        printLine(text::kFullNoScript);
    } else {
        printLine(fillIn(text::kFullRewritten, {number(counts.callsRewritten)}));
        printLine(fillIn(text::kFullRemoved, {number(counts.statementsRemoved)}));
        printLine(fillIn(text::kFullMissingCalls, {number(counts.missingCallsCommented)}));
        printLine(fillIn(text::kFullArgumentCalls, {number(counts.argumentCallsCommented)}));
        printLine(fillIn(text::kFullSetupCalls, {number(counts.setupCallsCommented)}));
        printLine(fillIn(text::kFullLowered, {number(counts.countsLowered)}));
        printLine(fillIn(text::kFullStandIns, {number(counts.standInFunctions), number(counts.standInFunctionUses),
                                                number(counts.standInGlobals), number(counts.standInGlobalUses)}));
        printLine(fillIn(text::kFullTypesAsHandle, {number(counts.typesAsHandle), number(counts.typeUses)}));
        printLine(fillIn(text::kFullGroupResults, {number(counts.groupResults)}));
        printLine(fillIn(text::kFullInitialValues, {number(counts.initialValuesNeutral)}));
        if (!counts.doNothing.empty()) {
            std::vector<std::string> named;
            for (const auto& [name, count] : counts.doNothing) {
                named.push_back(fillIn(text::kNameWithCount, {forConsole(name), number(count)}));
            }
            printLine(fillIn(text::kFullDoNothing, {firstPlaces(named)}));
        }
    }
    const std::size_t remaining = countOf(findingsOf(inputSurvey), FindingTag::Error);
    if (remaining == 0) {
        printLine(text::kFullNothingLeft);
    } else {
        printLine(fillIn(text::kFullRemaining, {number(remaining), forConsole(checkArguments)}));
    }
    if (const std::optional<Finding> finding = hostingFinding(convertedMapBytes)) printLine(reportLine(*finding));
}

}  // namespace w3x
