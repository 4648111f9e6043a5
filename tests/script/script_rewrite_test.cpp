// The map script rewrite line by line: what each kind of line becomes, what
// the plan reports about it, and that the rewritten script needs no second
// rewrite.

#include "script/script_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_test_support.h"

namespace w3x::testing {
namespace {

using script::FindingKind;
using script::ScriptContext;
using script::ScriptPlan;
using script::countFindings;

// The expected text of a line that the rewrite removes.
const std::string kRemoved = "<removed>";

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;  // the line after the rewrite, or kRemoved
    std::string findings;  // findingsText without lines
    std::string standIns = {};  // what the rewrite declares before the function
};

// The stand-ins as the rewrite is to declare them, written out from the
// 1.32 signatures.
const std::string kMarker = " // w3x126 stand-in";
const std::string kBitAnd =
    "function BlzBitAnd takes integer a1, integer a2 returns integer" + kMarker + "\n    return 0\nendfunction\n";
const std::string kOriginFrame = "function BlzGetOriginFrame takes handle a1, integer a2 returns handle" + kMarker +
                                 "\n    return null\nendfunction\n";
const std::string kFrameByName = "function BlzGetFrameByName takes string a1, integer a2 returns handle" + kMarker +
                                 "\n    return null\nendfunction\n";
const std::string kUnitWithSkin =
    "function BlzCreateUnitWithSkin takes player a1, integer a2, real a3, real a4, real a5, integer a6 returns unit" +
    kMarker + "\n    return null\nendfunction\n";
const std::string kItemWithSkin =
    "function BlzCreateItemWithSkin takes integer a1, real a2, real a3, integer a4 returns item" + kMarker +
    "\n    return null\nendfunction\n";
const std::string kGroupAdd = "function GroupAddUnit_1_26 takes group g, unit u returns boolean" + kMarker +
                              "\n    local boolean added = u != null and not IsUnitInGroup(u, g)\n"
                              "    call GroupAddUnit(g, u)\n    return added\nendfunction\n";
const std::string kGroupRemove = "function GroupRemoveUnit_1_26 takes group g, unit u returns boolean" + kMarker +
                                 "\n    local boolean removed = IsUnitInGroup(u, g)\n"
                                 "    call GroupRemoveUnit(g, u)\n    return removed\nendfunction\n";
const std::string kOriginGlobal = "globals\n    handle ORIGIN_FRAME_GAME_UI = null" + kMarker + "\nendglobals\n";

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

// Each line stands in a function of its own, as in an editor-written script.
TEST_P(ScriptLines, RewriteAndFindings) {
    const LineCase& c = GetParam();
    const std::string head = "function Trig_Init_Actions takes nothing returns nothing\n";
    const std::string tail = "endfunction\n";
    ScriptPlan plan;
    const std::string output = rewriteTwice(head + c.line + "\n" + tail, ScriptContext{}, plan);
    EXPECT_EQ(output, c.standIns + (c.expected == kRemoved ? head + tail : head + c.expected + "\n" + tail));
    EXPECT_EQ(findingsText(plan, false), c.findings);
    const std::size_t line = 2;
    for (const script::ScriptFinding& f : plan.findings) EXPECT_EQ(f.line, line);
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
        // A reference is no call: in a 1.26 native's arguments it is
        // something 1.26 lacks, elsewhere a stand-in serves it.
        LineCase{"FunctionReferenceInA126Call", "    call TriggerAddAction(t, function BlzCreateUnitWithSkin)",
                 "    //call TriggerAddAction(t, function BlzCreateUnitWithSkin)",
                 "ArgumentCallCommented BlzCreateUnitWithSkin"},
        LineCase{"FunctionReferenceInOwnCall", "    call MyTimer(function BlzCreateItemWithSkin)",
                 "    call MyTimer(function BlzCreateItemWithSkin)", "StandInFunctionUsed BlzCreateItemWithSkin",
                 kItemWithSkin},
        // Without the skin argument the call is not the 1.32 native's: as a
        // statement it is commented out.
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
                 "StandInFunctionUsed BlzCreateUnitWithSkin", kUnitWithSkin},
        LineCase{"MissingFunctionInIf", "    if BlzBitAnd(a, 1) == 1 then", "    if BlzBitAnd(a, 1) == 1 then",
                 "StandInFunctionUsed BlzBitAnd", kBitAnd},
        LineCase{"MissingFunctionInExitwhen", "    exitwhen BlzBitAnd(a, 1) == 1", "    exitwhen BlzBitAnd(a, 1) == 1",
                 "StandInFunctionUsed BlzBitAnd", kBitAnd},
        // One stand-in serves every use.
        LineCase{"StandInUsedTwice", "    return BlzBitAnd(BlzBitAnd(a, 1), 2)", "    return BlzBitAnd(BlzBitAnd(a, 1), 2)",
                 "StandInFunctionUsed BlzBitAnd, StandInFunctionUsed BlzBitAnd", kBitAnd},
        // A 1.26 native's call with something 1.26 lacks in its arguments,
        // however deep, is commented out; the script's own function keeps
        // running with stand-ins.
        LineCase{"MissingFunctionAsArgument", "    call SetUnitX(u, BlzGetLocalSpecialEffectX(e))",
                 "    //call SetUnitX(u, BlzGetLocalSpecialEffectX(e))",
                 "ArgumentCallCommented BlzGetLocalSpecialEffectX"},
        LineCase{"MissingConstantAsArgument", "    call CameraSetupSetField(gg_cam_A, CAMERA_FIELD_NEARZ, 100.0, 0.0)",
                 "    //call CameraSetupSetField(gg_cam_A, CAMERA_FIELD_NEARZ, 100.0, 0.0)",
                 "ArgumentCallCommented CAMERA_FIELD_NEARZ"},
        LineCase{"MissingConstantNested", "    call SetUnitX(u, I2R(GetHandleId(MyWrap(CAMERA_FIELD_LOCAL_PITCH))) + 1.0)",
                 "    //call SetUnitX(u, I2R(GetHandleId(MyWrap(CAMERA_FIELD_LOCAL_PITCH))) + 1.0)",
                 "ArgumentCallCommented CAMERA_FIELD_LOCAL_PITCH"},
        LineCase{"MissingNameInOwnCall", "    call MyFrame(BlzGetFrameByName(\"Name\", 0), ORIGIN_FRAME_GAME_UI)",
                 "    call MyFrame(BlzGetFrameByName(\"Name\", 0), ORIGIN_FRAME_GAME_UI)",
                 "StandInFunctionUsed BlzGetFrameByName, StandInGlobalUsed ORIGIN_FRAME_GAME_UI",
                 kOriginGlobal + kFrameByName},
        // A skin native in a 1.26 native's arguments becomes its 1.26 native.
        LineCase{"SkinNativeAsArgument", "    call SetUnitX(BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, CAMERA_FIELD_NEARZ), 1.0)",
                 "    call SetUnitX(CreateUnit(p, 'hfoo', 0, 0, 0), 1.0)", "SkinNativeReplaced BlzCreateUnitWithSkin"},
        LineCase{"GroupCallStatementIsFine", "    call GroupAddUnit(g, u)", "    call GroupAddUnit(g, u)", ""},
        LineCase{"GroupResultInIf", "    if GroupAddUnit(g, u) then", "    if GroupAddUnit_1_26(g, u) then",
                 "GroupResultRedirected GroupAddUnit", kGroupAdd},
        LineCase{"GroupResultInSet", "    set b = GroupRemoveUnit(g, u)", "    set b = GroupRemoveUnit_1_26(g, u)",
                 "GroupResultRedirected GroupRemoveUnit", kGroupRemove},
        LineCase{"GroupResultsAsArguments", "    call SetX(GroupAddUnit(g, u) and GroupRemoveUnit(g, v))",
                 "    call SetX(GroupAddUnit_1_26(g, u) and GroupRemoveUnit_1_26(g, v))",
                 "GroupResultRedirected GroupAddUnit, GroupResultRedirected GroupRemoveUnit", kGroupAdd + kGroupRemove},
        LineCase{"GroupNameAlone", "    set s = \"GroupAddUnit(g, u)\" // GroupAddUnit(g, u)",
                 "    set s = \"GroupAddUnit(g, u)\" // GroupAddUnit(g, u)", ""},
        LineCase{"MissingTypeInLocal", "    local framehandle f = BlzGetFrameByName(\"Name\", 0)",
                 "    local handle f = BlzGetFrameByName(\"Name\", 0)",
                 "TypeWrittenAsHandle framehandle, StandInFunctionUsed BlzGetFrameByName", kFrameByName},
        LineCase{"MissingGlobal", "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)",
                 "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)",
                 "StandInFunctionUsed BlzGetOriginFrame, StandInGlobalUsed ORIGIN_FRAME_GAME_UI",
                 kOriginGlobal + kOriginFrame},
        // % is reported outside strings and comments, and left.
        LineCase{"RemainderOperator", "    set i = (a + 1) % b", "    set i = (a + 1) % b", "RemainderOperator"},
        LineCase{"RemainderInStringAndComment", "    set s = \"10 % 3\" // a % b", "    set s = \"10 % 3\" // a % b", ""},
        LineCase{"UnclosedParenthesis", "    call BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'",
                 "    call BlzCreateItemWithSkin('ratf', 0, 0, 'ratf'", "UnparsableLine"},
        LineCase{"ExtraClosingParenthesis", "    set x = BlzBitAnd(a, 1))", "    set x = BlzBitAnd(a, 1))",
                 "UnparsableLine"},
        LineCase{"MismatchedBrackets", "    set x = a[BlzBitAnd(a, 1])", "    set x = a[BlzBitAnd(a, 1])",
                 "UnparsableLine"},
        LineCase{"UnterminatedRawCode", "    call BlzCreateItemWithSkin('ratf, 0, 0, 'ratf')",
                 "    call BlzCreateItemWithSkin('ratf, 0, 0, 'ratf')", "UnparsableLine"}));

