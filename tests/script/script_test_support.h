#pragma once

// Shared by the script tests: findings as readable text, and the rewrite of
// a whole script with the check that a second rewrite changes nothing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "script/script_rewrite.h"
#include "support/jass_declarations.h"

namespace w3x::testing {

inline const char* kindName(script::FindingKind kind) {
    using script::FindingKind;
    switch (kind) {
    case FindingKind::SkinNativeReplaced: return "SkinNativeReplaced";
    case FindingKind::PriorityCallRemoved: return "PriorityCallRemoved";
    case FindingKind::MissingCallCommented: return "MissingCallCommented";
    case FindingKind::ArgumentCallCommented: return "ArgumentCallCommented";
    case FindingKind::SetupSlotCallCommented: return "SetupSlotCallCommented";
    case FindingKind::SetupCountLowered: return "SetupCountLowered";
    case FindingKind::StandInFunctionUsed: return "StandInFunctionUsed";
    case FindingKind::StandInGlobalUsed: return "StandInGlobalUsed";
    case FindingKind::TypeWrittenAsHandle: return "TypeWrittenAsHandle";
    case FindingKind::GroupResultRedirected: return "GroupResultRedirected";
    case FindingKind::InitialValueNeutral: return "InitialValueNeutral";
    case FindingKind::RemainderOperator: return "RemainderOperator";
    case FindingKind::UnparsableLine: return "UnparsableLine";
    case FindingKind::NeutralStandInUsed: return "NeutralStandInUsed";
    case FindingKind::PlayerLiteralOutsideSetup: return "PlayerLiteralOutsideSetup";
    case FindingKind::ExactStandInUsed: return "ExactStandInUsed";
    }
    return "?";
}

// "KIND NAME" per finding, joined by ", "; with the line number in front
// ("5 KIND NAME") when withLines.
inline std::string findingsText(const script::ScriptPlan& plan, bool withLines) {
    std::string text;
    for (const script::ScriptFinding& f : plan.findings) {
        if (!text.empty()) text += ", ";
        if (withLines) text += std::to_string(f.line) + " ";
        text += kindName(f.kind);
        if (!f.name.empty()) text += " " + f.name;
    }
    return text;
}

// The problems of the rewritten script that the rewrite answers for: every
// one the input does not share, and a name 1.26 lacks left undeclared
// (unless `unparsable`: a statement the rewrite could not take apart keeps
// what it names). The input's own order of its own names is the input's
// business.
inline std::set<std::string> rewriteProblems(std::string_view input, std::string_view output, bool unparsable) {
    const std::set<std::string> before = declarationProblems(input);
    std::set<std::string> blamed;
    for (const std::string& problem : declarationProblems(output)) {
        if (before.count(problem) == 0 || (!unparsable && problem.starts_with("undeclared "))) blamed.insert(problem);
    }
    return blamed;
}

// Plans and applies; a second plan on the result must change nothing, and
// the result must declare every name it uses before the use.
inline std::string rewriteTwice(std::string_view script, const script::ScriptContext& context,
                                script::ScriptPlan& plan) {
    plan = script::planScript(script, context);
    const std::string once = script::applyScriptPlan(script, plan);
    const script::ScriptPlan again = script::planScript(once, context);
    EXPECT_TRUE(again.edits.empty()) << "a second rewrite changes byte " << again.edits.front().begin << " of\n"
                                     << once;
    const bool unparsable = script::countFindings(plan, script::FindingKind::UnparsableLine) != 0;
    EXPECT_EQ(rewriteProblems(script, once, unparsable), std::set<std::string>{}) << once;
    return once;
}

}  // namespace w3x::testing
