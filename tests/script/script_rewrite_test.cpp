// The map script rewrite line by line: what each kind of line becomes, what
// the plan reports about it, and that the rewritten script needs no second
// rewrite.

#include "script/script_rewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "script_test_support.h"

namespace w3x::testing {
namespace {

using script::FindingKind;
using script::ScriptContext;
using script::ScriptPlan;

// The expected text of a line that the rewrite removes.
const std::string kRemoved = "<removed>";

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;  // the line after the rewrite, or kRemoved
    std::string findings;  // findingsText without lines
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

// Each line stands in a function of its own, as in an editor-written script.
TEST_P(ScriptLines, RewriteAndFindings) {
    const LineCase& c = GetParam();
    const std::string head = "function Trig_Init_Actions takes nothing returns nothing\n";
    const std::string tail = "endfunction\n";
    ScriptPlan plan;
    const std::string output = rewriteTwice(head + c.line + "\n" + tail, ScriptContext{}, plan);
    EXPECT_EQ(output, c.expected == kRemoved ? head + tail : head + c.expected + "\n" + tail);
    EXPECT_EQ(findingsText(plan, false), c.findings);
    for (const script::ScriptFinding& f : plan.findings) EXPECT_EQ(f.line, 2u);
}

INSTANTIATE_TEST_SUITE_P(
    SkinNatives, ScriptLines,
    ::testing::Values(
        LineCase{"UnitInSet", "    set gg_unit_hfoo_0001 = BlzCreateUnitWithSkin(p, 'hfoo', 1.0, 2.0, 270.0, 'hfoo')",
                 "    set gg_unit_hfoo_0001 = CreateUnit(p, 'hfoo', 1.0, 2.0, 270.0)",
                 "SkinNativeReplaced BlzCreateUnitWithSkin"},
        LineCase{"ItemAsCallStatement", "    call BlzCreateItemWithSkin('ratf', -12.5, 40.0, 'ratf')",
                 "    call CreateItem('ratf', -12.5, 40.0)", "SkinNativeReplaced BlzCreateItemWithSkin"},
        LineCase{"DestructableInSet",
                 "    set d = BlzCreateDestructableWithSkin('LTlt', 1.0, 2.0, 270.0, 0.9, 3, 'LTlt')",
                 "    set d = CreateDestructable('LTlt', 1.0, 2.0, 270.0, 0.9, 3)",
                 "SkinNativeReplaced BlzCreateDestructableWithSkin"},
        LineCase{"DestructableZInReturn",
                 "    return BlzCreateDestructableZWithSkin('LTlt', 1.0, 2.0, 5.0, 270.0, 0.9, 3, 'LTlt')",
                 "    return CreateDestructableZ('LTlt', 1.0, 2.0, 5.0, 270.0, 0.9, 3)",
                 "SkinNativeReplaced BlzCreateDestructableZWithSkin"},
        LineCase{"DeadDestructable", "    set d = BlzCreateDeadDestructableWithSkin('LTlt', 1.0, 2.0, 0.0, 1.0, 0, 'LTlt')",
                 "    set d = CreateDeadDestructable('LTlt', 1.0, 2.0, 0.0, 1.0, 0)",
                 "SkinNativeReplaced BlzCreateDeadDestructableWithSkin"},
        LineCase{"DeadDestructableZ",
                 "    set d = BlzCreateDeadDestructableZWithSkin('LTlt', 1.0, 2.0, 3.0, 0.0, 1.0, 0, 'LTlt')",
                 "    set d = CreateDeadDestructableZ('LTlt', 1.0, 2.0, 3.0, 0.0, 1.0, 0)",
                 "SkinNativeReplaced BlzCreateDeadDestructableZWithSkin"},
        // The inner call in an early argument is rewritten; the last
        // argument goes whole, nested call and commas included.
        LineCase{"NestedCalls",
                 "    set u = BlzCreateUnitWithSkin(p, 'hfoo', GetUnitX(BlzCreateUnitWithSkin(p, 'hpea', 0, 0, 0, "
                 "'hpea')), 0.0, 270.0, GetSkin(u, 'hfoo'))",
                 "    set u = CreateUnit(p, 'hfoo', GetUnitX(CreateUnit(p, 'hpea', 0, 0, 0)), 0.0, 270.0)",
                 "SkinNativeReplaced BlzCreateUnitWithSkin, SkinNativeReplaced BlzCreateUnitWithSkin"},
        // A call inside the dropped skin argument goes with it, unreported.
        LineCase{"CallInsideDroppedArgument",
                 "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, GetHandleId(BlzCreateItemWithSkin('ratf', 0, 0, "
                 "'ratf')))",
                 "    set u = CreateUnit(p, 'hfoo', 0, 0, 0)", "SkinNativeReplaced BlzCreateUnitWithSkin"},
        LineCase{"StringsWithCommasAndParentheses",
                 "    set u = BlzCreateUnitWithSkin(p, S2I(\"1,2)\"), 0.0, 0.0, 0.0, S2I(\"x(,\"))",
                 "    set u = CreateUnit(p, S2I(\"1,2)\"), 0.0, 0.0, 0.0)", "SkinNativeReplaced BlzCreateUnitWithSkin"},
        LineCase{"RawCodesWithCommasAndParentheses", "    set u = BlzCreateUnitWithSkin(p, '(,)(', 0, 0, 0, ',),(')",
                 "    set u = CreateUnit(p, '(,)(', 0, 0, 0)", "SkinNativeReplaced BlzCreateUnitWithSkin"},
        LineCase{"EscapedQuotesBeforeACall",
                 "    set s = \"a\\\"b\" + I2S(GetHandleId(BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'))) + \"\\\\\"",
                 "    set s = \"a\\\"b\" + I2S(GetHandleId(CreateItem('ratf', 0, 0))) + \"\\\\\"",
                 "SkinNativeReplaced BlzCreateItemWithSkin"},
        LineCase{"NameInsideStringWithEscapedQuote",
                 "    call DisplayTextToPlayer(p, 0, 0, \"say \\\"BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 1)\\\" now\")",
                 "    call DisplayTextToPlayer(p, 0, 0, \"say \\\"BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 1)\\\" now\")",
                 ""},
        LineCase{"CommentAfterCode",
                 "    call BlzCreateItemWithSkin('ratf', 0, 0, 'ratf') // BlzCreateUnitWithSkin(a, b, c, d, e, f)",
                 "    call CreateItem('ratf', 0, 0) // BlzCreateUnitWithSkin(a, b, c, d, e, f)",
                 "SkinNativeReplaced BlzCreateItemWithSkin"},
        LineCase{"CommentedOutCall", "    //call BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 'hfoo')",
                 "    //call BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 'hfoo')", ""},
        LineCase{"LongerNameIsAnotherName", "    set u = BlzCreateUnitWithSkinEx(p, 'hfoo', 0, 0, 0, 'hfoo')",
                 "    set u = BlzCreateUnitWithSkinEx(p, 'hfoo', 0, 0, 0, 'hfoo')", ""},
        LineCase{"NameStartingLikeA126Native", "    call CreateUnitX(p, 'hfoo', 0, 0, 0, 'hfoo')",
                 "    call CreateUnitX(p, 'hfoo', 0, 0, 0, 'hfoo')", ""},
        LineCase{"FunctionReferenceIsNotACall", "    call TriggerAddAction(t, function BlzCreateUnitWithSkin)",
                 "    call TriggerAddAction(t, function BlzCreateUnitWithSkin)",
                 "MissingFunctionUsed BlzCreateUnitWithSkin"},
        // Without the skin argument the call is not the 1.32 native's: it
        // stays, reported, or as a statement is commented out.
        LineCase{"TooFewArgumentsInExpression", "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0)",
                 "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0)", "MissingFunctionUsed BlzCreateUnitWithSkin"},
        LineCase{"TooFewArgumentsInCallStatement", "    call BlzCreateItemWithSkin('ratf', 0, 0)",
                 "    //call BlzCreateItemWithSkin('ratf', 0, 0)", "MissingCallCommented BlzCreateItemWithSkin"},
        LineCase{"NoSpaces", "set u=BlzCreateUnitWithSkin(p,'hfoo',0,0,0,'hfoo')", "set u=CreateUnit(p,'hfoo',0,0,0)",
                 "SkinNativeReplaced BlzCreateUnitWithSkin"}));

INSTANTIATE_TEST_SUITE_P(
    Statements, ScriptLines,
    ::testing::Values(
        LineCase{"EnemyPriorityCountRemoved", "    call SetEnemyStartLocPrioCount(0, 1)", kRemoved,
                 "PriorityCallRemoved SetEnemyStartLocPrioCount"},
        LineCase{"EnemyPriorityRemovedWithItsComment", "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW) // x",
                 kRemoved, "PriorityCallRemoved SetEnemyStartLocPrio"},
        LineCase{"MissingCallCommented", "    call BlzFrameSetVisible(f, false)",
                 "    //call BlzFrameSetVisible(f, false)", "MissingCallCommented BlzFrameSetVisible"},
        // Nothing on a commented line is looked at further.
        LineCase{"MissingCallWithSkinArgument",
                 "\tcall BlzFrameSetText(f, I2S(GetHandleId(BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'))))",
                 "\t//call BlzFrameSetText(f, I2S(GetHandleId(BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'))))",
                 "MissingCallCommented BlzFrameSetText"},
        LineCase{"DebugCall", "    debug call BlzFrameSetVisible(f, false)",
                 "    //debug call BlzFrameSetVisible(f, false)", "MissingCallCommented BlzFrameSetVisible"},
        // The text encoding passes through: bytes of Windows-1251 in a
        // string and a comment, and next to a name.
        LineCase{"BytesOfAnyEncoding", "    call BlzFrameSetText(f, \"\xcf\xf0\xe8\xe2\xe5\xf2\") // \xea\xee",
                 "    //call BlzFrameSetText(f, \"\xcf\xf0\xe8\xe2\xe5\xf2\") // \xea\xee",
                 "MissingCallCommented BlzFrameSetText"},
        LineCase{"HighByteGluedToName", "    set u = BlzCreateUnitWithSkin\xff(p, 'hfoo', 0, 0, 0, 'hfoo')",
                 "    set u = BlzCreateUnitWithSkin\xff(p, 'hfoo', 0, 0, 0, 'hfoo')",
                 "MissingFunctionUsed BlzCreateUnitWithSkin"},
        LineCase{"MissingFunctionInIf", "    if BlzBitAnd(a, 1) == 1 then", "    if BlzBitAnd(a, 1) == 1 then",
                 "MissingFunctionUsed BlzBitAnd"},
        LineCase{"MissingFunctionAsArgument", "    call SetUnitX(u, BlzGetLocalSpecialEffectX(e))",
                 "    call SetUnitX(u, BlzGetLocalSpecialEffectX(e))", "MissingFunctionUsed BlzGetLocalSpecialEffectX"},
        LineCase{"GroupCallStatementIsFine", "    call GroupAddUnit(g, u)", "    call GroupAddUnit(g, u)", ""},
        LineCase{"GroupResultInIf", "    if GroupAddUnit(g, u) then", "    if GroupAddUnit(g, u) then",
                 "GroupResultUsed GroupAddUnit"},
        LineCase{"GroupResultInSet", "    set b = GroupRemoveUnit(g, u)", "    set b = GroupRemoveUnit(g, u)",
                 "GroupResultUsed GroupRemoveUnit"},
        LineCase{"GroupResultAsArgument", "    call Check(GroupAddUnit(g, u))", "    call Check(GroupAddUnit(g, u))",
                 "GroupResultUsed GroupAddUnit"},
        LineCase{"GroupNameAlone", "    set s = \"GroupAddUnit(g, u)\" // GroupAddUnit(g, u)",
                 "    set s = \"GroupAddUnit(g, u)\" // GroupAddUnit(g, u)", ""},
        LineCase{"MissingTypeInLocal", "    local framehandle f = BlzGetFrameByName(\"Name\", 0)",
                 "    local framehandle f = BlzGetFrameByName(\"Name\", 0)",
                 "MissingTypeUsed framehandle, MissingFunctionUsed BlzGetFrameByName"},
        LineCase{"MissingGlobal", "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)",
                 "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)",
                 "MissingFunctionUsed BlzGetOriginFrame, MissingGlobalUsed ORIGIN_FRAME_GAME_UI"},
        LineCase{"UnclosedParenthesis", "    call BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'",
                 "    call BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'", "UnparsableLine"},
        LineCase{"ExtraClosingParenthesis", "    set x = BlzBitAnd(a, 1))", "    set x = BlzBitAnd(a, 1))",
                 "UnparsableLine"},
        LineCase{"MismatchedBrackets", "    set x = a[BlzBitAnd(a, 1])", "    set x = a[BlzBitAnd(a, 1])",
                 "UnparsableLine"},
        LineCase{"UnterminatedRawCode", "    call BlzCreateItemWithSkin('ratf, 0, 0, 'ratf')",
                 "    call BlzCreateItemWithSkin('ratf, 0, 0, 'ratf')", "UnparsableLine"}));

// A function's header: the parameter and result types are looked at, the
// parameter names and the function's own name are not.
TEST(ScriptDeclarations, TypesInFunctionHeadersAndGlobals) {
    const std::string script =
        "globals\n"
        "    framehandle gg_frame = null\n"
        "    constant integer BlzFrameSetVisible = 3\n"
        "endglobals\n"
        "function MakeIcon takes framehandle parent, integer ORIGIN_FRAME_GAME_UI returns minimapicon\n"
        "    return null\n"
        "endfunction\n"
        "function Use takes nothing returns nothing\n"
        "    set i = BlzFrameSetVisible\n"
        "endfunction\n";
    ScriptPlan plan;
    EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), script);
    EXPECT_EQ(findingsText(plan, true),
              "2 MissingTypeUsed framehandle, 5 MissingTypeUsed framehandle, 5 MissingTypeUsed minimapicon");
}