// Rewrites a whole script (twice, with the checks of rewriteTwice) and
// holds it to the expected text and findings, with line numbers.
ScriptPlan expectRewrite(const std::string& script, const std::string& expected, const std::string& findings) {
    ScriptPlan plan;
    EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), expected);
    EXPECT_EQ(findingsText(plan, true), findings);
    return plan;
}

// Types 1.26 lacks are written handle wherever the script declares with
// them; a function's parameter names and its own name are not looked at. A
// global's initial value that calls a function 1.26 lacks becomes neutral
// (no stand-in can be declared before the globals); a global 1.26 lacks gets
// a stand-in at the top of the block.
TEST(ScriptDeclarations, TypesInFunctionHeadersAndGlobals) {
    const std::string script =
        "globals\n"
        "    framehandle gg_frame = null\n"
        "    constant integer BlzFrameSetVisible = 3\n"
        "    framehandle gg_origin = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\n"
        "    integer gg_mask = 1 + BlzBitAnd(3, 1)\n"
        "    unit gg_first = BlzCreateUnitWithSkin(Player(0), 'hfoo', 0, 0, 0, 'hfoo')\n"
        "    boolean gg_added = GroupAddUnit(bj_lastCreatedGroup, null)\n"
        "    oskeytype gg_key = OSKEY_A\n"
        "    minimapicon array gg_icons\n"
        "endglobals\n"
        "function MakeIcon takes framehandle parent, integer ORIGIN_FRAME_GAME_UI returns minimapicon\n"
        "    local framehandle f = parent\n"
        "    return null\n"
        "endfunction\n"
        "function Use takes nothing returns nothing\n"
        "    set i = BlzFrameSetVisible\n"
        "endfunction\n";
    const std::string expected =
        "globals\n"
        "    handle OSKEY_A = null // w3x126 stand-in\n"
        "    handle gg_frame = null\n"
        "    constant integer BlzFrameSetVisible = 3\n"
        "    handle gg_origin = null\n"
        "    integer gg_mask = 0\n"
        "    unit gg_first = CreateUnit(Player(0), 'hfoo', 0, 0, 0)\n"
        "    boolean gg_added = false\n"
        "    handle gg_key = OSKEY_A\n"
        "    handle array gg_icons\n"
        "endglobals\n"
        "function MakeIcon takes handle parent, integer ORIGIN_FRAME_GAME_UI returns handle\n"
        "    local handle f = parent\n"
        "    return null\n"
        "endfunction\n"
        "function Use takes nothing returns nothing\n"
        "    set i = BlzFrameSetVisible\n"
        "endfunction\n";
    const ScriptPlan plan =
        expectRewrite(script, expected,
                      "2 TypeWrittenAsHandle framehandle, 4 TypeWrittenAsHandle framehandle, "
                      "4 InitialValueNeutral BlzGetOriginFrame, 5 InitialValueNeutral BlzBitAnd, "
                      "6 SkinNativeReplaced BlzCreateUnitWithSkin, 7 InitialValueNeutral GroupAddUnit, "
                      "8 TypeWrittenAsHandle oskeytype, 8 StandInGlobalUsed OSKEY_A, "
                      "9 TypeWrittenAsHandle minimapicon, 11 TypeWrittenAsHandle framehandle, "
                      "11 TypeWrittenAsHandle minimapicon, 12 TypeWrittenAsHandle framehandle");
    EXPECT_EQ(plan.standInGlobals, std::vector<std::string>{"OSKEY_A"});
    EXPECT_TRUE(plan.standInFunctions.empty());
}

