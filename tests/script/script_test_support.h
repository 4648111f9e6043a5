#pragma once

// Shared by the script tests: findings as readable text, and the rewrite of
// a whole script with the check that a second rewrite changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "script/script_rewrite.h"

namespace w3x::testing {

inline const char* kindName(script::FindingKind kind) {
    using script::FindingKind;
    switch (kind) {
    case FindingKind::SkinNativeReplaced: return "SkinNativeReplaced";
    case FindingKind::PriorityCallRemoved: return "PriorityCallRemoved";
    case FindingKind::MissingCallCommented: return "MissingCallCommented";
    case FindingKind::SetupSlotCallCommented: return "SetupSlotCallCommented";
    case FindingKind::SetupCountLowered: return "SetupCountLowered";
    case FindingKind::MissingFunctionUsed: return "MissingFunctionUsed";
    case FindingKind::GroupResultUsed: return "GroupResultUsed";
    case FindingKind::MissingTypeUsed: return "MissingTypeUsed";
    case FindingKind::MissingGlobalUsed: return "MissingGlobalUsed";
    case FindingKind::PlayerLiteralOutsideSetup: return "PlayerLiteralOutsideSetup";
    case FindingKind::UnparsableLine: return "UnparsableLine";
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

// Plans and applies; a second plan on the result must change nothing.
inline std::string rewriteTwice(std::string_view script, const script::ScriptContext& context,
                                script::ScriptPlan& plan) {
    plan = script::planScript(script, context);
    const std::string once = script::applyScriptPlan(script, plan);
    const script::ScriptPlan again = script::planScript(once, context);
    EXPECT_TRUE(again.changes.empty()) << "a second rewrite changes line " << again.changes.front().line << " of\n"
                                       << once;
    return once;
}

}  // namespace w3x::testing