// What the script declares is its own, wherever it declares it: JASS wants
// the declaration first, but a script that uses a name before declaring it
// is planned again with every declaration known.
TEST(ScriptDeclarations, OwnFunctionsAreNeverRewritten) {
    const std::string script =
        "function Early takes nothing returns nothing\n"
        "    call BlzBitAnd(1, 2)\n"
        "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 'hfoo')\n"
        "    call BlzFrameSetVisible(f, false)\n"
        "endfunction\n"
        "function BlzBitAnd takes integer a, integer b returns integer\n"
        "    return 0\n"
        "endfunction\n"
        "function BlzCreateUnitWithSkin takes player p, integer id, real x, real y, real f, integer s returns unit\n"
        "    return CreateUnit(p, id, x, y, f)\n"
        "endfunction\n";
    ScriptPlan plan;
    const std::string output = rewriteTwice(script, ScriptContext{}, plan);
    std::string expected = script;
    expected.insert(expected.find("call BlzFrameSetVisible"), "//");
    EXPECT_EQ(output, expected);
    EXPECT_EQ(findingsText(plan, true), "4 MissingCallCommented BlzFrameSetVisible");
}

// A string may run on over lines: the statement that opens it is reported
// and left, with every line up to the one that closes it.
TEST(ScriptLinesAcross, StringOverLines) {
    const std::string script =
        "function F takes nothing returns nothing\n"
        "    call BlzFrameSetText(f, \"first\n"
        "    call BlzFrameSetVisible(f, false)\n"
        "    last\" + \"\\\"\" + \"again\n"
        "    call BlzFrameSetVisible(f, false) \" )\n"
        "    call BlzFrameSetVisible(f, false)\n"
        "endfunction\n";
    ScriptPlan plan;
    const std::string output = rewriteTwice(script, ScriptContext{}, plan);
    std::string expected = script;
    expected.insert(expected.rfind("call BlzFrameSetVisible"), "//");
    EXPECT_EQ(output, expected);
    EXPECT_EQ(findingsText(plan, true), "2 UnparsableLine, 6 MissingCallCommented BlzFrameSetVisible");
}