// Stand-ins go before the first function, after the natives the script
// declares; a script without globals gets a block of its own for its
// stand-in globals, before its first native. Every stand-in is declared
// once, in the order of first use.
TEST(ScriptDeclarations, StandInsBeforeTheFirstFunction) {
    const std::string script =
        "native UnitAlive takes unit id returns boolean\n"
        "function A takes nothing returns real\n"
        "    return BlzGetTriggerPlayerMouseX() + I2R(BlzGetUnitMaxHP(null))\n"
        "endfunction\n"
        "function B takes nothing returns nothing\n"
        "    local real x = BlzGetTriggerPlayerMouseX()\n"
        "    set bj_lastCreatedMinimapIcon = null\n"
        "endfunction\n";
    const std::string expected =
        "globals\n"
        "    handle bj_lastCreatedMinimapIcon = null // w3x126 stand-in\n"
        "endglobals\n"
        "native UnitAlive takes unit id returns boolean\n"
        "function BlzGetTriggerPlayerMouseX takes nothing returns real // w3x126 stand-in\n"
        "    return 0.0\n"
        "endfunction\n"
        "function BlzGetUnitMaxHP takes unit a1 returns integer // w3x126 stand-in\n"
        "    return 0\n"
        "endfunction\n"
        "function A takes nothing returns real\n"
        "    return BlzGetTriggerPlayerMouseX() + I2R(BlzGetUnitMaxHP(null))\n"
        "endfunction\n"
        "function B takes nothing returns nothing\n"
        "    local real x = BlzGetTriggerPlayerMouseX()\n"
        "    set bj_lastCreatedMinimapIcon = null\n"
        "endfunction\n";
    ScriptPlan plan;
    EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), expected);
    EXPECT_EQ(plan.standInFunctions, (std::vector<std::string>{"BlzGetTriggerPlayerMouseX", "BlzGetUnitMaxHP"}));
    EXPECT_EQ(countFindings(plan, FindingKind::StandInFunctionUsed), 3u);
}

