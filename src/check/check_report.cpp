#include "check/check_report.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "check/report_messages.h"
#include "check/report_text.h"
#include "driver/cp1251.h"
#include "driver/map_files.h"
#include "driver/messages.h"
#include "mapinfo/map_info.h"
#include "mapinfo/map_versions.h"
#include "models/mdx_model.h"
#include "objects/object_data.h"
#include "placement/cameras.h"
#include "placement/doodads.h"
#include "placement/placement_file.h"
#include "placement/units.h"
#include "sounds/sounds.h"
#include "terrain/terrain.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x {

namespace {

namespace text = report_messages;

// The distinct trigger names of the entries, in the order met, quoted.
std::string triggerNames(const std::vector<DisabledEntry>& entries) {
    // A linear search keeps the order of first appearance, which a set would lose. Entries of
    // triggers A, B, A give two names, while the callers print the number of entries, 3, beside
    // them.
    std::vector<std::string> names;
    for (const DisabledEntry& entry : entries) {
        // «name»; appended piece by piece, as GCC 12's -Wrestrict misjudges
        // a literal joined in front of a string at -O3.
        std::string quoted = "\xAB";
        // Trigger names arrive as UTF-8, but the report is CP1251, where the two quotation marks
        // are the single bytes AB and BB. The name has to be converted before it is put between
        // them.
        quoted += cp1251::fromUtf8(entry.triggerName);
        quoted += '\xBB';
        if (std::find(names.begin(), names.end(), quoted) == names.end()) names.push_back(quoted);
    }
    return firstPlaces(names);
}

// Collects the lines in the order they are added. The functions below share one collector by
// reference, so none of them needs to know what the others found.
class Findings {
public:
    void add(FindingTag tag, std::string line) { list_.push_back({tag, std::move(line)}); }
    // Moves the list out, so it must be the last call on the collector.
    std::vector<Finding> take() { return std::move(list_); }

private:
    std::vector<Finding> list_;
};

// --- A file's verdict -----------------------------------------------------

// The tag of a file's line by its verdict alone (driver/file_verdict.h): a
// file 1.26 reads as it is is fine, one that a conversion converts is that
// conversion's to fix, one that no conversion takes is an error.
FindingTag verdictTag(FileVerdict verdict) {
    switch (verdict) {
        case FileVerdict::ReadBy126:
            return FindingTag::Fine;
        case FileVerdict::ConvertedByRun:
            return FindingTag::FixedByRun;
        case FileVerdict::ConvertedByFull:
            return FindingTag::FixedByFull;
        case FileVerdict::TakenByNeither:
            break;
    }
    return FindingTag::Error;
}

// The line of a file for its verdict, tagged by verdictTag: `line` gives the
// file's own text (report_messages.h) for the verdict.
template <typename Line>
void verdictFinding(FileVerdict verdict, Line line, Findings& out) {
    out.add(verdictTag(verdict), line(verdict));
}

// --- The files only the editor reads ---

// The finding of an editor file that the full conversion leaves as it is;
// false, and nothing added, for one it converts. None of them is an error:
// the game does not read these files, and a full conversion keeps them as
// they are, so its output gets the same finding.
bool editorFileFinding(const MapSurvey& survey, std::string_view entry, Findings& out) {
    for (const EditorFile& file : editorFiles(survey)) {
        if (file.entry != entry) continue;
        switch (file.state) {
            case EditorFileState::OfItsKind:
                return false;
            case EditorFileState::Missing:
                if (file.neededByPlainRun) {
                    out.add(FindingTag::Warning, fillIn(text::kEditorFileMissingStops, {entry}));
                } else {
                    out.add(FindingTag::Information, fillIn(text::kEditorFileMissing, {entry}));
                }
                return true;
            case EditorFileState::LeftWithTriggers:
                out.add(FindingTag::Warning, std::string(text::kCustomTextLeftWithTriggers.view()));
                return true;
            case EditorFileState::WrongMagic:
            case EditorFileState::UnknownVersion:
            case EditorFileState::Unreadable: {
                std::string reason = notOfItsKindReason(file);
                if (file.state == EditorFileState::Unreadable) {
                    reason = fillIn(text::kReaderMessage, {reason, file.file->unreadable});
                }
                const std::string_view plain = plainRunStopsOn(file)     ? text::kPlainRunStops.view()
                                               : file.convertedByPlainRun ? text::kPlainRunConverts.view()
                                                                          : text::kPlainRunLeaves.view();
                out.add(FindingTag::Warning, fillIn(text::kEditorFileNotOfItsKind, {entry, reason, plain}));
                return true;
            }
        }
    }
    return false;
}

// --- A file's findings from its verdict alone ---

// The texts of the file of `kind` (report_messages.h, kVerdictTexts).
const text::VerdictTexts& verdictTextsOf(MapFileKind kind) {
    for (const text::VerdictTexts& texts : text::kVerdictTexts) {
        if (texts.kind == kind) return texts;
    }
    assert(false && "a kind whose findings are its verdict alone has its texts");
    return text::kVerdictTexts[0];
}

// The findings of a file whose findings are its verdict alone: the finding
// of a file only the editor reads that the full conversion leaves as it is,
// that of a missing file the plain run stops without, or the line of its
// verdict from its own texts. True for the last: the file is one of its
// kind, whose contents a kind's own findings may say more of.
bool verdictFindings(const MapSurvey& survey, const MapFileRow& row, Findings& out) {
    if (row.editorOnly && editorFileFinding(survey, row.entry, out)) return false;
    const FileVersion& file = survey.files[row.kind];
    if (!file.present) {
        if (row.presence == MapFileRow::Presence::Required && row.plain != nullptr) {
            out.add(FindingTag::Warning, fillIn(text::kConvertedFileMissing, {row.entry}));
        }
        return false;
    }
    const text::VerdictTexts& texts = verdictTextsOf(row.kind);
    verdictFinding(
        file.verdict,
        [&](FileVerdict verdict) {
            std::string_view line = texts.takenByNeither;
            switch (verdict) {
                case FileVerdict::ReadBy126:
                    return fillIn(text::kFileFine, {row.entry, fillIn(texts.version, {number(file.version)})});
                case FileVerdict::ConvertedByRun:
                    line = texts.convertedByRun;
                    break;
                case FileVerdict::ConvertedByFull:
                    line = texts.convertedByFull;
                    break;
                case FileVerdict::TakenByNeither:
                    break;
            }
            assert(!line.empty() && "a verdict the file's folder gives");
            return fillIn(line, {verdict == FileVerdict::TakenByNeither ? versionText(file.version)
                                                                         : number(file.version)});
        },
        out);
    return true;
}

// --- The files -------------------------------------------------------------

// The camera zoom fields as "по умолчанию 1512, наибольший 3000, ...".
std::string cameraZoomText(const std::vector<std::int32_t>& zoom) {
    // The position is the only link between a value and its label: the survey must store default,
    // maximum, minimum in that order.
    const std::string_view names[] = {text::kZoomDefault.view(), text::kZoomMaximum.view(),
                                       text::kZoomMinimum.view()};
    std::string out;
    // Bounded by both lists: two values give two parts joined by one comma, and values past the
    // third are dropped because no label exists for them.
    for (std::size_t i = 0; i < zoom.size() && i < std::size(names); ++i) {
        if (i > 0) out += ", ";
        out += fillIn(names[i], {number(zoom[i])});
    }
    return out;
}

void mapInfoFindings(const MapSurvey& survey, Findings& out) {
    const MapInfoSurvey& info = survey.mapInfo;
    const FileVersion& file = survey.files[MapFileKind::MapInformation];
    if (!file.present) {
        out.add(FindingTag::Error, std::string(text::kMapInfoMissing.view()));
        return;
    }
    const std::int32_t format = file.version;
    const std::string versions =
        mapInfoHasGameVersion(format)
            ? fillIn(text::kMapInfoVersionWithGame,
                     {number(format), gameVersionText(info.gameVersion), number(info.editorVersion)})
            : fillIn(text::kMapInfoVersion, {number(format), number(info.editorVersion)});
    const FileVerdict verdict = file.verdict;
    const bool byFull = verdict == FileVerdict::ConvertedByFull;
    verdictFinding(
        verdict,
        [&](FileVerdict of) {
            switch (of) {
                case FileVerdict::ReadBy126:
                    return fillIn(text::kFileFine, {kMapInfoEntry, versions});
                case FileVerdict::ConvertedByRun:
                    return fillIn(text::kMapInfoConverted, {versions});
                case FileVerdict::ConvertedByFull:
                    // 1.31.0's formats, or 2.0's with the camera zoom.
                    return fillIn(format < kMapInfoFormatCameraZoom ? text::kMapInfo1310.view()
                                                                    : text::kMapInfo20.view(),
                                  {versions});
                case FileVerdict::TakenByNeither:
                    break;
            }
            return fillIn(text::kMapInfoTooNew, {versions});
        },
        out);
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

// One trigger file's layout line.
void triggerLayoutFinding(std::string_view entry, const FileVersion& file, Findings& out) {
    if (!file.present) {
        out.add(FindingTag::Warning, fillIn(text::kConvertedFileMissing, {entry}));
        return;
    }
    verdictFinding(
        file.verdict,
        [&](FileVerdict verdict) {
            switch (verdict) {
                case FileVerdict::ConvertedByFull:
                    return fillIn(text::kTriggerLayoutConvertedByFull,
                                  {entry, fillIn(text::kLayout1310, {number(file.subVersion)})});
                case FileVerdict::ConvertedByRun:
                    return fillIn(text::kTriggerLayoutConverted,
                                  {entry, fillIn(text::kNewerLayout, {number(file.subVersion)})});
                case FileVerdict::ReadBy126:
                    return fillIn(text::kFileFine, {entry, fillIn(text::kClassicLayout, {number(file.version)})});
                case FileVerdict::TakenByNeither:
                    break;
            }
            if (isNewerLayoutMarker(Conversion::Full, file.version)) {
                return fillIn(text::kTriggerVersionUnknown,
                              {entry, versionText(file.version) + "/" + versionText(file.subVersion)});
            }
            return fillIn(text::kTriggerVersionUnknown, {entry, versionText(file.version)});
        },
        out);
}

void triggerFindings(const MapSurvey& survey, Findings& out) {
    const TriggerSurvey& triggers = survey.triggers;
    const FileVersion& file = survey.files[MapFileKind::Triggers];
    if (!editorFileFinding(survey, kTriggersEntry, out)) triggerLayoutFinding(kTriggersEntry, file, out);
    if (!triggers.converterStops.empty()) {
        out.add(FindingTag::Error, fillIn(text::kTriggerConverterStops, {cp1251::fromUtf8(triggers.converterStops)}));
    }
    if (!triggers.disabled.empty()) {
        out.add(FindingTag::Information,
                fillIn(text::kEntriesDisabled, {number(triggers.disabled.size()), triggerNames(triggers.disabled)}));
    }
    if (!triggers.toDisable.empty()) {
        out.add(FindingTag::Information, fillIn(text::kEntriesToDisable, {number(triggers.toDisable.size()),
                                                                          triggerNames(triggers.toDisable)}));
    }
    const bool walkable = file.present && triggers.disabled.empty() &&
                          triggers.converterStops.empty() && !triggers.walked;
    if (walkable && !survey.cataloguesLoaded) {
        out.add(FindingTag::Information, std::string(text::kTriggersNotWalked.view()));
    }
}

void customTextFindings(const MapSurvey& survey, Findings& out) {
    if (!editorFileFinding(survey, kCustomTextEntry, out)) {
        triggerLayoutFinding(kCustomTextEntry, survey.files[MapFileKind::CustomTextTriggers], out);
    }
}

void placementFinding(std::string_view entry, const FileVersion& file, const MapSurvey& survey, bool playerNumbers,
                      Findings& out) {
    if (!file.present) {
        out.add(FindingTag::Warning, fillIn(text::kConvertedFileMissing, {entry}));
        return;
    }
    const std::string version = fillIn(text::kFormatAndSub, {number(file.version), number(file.subVersion)});
    verdictFinding(
        file.verdict,
        [&](FileVerdict verdict) {
            switch (verdict) {
                case FileVerdict::TakenByNeither:
                    return fillIn(text::kPlacementUnknown, {entry, number(file.version)});
                case FileVerdict::ReadBy126:
                    return fillIn(text::kFileFine, {entry, version});
                case FileVerdict::ConvertedByRun:
                case FileVerdict::ConvertedByFull:
                    break;
            }
            // What the plain run converts: the skin ids, the player numbers, or both.
            const bool skins = placementHasSkinIds(survey.mapInfo.gameVersion);
            const bool slots24 = playerNumbers && survey.mapInfo.editorVersion >= kEditorVersion24Players;
            std::string with(skins ? text::kWithSkins.view() : text::kWith24Slots.view());
            if (skins && slots24) with += text::kAnd24Slots.view();
            return fillIn(text::kPlacementConverted, {entry, version, with});
        },
        out);
}

void unitFindings(const MapSurvey& survey, Findings& out) {
    const UnitSurvey& units = survey.units;
    if (editorFileFinding(survey, kUnitsEntry, out)) return;
    placementFinding(kUnitsEntry, survey.files[MapFileKind::Units], survey, true, out);
    if (units.unitsOfPlayers12To23 > 0) {
        out.add(FindingTag::FixedByRun, fillIn(text::kUnitsOfSlotsAbove11, {number(units.unitsOfPlayers12To23)}));
    }
    if (units.startLocationsOfPlayers12To23 > 0) {
        out.add(FindingTag::FixedByRun,
                fillIn(text::kStartLocationsAbove11, {number(units.startLocationsOfPlayers12To23)}));
    }
}

// The object data file of one kind, then its skin file.
void objectDataFinding(const MapFileRow& row, const FileVersion& file, const FileVersion& skin, Findings& out) {
    const std::string entry(row.entry);
    const std::string skinEntry(row.mergedEntry);
    if (!file.present) {
        // The editors list every object in the object data file, whatever
        // the skin file holds: the full conversion will not guess.
        if (skin.present) out.add(FindingTag::Error, fillIn(text::kLoneSkinObjectData, {skinEntry, entry}));
        return;
    }
    // As the run decides before it changes the map: formats 1 and 2 are
    // taken as they are, format 3 stops a plain run and --full writes it as
    // format 2, any other stops both.
    verdictFinding(
        file.verdict,
        [&](FileVerdict verdict) {
            switch (verdict) {
                case FileVerdict::ReadBy126:
                case FileVerdict::ConvertedByRun:
                    return fillIn(text::kFileFine, {entry, fillIn(text::kFormat, {number(file.version)})});
                case FileVerdict::ConvertedByFull:
                    return fillIn(text::kObjectDataStopsRun, {entry});
                case FileVerdict::TakenByNeither:
                    break;
            }
            return fillIn(text::kObjectDataUnknown, {entry, versionText(file.version)});
        },
        out);
    if (!skin.present) return;
    // The skin file's verdict is that on merging it.
    verdictFinding(
        skin.verdict,
        [&](FileVerdict verdict) {
            if (verdict == FileVerdict::ConvertedByFull) {
                return fillIn(text::kSkinObjectData, {skinEntry, number(skin.version), entry});
            }
            return fillIn(text::kSkinObjectDataNotMerged,
                          {skinEntry, versionText(skin.version), entry, versionText(file.version)});
        },
        out);
}


void terrainFindings(const MapSurvey& survey, Findings& out) {
    const TerrainSurvey& terrain = survey.terrain;
    const FileVersion& file = survey.files[MapFileKind::Terrain];
    if (!file.present) return;
    const std::int32_t version = file.version;
    const FileVerdict verdict = file.verdict;
    // A terrain the full conversion converts has the lines of what it found.
    if (verdict != FileVerdict::ConvertedByFull || !terrain.read) {
        verdictFinding(
            verdict == FileVerdict::ReadBy126 ? verdict : FileVerdict::TakenByNeither,
            [&](FileVerdict of) {
                if (of == FileVerdict::ReadBy126) {
                    return fillIn(text::kFileFine, {kTerrainEntry, fillIn(text::kVersion, {number(version)})});
                }
                return fillIn(text::kTerrainUnknown, {versionText(version)});
            },
            out);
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

// What the sound list's findings say beyond its verdict, of a file of its
// kind.
void soundFindings(const MapSurvey& survey, Findings& out) {
    const SoundSurvey& sounds = survey.sounds;
    if (sounds.builtIn132Assets > 0) {
        out.add(FindingTag::Warning,
                fillIn(text::kSoundsBuiltIn, {number(sounds.builtIn132Assets), number(sounds.soundCount)}));
    }
}

void modelFindings(const MapSurvey& survey, Findings& out) {
    for (const ModelSurvey& model : survey.models) {
        const std::string entry = cp1251::fromUtf8(model.entry);
        if (model.version > kModelVersion800) {
            const std::string version = number(static_cast<std::size_t>(model.version));
            if (model.examination.conversion.outcome == ModelConversion::Written800) {
                out.add(FindingTag::FixedByFull, fillIn(text::kModelConvertedByFull, {entry, version}));
            } else {
                out.add(FindingTag::Error,
                        fillIn(text::kModelLeft, {entry, version, modelLeftReason(model.examination.conversion.why)}));
            }
        }
        if (!model.examination.hdTextures.empty()) {
            std::vector<std::string> paths;
            for (const std::string& path : model.examination.hdTextures) paths.push_back(cp1251::fromUtf8(path));
            out.add(FindingTag::Warning, fillIn(text::kModelHdTextures, {entry, firstPlaces(paths)}));
        }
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
        const std::string name = cp1251::fromUtf8(finding.name);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        const std::string line = std::to_string(finding.line);
        if (std::find(lineNumbers.begin(), lineNumbers.end(), line) == lineNumbers.end()) lineNumbers.push_back(line);
    }
    // The result tells scriptFindings whether a line was written, which decides if the script may
    // be called fine at the end.
    if (count == 0) return false;
    // The shape and the pattern are chosen together by the caller. Each shape passes its values in
    // a fixed order, so a pattern used with the wrong shape would show, for example, a count where
    // a name belongs.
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

// The tag of a script finding, from where the rewrite puts its kind: what
// the rewrite changes is the full conversion's to fix.
FindingTag scriptFindingTag(script::FindingKind kind) {
    switch (script::findingClass(kind)) {
        case script::FindingClass::Fixed:
            return FindingTag::FixedByFull;
        case script::FindingClass::Error:
            return FindingTag::Error;
        case script::FindingClass::Warning:
            return FindingTag::Warning;
        case script::FindingClass::Information:
            return FindingTag::Information;
    }
    // Reached only by a value that no case names; it keeps the function returning a tag on every
    // path.
    return FindingTag::Warning;
}

// Reports the script in three steps: its language and the map's own game files, the findings of
// the rewrite grouped by kind, and setup calls left over for removed slots. The fine line appears
// only if the last two steps wrote nothing.
void scriptFindings(const MapSurvey& survey, Findings& out) {
    // A Lua entry and a language field other than JASS are two signs of the same obstacle, so at
    // most one of the two errors is printed.
    if (survey.script.luaEntry) {
        out.add(FindingTag::Error, std::string(text::kLuaEntry.view()));
    } else if (survey.mapInfo.scriptLanguage != kScriptLanguageJass) {
        out.add(FindingTag::Error, std::string(text::kLuaLanguage.view()));
    }
    // Comes before the returns below, so that these files are listed for a Lua map or a map
    // without a script too.
    for (const auto& [entry, lacking] : survey.script.gameFiles) {
        out.add(FindingTag::Warning, fillIn(text::kOwnGameFile, {entry, number(lacking)}));
    }
    // The steps below work on JASS findings, and the missing-script warning would be wrong for a
    // map whose script is Lua.
    if (hasLuaScript(survey)) return;
    if (survey.script.jassEntry.empty()) {
        out.add(FindingTag::Warning, std::string(text::kNoScript.view()));
        return;
    }
    const std::string& entry = survey.script.jassEntry;
    const std::vector<script::ScriptFinding>& findings = survey.script.findings;
    using script::FindingKind;
    using Shape = ScriptLineShape;
    // One row for each kind of finding: which findings to gather, the text to fill in and the
    // shape that fits that text.
    struct Kind {
        FindingKind kind;
        std::string_view pattern;
        ScriptLineShape shape;
    };
    // The order of the rows is the order of the lines in the report. A kind without a row gets no
    // line and does not count as found, so a script with only such findings would be called fine;
    // a new FindingKind needs a row here.
    const Kind kinds[] = {
        {FindingKind::SkinNativeReplaced, text::kSkinNatives, Shape::Names},
        {FindingKind::PriorityCallRemoved, text::kPriorityCalls, Shape::Names},
        {FindingKind::MissingCallCommented, text::kMissingCalls, Shape::Names},
        {FindingKind::ArgumentCallCommented, text::kArgumentCalls, Shape::Names},
        {FindingKind::SetupSlotCallCommented, text::kSetupCallsOfSlotsAbove11, Shape::Names},
        {FindingKind::SetupCountLowered, text::kSetupCountsAbove12, Shape::Names},
        {FindingKind::StandInFunctionUsed, text::kStandInFunctions, Shape::Names},
        {FindingKind::StandInGlobalUsed, text::kStandInGlobals, Shape::Names},
        {FindingKind::TypeWrittenAsHandle, text::kTypesAsHandle, Shape::Names},
        {FindingKind::GroupResultRedirected, text::kGroupResultsUsed, Shape::Names},
        {FindingKind::InitialValueNeutral, text::kInitialValuesNeutral, Shape::Names},
        {FindingKind::RemainderOperator, text::kRemainderOperator, Shape::Count},
        {FindingKind::UnparsableLine, text::kUnparsableLines, Shape::Count},
        {FindingKind::NeutralStandInUsed, text::kNeutralStandIns, Shape::UsesOfNames},
        {FindingKind::ExactStandInUsed, text::kExactStandIns, Shape::Names},
        {FindingKind::PlayerLiteralOutsideSetup, text::kPlayerLiterals, Shape::Names},
    };
    bool any = false;
    for (const Kind& kind : kinds) {
        // The call stands to the left of || on purpose. With any first, the first kind found would
        // short-circuit the rest and their lines would be lost.
        any = scriptFinding(entry, findings, {kind.kind}, scriptFindingTag(kind.kind), kind.pattern, kind.shape,
                            out) ||
              any;
    }
    // Setup of slots the map information no longer has: only a full
    // conversion of the original map brings the script in line.
    const std::vector<script::ScriptFinding>& left = survey.script.setupLeftForSlotsAbove11;
    // This list is separate from the findings above, and its tags are given outright instead of
    // coming from scriptFindingTag. The same kind can thus be an error here while its row in the
    // table follows the class the rewrite gives it.
    any = scriptFinding(entry, left, {FindingKind::SetupSlotCallCommented}, FindingTag::Error,
                        text::kSetupCallsLeftForSlotsAbove11, Shape::Names, out) ||
          any;
    any = scriptFinding(entry, left, {FindingKind::SetupCountLowered}, FindingTag::Error,
                        text::kSetupCountsLeftAbove12, Shape::Names, out) ||
          any;
    // Uses the same pattern as the table's row for this kind, only on the leftover list, so the
    // report can hold two such lines.
    any = scriptFinding(entry, left, {FindingKind::PlayerLiteralOutsideSetup}, FindingTag::Warning,
                        text::kPlayerLiterals, Shape::Names, out) ||
          any;
    if (!any) out.add(FindingTag::Fine, fillIn(text::kScriptFine, {entry}));
}

// The findings of the file of `row` (driver/map_files.h), from its own
// texts: its verdict's line (verdictFindings) but for the kinds whose
// findings say more. The script's come after every file's (below).
void fileKindFindings(const MapSurvey& survey, const MapFileRow& row, Findings& out) {
    if (objectDataKindOf(row.entry)) {
        objectDataFinding(row, survey.files[row.kind], survey.mergedFiles[row.kind], out);
        return;
    }
    switch (row.kind) {
        case MapFileKind::MapInformation:
            mapInfoFindings(survey, out);
            return;
        case MapFileKind::Triggers:
            triggerFindings(survey, out);
            return;
        case MapFileKind::CustomTextTriggers:
            customTextFindings(survey, out);
            return;
        case MapFileKind::Units:
            unitFindings(survey, out);
            return;
        case MapFileKind::Doodads:
            placementFinding(row.entry, survey.files[row.kind], survey, false, out);
            return;
        case MapFileKind::Terrain:
            terrainFindings(survey, out);
            return;
        case MapFileKind::SoundList:
            if (verdictFindings(survey, row, out)) soundFindings(survey, out);
            return;
        case MapFileKind::Models:
            modelFindings(survey, out);
            return;
        case MapFileKind::Script:
            return;
        default:
            verdictFindings(survey, row, out);
            return;
    }
}

void fileFindings(const MapSurvey& survey, Findings& out) {
    if (!survey.hm3wHeader) out.add(FindingTag::FixedByFull, std::string(text::kNoHm3wHeader.view()));
    if (survey.mpqHeaderFieldsSet) out.add(FindingTag::Information, std::string(text::kMpqHeaderFields.view()));
    if (std::optional<Finding> finding = hostingFinding(survey.fileBytes)) {
        out.add(finding->tag, std::move(finding->text));
    }
    if (survey.unnamedEntries > 0) {
        out.add(FindingTag::Information,
                fillIn(survey.listFile ? text::kUnnamedEntries.view() : text::kUnnamedEntriesNoListFile.view(),
                       {number(survey.unnamedEntries)}));
    }
    // Only when every entry is named: otherwise the run is not compacted for
    // the unnamed ones already, which the finding above says.
    if (survey.unnamedEntries == 0 && survey.entriesEncryptedForOtherName > 0) {
        out.add(FindingTag::Information,
                fillIn(text::kEntriesEncryptedForOtherName, {number(survey.entriesEncryptedForOtherName)}));
    }
    if (survey.singleUnitEntries > 0) {
        out.add(FindingTag::FixedByFull, fillIn(text::kSingleUnitEntries, {number(survey.singleUnitEntries)}));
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

}  // namespace

// Why the full conversion leaves a model of a version above 800 as it is.
std::string_view modelLeftReason(ModelReadStatus why) {
    switch (why) {
        case ModelReadStatus::UnknownVersion:
        case ModelReadStatus::NotAModel:
            return text::kModelUnknownVersion.view();
        case ModelReadStatus::UnknownChunk:
            return text::kModelUnknownChunk.view();
        case ModelReadStatus::TooManyMatrixGroups:
            return text::kModelTooManyGroups.view();
        case ModelReadStatus::Malformed:
        case ModelReadStatus::Read:
            break;
    }
    return text::kModelMalformed.view();
}

// Includes what a conversion would fix, because the question is whether 1.26 accepts the map as it
// is now. checkMap therefore returns kCheckErrorsFound even when a plain run would fix everything,
// while its summary counts FindingTag::Error alone as remaining.
bool isError(FindingTag tag) {
    return tag == FindingTag::Error || tag == FindingTag::FixedByRun || tag == FindingTag::FixedByFull;
}

std::vector<Finding> findingsOf(const MapSurvey& survey) {
    Findings out;
    // Every file's findings in the order of the table of map files, but the
    // script's: what the map's code does comes after the files it is
    // stored beside, before the findings on the map file as a whole.
    for (const MapFileRow& row : mapFileRows()) fileKindFindings(survey, row, out);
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

std::size_t countTagged(const std::vector<Finding>& findings, FindingTag tag) {
    // std::count_if returns a signed difference type; a count is never negative, so the cast loses
    // nothing.
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(), [tag](const Finding& f) { return f.tag == tag; }));
}

std::string notOfItsKindReason(const EditorFile& file) {
    switch (file.state) {
        case EditorFileState::WrongMagic:
            return std::string(messages::kNotOfKindMagic.view());
        case EditorFileState::UnknownVersion:
        {
            // A marker of the newer trigger layouts with its sub-version.
            std::string text(messages::kNotOfKindVersion.view());
            text += versionText(file.file->version);
            if (file.file->version < 0) {
                text += '/';
                text += versionText(file.file->subVersion);
            }
            return text;
        }
        case EditorFileState::Unreadable:
            return std::string(messages::kNotOfKindUnreadable.view());
        default:
            return {};
    }
}

// Gives a finding only for a map over the hosting limit, and leaves it to the caller to add it to
// a report.
std::optional<Finding> hostingFinding(std::uintmax_t mapBytes) {
    // The limit itself is still allowed: a map of exactly that many bytes gets no finding, one
    // byte more does.
    if (mapBytes <= kLargestHostableMapBytes) return std::nullopt;
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    // The limit is given in megabytes for reading and in bytes for comparing with the map's size.
    // The division drops any fraction of a megabyte, so only the byte figure is exact for every
    // limit.
    return Finding{FindingTag::Warning,
                   fillIn(text::kTooLargeToHost, {std::to_string(mapBytes),
                                                  std::to_string(kLargestHostableMapBytes / kMegabyte),
                                                  std::to_string(kLargestHostableMapBytes)})};
}

}  // namespace w3x
