// war3map.j through the script rewriter. The first byte chooses whether the
// map information conversion removed the player slots 12 and up; the rest is
// the script. Any bytes are a script and nothing stops the rewrite, so every
// input is held to what the rewrite promises:
//   - the edits lie in the script, in order, none overlapping another, and
//     the converter writes what applyScriptPlan gives;
//   - every edit is one the rules make: "//" put before a statement's line,
//     a lone CR after a new comment made CR LF, a removed statement, the
//     stand-ins (each line of them marked or part of a marked function), or
//     a token's new text;
//   - a second rewrite changes nothing;
//   - the rewrite declares each stand-in once, none a name 1.26 declares;
//   - on an input that declares its own names once and before their use,
//     and that the rewriter takes apart whole, the output declares every
//     name it uses once and before the use, with as many arguments as it
//     takes (the tests' own check, support/jass_declarations.h), but for
//     the input's calls of 1.32 functions (and of GroupAddUnit and
//     GroupRemoveUnit) with other arguments than 1.32 declares.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "driver/stream_reader.h"
#include "script/jass_names.h"
#include "script/script_rewrite.h"
#include "support/jass_declarations.h"

namespace {

using w3x::script::FindingKind;
using w3x::script::ScriptPlan;

void require(bool condition) {
    if (!condition) std::abort();
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Whether an edit is of a kind the rules make.
bool editOfTheRules(std::string_view script, const w3x::script::ScriptEdit& edit) {
    const std::string_view replaced = script.substr(edit.begin, edit.end - edit.begin);
    if (edit.begin == edit.end && edit.text == "//") return true;
    if (replaced == "\r" && edit.text == "\r\n") return true;
    if (edit.text.empty()) {
        // A removed statement, line ends and all, or a dropped skin argument.
        return replaced.find("SetEnemyStartLocPrio") != std::string_view::npos ||
               (!replaced.empty() && replaced.front() == ',');
    }
    if (edit.begin == edit.end) return edit.text.find(w3x::script::kStandInMarker) != std::string::npos;
    // A token's new text, or a neutral initial value: no line end comes or goes.
    std::string endsBefore;
    std::string endsAfter;
    for (const char c : replaced) {
        if (isLineEnd(c)) endsBefore += c;
    }
    for (const char c : edit.text) {
        if (isLineEnd(c)) endsAfter += c;
    }
    return endsBefore == endsAfter;
}

std::size_t countOfKind(const std::set<std::string>& problems, std::string_view kind) {
    std::size_t count = 0;
    for (const std::string& problem : problems) count += problem.starts_with(kind) ? 1 : 0;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    w3x::script::ScriptContext context;
    context.playerSlotsRemoved = (data[0] & 1) != 0;
    const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);

    const ScriptPlan plan = w3x::script::planScript(script, context);
    const std::string output = w3x::script::applyScriptPlan(script, plan);

    std::size_t copied = 0;
    for (const auto& edit : plan.edits) {
        require(edit.begin >= copied && edit.end >= edit.begin && edit.end <= script.size());
        require(editOfTheRules(script, edit));
        copied = edit.end;
    }

    w3x::CStreamReader stream(script);
    ScriptPlan converted;
    w3x::script::convertScript(stream, context, converted);
    require(stream.contents() == output && converted.findings.size() == plan.findings.size());

    const ScriptPlan again = w3x::script::planScript(output, context);
    require(again.edits.empty());

    // The stand-ins: each once, none a name 1.26 declares.
    std::set<std::string> standIns;
    for (const auto* list : {&plan.standInFunctions, &plan.standInGlobals}) {
        for (const std::string& name : *list) {
            require(standIns.insert(name).second && !w3x::script::declaredBy126(name));
        }
    }

    const std::set<std::string> before = w3x::testing::declarationProblems(script);
    const std::set<std::string> after = w3x::testing::declarationProblems(output);
    const bool wellFormed = countOfKind(before, "undeclared ") == before.size() &&
                            w3x::script::countFindings(plan, FindingKind::UnparsableLine) == 0;
    if (!wellFormed) return 0;
    for (const std::string& problem : after) {
        // A stand-in takes the 1.32 native's arguments (the group ones
        // those of GroupAddUnit and GroupRemoveUnit); an input that calls it
        // with others would not compile in 1.32 either.
        const std::string name = problem.substr(problem.find(' ') + 1);
        require(problem.starts_with("arguments ") &&
                ((w3x::script::only132Function(name) && before.count("undeclared " + name) != 0) ||
                 w3x::script::isGroupStandIn(name)));
    }
    return 0;
}