// A converted script: its stand-ins are the script's own, and their uses
// are reported as answering with a neutral value (the group stand-ins as
// exact).
TEST(ScriptDeclarations, StandInsOfAConvertedScriptAreReported) {
    const std::string script =
        "globals\n"
        "    handle ORIGIN_FRAME_GAME_UI = null // w3x126 stand-in\n"
        "    handle gg_frame = null\n"
        "endglobals\n"
        "function BlzGetOriginFrame takes handle a1, integer a2 returns handle // w3x126 stand-in\n"
        "    return null\n"
        "endfunction\n"
        "function GroupAddUnit_1_26 takes group g, unit u returns boolean // w3x126 stand-in\n"
        "    local boolean added = u != null and not IsUnitInGroup(u, g)\n"
        "    call GroupAddUnit(g, u)\n"
        "    return added\n"
        "endfunction\n"
        "function Use takes nothing returns nothing\n"
        "    set gg_frame = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\n"
        "    if GroupAddUnit_1_26(bj_lastCreatedGroup, null) then\n"
        "    endif\n"
        "endfunction\n";
    expectRewrite(script, script,
                  "14 NeutralStandInUsed BlzGetOriginFrame, 14 NeutralStandInUsed ORIGIN_FRAME_GAME_UI, "
                  "15 ExactStandInUsed GroupAddUnit_1_26");
}

