#pragma once

// The findings of the check report (w3x126 --check MAP): what game version
// 1.26 will still reject in a map, made from its survey. One finding a line,
// with a tag in front that says what it means for 1.26 and whether the plain
// run or the full conversion (--full) fixes it. The same findings give the
// full conversion's summary its count of what remains.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/map_survey.h"
#include "models/mdx_model.h"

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

// How many of the findings carry `tag`.
std::size_t countTagged(const std::vector<Finding>& findings, FindingTag tag);

// Why a file only the editor reads is no file of its kind, for a console
// line or a finding: "в начале не та сигнатура", "неизвестная версия N",
// "не читается до конца" (Windows-1251). Empty for the other states.
std::string notOfItsKindReason(const EditorFile& file);

// Why the full conversion leaves a model of a version above 800 as it is:
// the report's words for the reader's status.
std::string_view modelLeftReason(ModelReadStatus why);

// The largest map file that 1.26 lets a player host in a multiplayer game
// (later patches raised the limit). A larger map still loads in a single
// player game and in the editor.
inline constexpr std::uintmax_t kLargestHostableMapBytes = 8u * 1024 * 1024;

// The warning of a map file of more than kLargestHostableMapBytes; nothing
// for a smaller one. The report gives it for the map it checks, the full
// conversion's summary for the map it made.
std::optional<Finding> hostingFinding(std::uintmax_t mapBytes);

}  // namespace w3x
