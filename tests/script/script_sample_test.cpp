// The sample map's script, a 24-slot map as the 1.32 editor writes it, gives
// the hand-written script of its full conversion, and what stays is reported.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapbuilder/manifest.h"
#include "script/script_rewrite.h"
#include "script_test_support.h"

namespace w3x::testing {
namespace {

using script::FindingKind;

TEST(SampleScript, RewritesToTheExpectedFullConversion) {
    const std::string sample = std::string(W3X126_SOURCE_DIR) + "/samples/sample132";
    const std::string input = mapbuilder::readFileBytes(sample + "/map/war3map.j");
    const std::string expected = mapbuilder::readFileBytes(sample + "/expected-full/war3map.j");
    script::ScriptContext context;
    context.playerSlotsRemoved = true;
    script::ScriptPlan plan;
    EXPECT_EQ(rewriteTwice(input, context, plan), expected);

    // What stays: the units of player 12 outside the setup functions. The
    // frame of the custom code (a 1.32 type, a 1.32 function in a set) now
    // has its stand-in.
    std::string left;
    for (const script::ScriptFinding& f : plan.findings) {
        if (script::findingClass(f.kind) == script::FindingClass::Fixed) continue;
        left += (left.empty() ? "" : ", ") + std::to_string(f.line) + " " + kindName(f.kind) + " " + f.name;
    }
    EXPECT_EQ(left, "92 PlayerLiteralOutsideSetup Player(12), 138 PlayerLiteralOutsideSetup Player(12)");
    EXPECT_EQ(plan.standInFunctions, std::vector<std::string>{"BlzGetFrameByName"});
    EXPECT_EQ(script::countFindings(plan, FindingKind::TypeWrittenAsHandle), 1u);
}

// The other scripts the project holds: the 2.0 sample's and the fuzzing
// seed's, each with every line end, rewrite to scripts that declare every
// name before its use, and need no second rewrite.
TEST(SampleScript, EveryHeldScriptRewritesToDeclaredNames) {
    for (const char* path : {"/samples/sample200/map/war3map.j", "/fuzz/seeds/script/editor_style.j",
                             "/samples/sample132/map/war3map.j"}) {
        std::string lf;
        for (const char c : mapbuilder::readFileBytes(std::string(W3X126_SOURCE_DIR) + path)) {
            if (c != '\r') lf += c;
        }
        for (const char* end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(path) + (end[0] == '\n' ? " LF" : end[1] ? " CR LF" : " CR"));
            std::string script;
            for (const char c : lf) script += c == '\n' ? std::string(end) : std::string(1, c);
            script::ScriptContext context;
            context.playerSlotsRemoved = true;
            script::ScriptPlan plan;
            const std::string output = rewriteTwice(script, context, plan);
            EXPECT_EQ(declarationProblems(output), std::set<std::string>{});
        }
    }
}

}  // namespace
}  // namespace w3x::testing