// What the script declares is its own, wherever it declares it: JASS wants
// the declaration first, but the declarations are known before any
// statement is planned.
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

// A string may run on over lines: the statement is every line up to the one
// that closes it, nothing inside the string is code, and a statement
// commented out gets "//" on each of its lines.
TEST(ScriptStatements, StringOverLines) {
    const std::string script =
        "function F takes nothing returns nothing\n"
        "    call BlzFrameSetText(f, \"first\n"
        "    call BlzFrameSetVisible(f, false)\n"
        "    last\" + \"\\\"\" + \"again\n"
        "    call BlzFrameSetVisible(f, false) \" )\n"
        "    set s = \"BlzBitAnd(1, 2)\r\n"
        "\" + I2S(BlzBitAnd(1, 2))\n"
        "    call BlzFrameSetVisible(f, false)\n"
        "    set s = \"open to the end\n"
        "    call BlzFrameSetVisible(f, false)\n";
    const std::string expected =
        "function BlzBitAnd takes integer a1, integer a2 returns integer // w3x126 stand-in\n"
        "    return 0\n"
        "endfunction\n"
        "function F takes nothing returns nothing\n"
        "    //call BlzFrameSetText(f, \"first\n"
        "//    call BlzFrameSetVisible(f, false)\n"
        "//    last\" + \"\\\"\" + \"again\n"
        "//    call BlzFrameSetVisible(f, false) \" )\n"
        "    set s = \"BlzBitAnd(1, 2)\r\n"
        "\" + I2S(BlzBitAnd(1, 2))\n"
        "    //call BlzFrameSetVisible(f, false)\n"
        "    set s = \"open to the end\n"
        "    call BlzFrameSetVisible(f, false)\n";
    expectRewrite(script, expected,
                  "2 MissingCallCommented BlzFrameSetText, 6 StandInFunctionUsed BlzBitAnd, "
                  "8 MissingCallCommented BlzFrameSetVisible, 9 UnparsableLine");
}

// An initial value made neutral keeps the line ends of a string that ran
// on over lines, and a skin over lines stays with its native: line numbers
// do not move.
TEST(ScriptStatements, ChangesOverLinesKeepTheLineNumbers) {
    const std::string script =
        "globals\n"
        "    integer gg_mask = BlzBitAnd(S2I(\"1\r\n2\n\"), 1)\n"
        "endglobals\n"
        "function F takes nothing returns nothing\n"
        "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, S2I(\"a\n\"))\n"
        "endfunction\n";
    const std::string expected =
        "globals\n"
        "    integer gg_mask = 0\r\n\n\n"
        "endglobals\n" +
        kUnitWithSkin +
        "function F takes nothing returns nothing\n"
        "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, S2I(\"a\n\"))\n"
        "endfunction\n";
    expectRewrite(script, expected,
                  "2 InitialValueNeutral BlzBitAnd, 7 StandInFunctionUsed BlzCreateUnitWithSkin");
}