// The same script with either line end keeps it, and a removed line goes
// with its own; a last line without line end is a line too.
TEST(ScriptLinesAcross, LineEndsStay) {
    const std::string lines[] = {"function F takes nothing returns nothing",
                                 "    call SetEnemyStartLocPrioCount(0, 1)",
                                 "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 'hfoo')",
                                 "    call BlzFrameSetVisible(f, false)", "endfunction",
                                 "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)"};
    const std::string rewritten[] = {"function F takes nothing returns nothing", "",
                                     "    set u = CreateUnit(p, 'hfoo', 0, 0, 0)",
                                     "    //call BlzFrameSetVisible(f, false)", "endfunction", ""};
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        std::string script;
        std::string expected;
        for (std::size_t i = 0; i < 6; ++i) {
            script += lines[i] + (i < 5 ? lineEnd : "");
            if (i != 1 && i != 5) expected += rewritten[i] + lineEnd;
        }
        ScriptPlan plan;
        EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), expected) << (lineEnd.size() == 2 ? "CR LF" : "LF");
        EXPECT_EQ(plan.changes.size(), 4u);
    }
    // A carriage return inside a line is no line end.
    ScriptPlan plan;
    EXPECT_EQ(rewriteTwice("call BlzFrameSetVisible(f)\r call X()\r\n", ScriptContext{}, plan),
              "call BlzFrameSetVisible(f)\r call X()\r\n");
    EXPECT_EQ(findingsText(plan, false), "MissingFunctionUsed BlzFrameSetVisible");
}

TEST(ScriptConverter, WritesTheRewrittenScriptAndFillsThePlan) {
    const std::string script = "function F takes nothing returns nothing\r\n    call BlzFrameSetVisible(f, false)\r\n";
    for (const std::string& input : {script, std::string()}) {
        CStreamReader stream(input);
        ScriptPlan plan;
        plan.findings.push_back({FindingKind::UnparsableLine, 99, "stale"});
        script::convertScript(stream, ScriptContext{}, plan);
        EXPECT_EQ(stream.contents(), script::applyScriptPlan(input, script::planScript(input, ScriptContext{})));
        EXPECT_EQ(plan.findings.size(), input.empty() ? 0u : 1u);
    }
}

}  // namespace
}  // namespace w3x::testing
