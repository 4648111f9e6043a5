// The sample map's script, a 24-slot map as the 1.32 editor writes it, gives
// the hand-written script of its full conversion, and what stays is reported.

#include <gtest/gtest.h>

#include <string>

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

    // What stays: the custom code's frame (a 1.32 type and a 1.32 function
    // in a set, which no rewrite can drop), and the units of player 12
    // outside the setup functions.
    std::string left;
    for (const script::ScriptFinding& f : plan.findings) {
        if (script::findingClass(f.kind) == script::FindingClass::Fixed) continue;
        left += (left.empty() ? "" : ", ") + std::to_string(f.line) + " " + kindName(f.kind) + " " + f.name;
    }
    EXPECT_EQ(left,
              "19 MissingTypeUsed framehandle, 92 PlayerLiteralOutsideSetup Player(12), "
              "135 MissingFunctionUsed BlzGetFrameByName, 138 PlayerLiteralOutsideSetup Player(12)");
}

}  // namespace
}  // namespace w3x::testing