// Every line keeps its own line end, in a script of one kind or of all
// three; a line that becomes a comment and ended in a lone CR ends in CR LF
// (a comment ends only at a line feed), and a removed line goes with its
// own. A last line without line end is a line too.
TEST(ScriptStatements, LineEndsStay) {
    const std::string lines[] = {"function F takes nothing returns nothing",
                                 "    call SetEnemyStartLocPrioCount(0, 1)",
                                 "    set u = BlzCreateUnitWithSkin(p, 'hfoo', 0, 0, 0, 'hfoo')",
                                 "    call BlzFrameSetVisible(f, false)", "endfunction",
                                 "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)"};
    const std::string rewritten[] = {"function F takes nothing returns nothing", "",
                                     "    set u = CreateUnit(p, 'hfoo', 0, 0, 0)",
                                     "    //call BlzFrameSetVisible(f, false)", "endfunction", ""};
    struct Ends {
        const char* name;
        std::vector<std::string> ends;  // of lines 0 to 4; line 5 has none
    };
    const Ends cases[] = {
        {"LF", {"\n", "\n", "\n", "\n", "\n"}},
        {"CR LF", {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n"}},
        {"CR", {"\r", "\r", "\r", "\r", "\r"}},
        {"mixed", {"\r\n", "\r", "\n", "\r", "\r"}},
    };
    for (const Ends& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script;
        std::string expected;
        for (std::size_t i = 0; i < 6; ++i) {
            const std::string end = i < 5 ? c.ends[i] : "";
            script += lines[i] + end;
            if (i == 1 || i == 5) continue;
            expected += rewritten[i] + (i == 3 && end == "\r" ? "\r\n" : end);
        }
        ScriptPlan plan;
        EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), expected);
        EXPECT_EQ(findingsText(plan, true),
                  "2 PriorityCallRemoved SetEnemyStartLocPrioCount, 3 SkinNativeReplaced BlzCreateUnitWithSkin, "
                  "4 MissingCallCommented BlzFrameSetVisible, 6 PriorityCallRemoved SetEnemyStartLocPrio");
    }
}

// The script's very last byte ends a line too: a removed last line goes with
// its own end, whichever it is, and nothing is placed past the script's end.
TEST(ScriptStatements, LastLineEndingTheScriptIsRemovedWithItsEnd) {
    for (const std::string end : {"\r", "\n", "\r\n", ""}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        const std::string script =
            "function F takes nothing returns nothing\r\nendfunction\r\n    call SetEnemyStartLocPrioCount(0, 2)" + end;
        ScriptPlan plan;
        EXPECT_EQ(rewriteTwice(script, ScriptContext{}, plan), "function F takes nothing returns nothing\r\nendfunction\r\n");
        EXPECT_EQ(findingsText(plan, true), "3 PriorityCallRemoved SetEnemyStartLocPrioCount");
    }
}

// A script whose lines all end in a lone CR: read line by line, as 1.26 does,
// with its stand-ins and new comments ending in CR LF.
TEST(ScriptStatements, LoneCrScriptWithStandIns) {
    const std::string script =
        "globals\r"
        "    framehandle f = null\r"
        "endglobals\r"
        "function F takes nothing returns nothing\r"
        "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\r"
        "    call BlzFrameSetVisible(f, false)\r"
        "endfunction\r";
    const std::string expected =
        "globals\r"
        "    handle ORIGIN_FRAME_GAME_UI = null // w3x126 stand-in\r\n"
        "    handle f = null\r"
        "endglobals\r"
        "function BlzGetOriginFrame takes handle a1, integer a2 returns handle // w3x126 stand-in\r\n"
        "    return null\r\n"
        "endfunction\r\n"
        "function F takes nothing returns nothing\r"
        "    set f = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\r"
        "    //call BlzFrameSetVisible(f, false)\r\n"
        "endfunction\r";
    expectRewrite(script, expected,
                  "2 TypeWrittenAsHandle framehandle, 5 StandInFunctionUsed BlzGetOriginFrame, "
                  "5 StandInGlobalUsed ORIGIN_FRAME_GAME_UI, 6 MissingCallCommented BlzFrameSetVisible");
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
