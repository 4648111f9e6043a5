// The script's own player setup when the map information conversion removed
// the slots 12 and up: the four setup functions the editor writes, each rule
// with its neighbours, and a whole editor-style script with its findings.

#include <gtest/gtest.h>

#include <string>

#include "script/script_rewrite.h"
#include "script_test_support.h"

namespace w3x::testing {
namespace {

using script::FindingKind;
using script::ScriptContext;
using script::ScriptPlan;

// Rows of this type drive the rule table: each gives a one-statement script function, says whether
// the slots from 12 up were removed, and holds the text and findings the rewrite must give. The
// rows fill the fields by position, and neighbouring fields share a type, so swapping two of them
// still compiles but changes what every row means.
struct SetupCase {
    // Shows up in failure messages only, through PrintTo; it takes no part in the rewrite.
    const char* name;
    // Decides which rules apply. In config the call SetPlayers(24) is lowered to 12, while the
    // same call in main stays as it is and gives no finding.
    const char* function;
    // Goes straight into the context. With false, even Player(12) in main gives no finding, so the
    // rows with false prove that the slot rules depend on this flag and not on the text alone.
    bool slotsRemoved;
    // Body of the function without its last line end, which the test adds. It may hold more than
    // one statement: the row for the enemy priority joins two with a line feed, so that one is
    // left after the other is removed.
    std::string line;
    // Body after the rewrite, again without its last line end. A row where nothing may change
    // repeats the input in full, so an unwanted edit of spacing or of a number's notation fails
    // too.
    std::string expected;
    // Kind and name of each finding, without line numbers. An empty string demands that nothing is
    // reported, which also catches a finding for a line that was rightly left alone.
    std::string findings;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SetupCase. Without it a failure would show the row as raw bytes. The suite is instantiated
// without a name generator, so test names carry only the row's index, and this output is what
// tells which row failed.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

// Empty because the rows share no state; it only ties the parameter type to the suite name that
// TEST_P and the instantiation both use.
class SetupLines : public ::testing::TestWithParam<SetupCase> {};

// Wraps the row's body in a function header and endfunction, rewrites the whole text, and compares
// text and findings. The wrapper is needed because the rules look at the enclosing function. For
// PlayersLowered the script has three lines, and only the middle one changes, from SetPlayers(24)
// to SetPlayers(12).
TEST_P(SetupLines, RewriteAndFindings) {
    const SetupCase& c = GetParam();
    // The std::string comes first because two plain character pointers cannot be added. Head and
    // tail are used for both input and expected text, so a change to the header or to endfunction
    // fails the comparison as well.
    const std::string head = std::string("function ") + c.function + " takes nothing returns nothing\n";
    const std::string tail = "endfunction\n";
    ScriptContext context;
    context.playerSlotsRemoved = c.slotsRemoved;
    ScriptPlan plan;
    // Has to run before the findings are read, since this call fills the plan. EXPECT instead of
    // ASSERT lets a row with wrong text still show its findings.
    EXPECT_EQ(rewriteTwice(head + c.line + "\n" + tail, context, plan), head + c.expected + "\n" + tail);
    EXPECT_EQ(findingsText(plan, false), c.findings);
}


// Most rules come as a pair around the limit. Slots count from 0, so a count of 12 covers slots 0
// to 11 and stays, while 13 is lowered; as a slot number, 11 stays and 12 is commented out. The
// value counts, not its notation: 0x18 is 24 and becomes a decimal 12, and 0xC and $c are both
// slot 12. A commented call keeps its indentation and its line, whereas a removed priority call
// takes its line end with it. The parentheses of Values shield the commas inside the braces from
// the macro.
INSTANTIATE_TEST_SUITE_P(
    Rules, SetupLines,
    ::testing::Values(
        SetupCase{"PlayersLowered", "config", true, "    call SetPlayers(24)", "    call SetPlayers(12)",
                  "SetupCountLowered SetPlayers"},
        SetupCase{"TeamsLowered", "config", true, "    call SetTeams(13)", "    call SetTeams(12)",
                  "SetupCountLowered SetTeams"},
        SetupCase{"TwelvePlayersStay", "config", true, "    call SetPlayers(12)", "    call SetPlayers(12)", ""},
        SetupCase{"HexCountLowered", "config", true, "    call SetPlayers(0x18)", "    call SetPlayers(12)",
                  "SetupCountLowered SetPlayers"},
        SetupCase{"CountThatIsNoLiteralStays", "config", true, "    call SetPlayers(n + 20)",
                  "    call SetPlayers(n + 20)", ""},
        SetupCase{"StartLocation12", "config", true, "    call DefineStartLocation(12, -1536.0, 1024.0)",
                  "    //call DefineStartLocation(12, -1536.0, 1024.0)", "SetupSlotCallCommented DefineStartLocation"},
        SetupCase{"StartLocation11", "config", true, "    call DefineStartLocation(11, -1536.0, 1024.0)",
                  "    call DefineStartLocation(11, -1536.0, 1024.0)", ""},
        SetupCase{"PlayerArgument12", "InitCustomPlayerSlots", true,
                  "    call SetPlayerStartLocation(Player(12), 12)", "    //call SetPlayerStartLocation(Player(12), 12)",
                  "SetupSlotCallCommented SetPlayerStartLocation"},
        SetupCase{"PlayerArgument11", "InitCustomPlayerSlots", true, "    call SetPlayerStartLocation(Player(11), 11)",
                  "    call SetPlayerStartLocation(Player(11), 11)", ""},
        SetupCase{"PlayerArgumentInHex", "InitCustomPlayerSlots", true,
                  "    call SetPlayerController(Player(0xC), MAP_CONTROL_USER)",
                  "    //call SetPlayerController(Player(0xC), MAP_CONTROL_USER)",
                  "SetupSlotCallCommented SetPlayerController"},
        SetupCase{"PlayerArgumentInDollarHex", "InitCustomPlayerSlots", true,
                  "    call SetPlayerRacePreference(Player($c), RACE_PREF_HUMAN)",
                  "    //call SetPlayerRacePreference(Player($c), RACE_PREF_HUMAN)",
                  "SetupSlotCallCommented SetPlayerRacePreference"},
        // A leading zero is octal: 014 is 12, 013 is 11.
        SetupCase{"PlayerArgumentInOctal", "InitCustomPlayerSlots", true,
                  "    call SetPlayerRaceSelectable(Player(014), true)",
                  "    //call SetPlayerRaceSelectable(Player(014), true)",
                  "SetupSlotCallCommented SetPlayerRaceSelectable"},
        SetupCase{"Octal11Stays", "InitCustomPlayerSlots", true, "    call SetPlayerRaceSelectable(Player(013), true)",
                  "    call SetPlayerRaceSelectable(Player(013), true)", ""},
        // 12 as another argument than the player is no slot.
        SetupCase{"ColourTwelveIsNoSlot", "InitCustomPlayerSlots", true,
                  "    call SetPlayerColor(Player(0), ConvertPlayerColor(12))",
                  "    call SetPlayerColor(Player(0), ConvertPlayerColor(12))", ""},
        SetupCase{"SecondPlayer12", "InitCustomTeams", true,
                  "    call SetPlayerAllianceStateAllyBJ(Player(0), Player(12), true)",
                  "    //call SetPlayerAllianceStateAllyBJ(Player(0), Player(12), true)",
                  "SetupSlotCallCommented SetPlayerAllianceStateAllyBJ"},
        SetupCase{"PlayerInNestedArgument", "InitCustomTeams", true,
                  "    call SetPlayerTeam(GetPlayer(Player(13)), 0)", "    //call SetPlayerTeam(GetPlayer(Player(13)), 0)",
                  "SetupSlotCallCommented SetPlayerTeam"},
        SetupCase{"PriorityCount12", "InitAllyPriorities", true, "    call SetStartLocPrioCount(12, 1)",
                  "    //call SetStartLocPrioCount(12, 1)", "SetupSlotCallCommented SetStartLocPrioCount"},
        SetupCase{"PriorityCount11", "InitAllyPriorities", true, "    call SetStartLocPrioCount(11, 1)",
                  "    call SetStartLocPrioCount(11, 1)", ""},
        SetupCase{"PriorityOf12", "InitAllyPriorities", true, "    call SetStartLocPrio(12, 0, 1, MAP_LOC_PRIO_HIGH)",
                  "    //call SetStartLocPrio(12, 0, 1, MAP_LOC_PRIO_HIGH)", "SetupSlotCallCommented SetStartLocPrio"},
        SetupCase{"PriorityFor12", "InitAllyPriorities", true, "    call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)",
                  "    //call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)", "SetupSlotCallCommented SetStartLocPrio"},
        SetupCase{"PriorityFor11", "InitAllyPriorities", true, "    call SetStartLocPrio(0, 0, 11, MAP_LOC_PRIO_HIGH)",
                  "    call SetStartLocPrio(0, 0, 11, MAP_LOC_PRIO_HIGH)", ""},
        // The second argument is the priority's index, not a slot.
        SetupCase{"PriorityIndex12", "InitAllyPriorities", true, "    call SetStartLocPrio(0, 12, 1, MAP_LOC_PRIO_HIGH)",
                  "    call SetStartLocPrio(0, 12, 1, MAP_LOC_PRIO_HIGH)", ""},
        // Removal of the enemy priorities comes first, in a setup function too.
        SetupCase{"EnemyPriorityOf12Removed", "InitAllyPriorities", true, "    call SetEnemyStartLocPrio(12, 0, 1, MAP_LOC_PRIO_LOW)\n    call SetStartLocPrioCount(1, 1)",
                  "    call SetStartLocPrioCount(1, 1)", "PriorityCallRemoved SetEnemyStartLocPrio"},
        // Outside the setup functions slots are only reported.
        SetupCase{"OutsideSetupReported", "InitUnits", true, "    set p = Player(12)", "    set p = Player(12)",
                  "PlayerLiteralOutsideSetup Player(12)"},
        SetupCase{"OutsideSetupCallStays", "main", true, "    call SetPlayerTeam(Player(23), 0)",
                  "    call SetPlayerTeam(Player(23), 0)", "PlayerLiteralOutsideSetup Player(23)"},
        SetupCase{"OutsideSetupCountStays", "main", true, "    call SetPlayers(24)", "    call SetPlayers(24)", ""},
        SetupCase{"OutsideSetupStartLocationStays", "main", true, "    call DefineStartLocation(12, 0.0, 0.0)",
                  "    call DefineStartLocation(12, 0.0, 0.0)", ""},
        SetupCase{"OutsideSetupPlayer11", "InitUnits", true, "    set p = Player(11)", "    set p = Player(11)", ""},
        SetupCase{"PlayerInStringIsText", "InitUnits", true, "    set s = \"Player(12)\" // Player(12)",
                  "    set s = \"Player(12)\" // Player(12)", ""},
        // A setup function's player literal that no call statement carries is reported too.
        SetupCase{"InsideSetupNotACall", "InitCustomTeams", true, "    set p = Player(12)", "    set p = Player(12)",
                  "PlayerLiteralOutsideSetup Player(12)"},
        // No slots removed: the setup stays and nothing is reported.
        SetupCase{"NotRemovedCount", "config", false, "    call SetPlayers(24)", "    call SetPlayers(24)", ""},
        SetupCase{"NotRemovedStartLocation", "config", false, "    call DefineStartLocation(12, 0.0, 0.0)",
                  "    call DefineStartLocation(12, 0.0, 0.0)", ""},
        SetupCase{"NotRemovedPlayer", "InitCustomPlayerSlots", false, "    call SetPlayerTeam(Player(12), 0)",
                  "    call SetPlayerTeam(Player(12), 0)", ""},
        SetupCase{"NotRemovedOutside", "main", false, "    set p = Player(12)", "    set p = Player(12)", ""}));

// An editor-style script of a 24-slot map: what the plan reports, line by
// line, and the script the rewrite gives.
TEST(SetupScript, EditorStyleMap) {
    const std::string script =
        "globals\r\n"                                                                      // 1
        "    unit gg_unit_hfoo_0001 = null\r\n"                                            // 2
        "endglobals\r\n"                                                                   // 3
        "function CreateUnitsForPlayer0 takes nothing returns nothing\r\n"                 // 4
        "    local player p = Player(0)\r\n"                                               // 5
        "    set gg_unit_hfoo_0001 = BlzCreateUnitWithSkin(p, 'hfoo', 1.0, 2.0, 270.0, 'hfoo')\r\n"  // 6
        "    call BlzCreateUnitWithSkin(Player(12), 'hpea', 0.0, 0.0, 0.0, 'hpea')\r\n"    // 7
        "endfunction\r\n"                                                                  // 8
        "function InitCustomPlayerSlots takes nothing returns nothing\r\n"                 // 9
        "    // Player 12\r\n"                                                             // 10
        "    call SetPlayerStartLocation(Player(12), 1)\r\n"                               // 11
        "    call SetPlayerColor(Player(12), ConvertPlayerColor(12))\r\n"                  // 12
        "    call SetPlayerController(Player(1), MAP_CONTROL_USER)\r\n"                    // 13
        "endfunction\r\n"                                                                  // 14
        "function InitAllyPriorities takes nothing returns nothing\r\n"                    // 15
        "    call SetStartLocPrioCount(0, 1)\r\n"                                          // 16
        "    call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)\r\n"                        // 17
        "    call SetEnemyStartLocPrioCount(0, 1)\r\n"                                     // 18
        "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)\r\n"                     // 19
        "endfunction\r\n"                                                                  // 20
        "function config takes nothing returns nothing\r\n"                                // 21
        "    call SetMapName(\"TRIGSTR_001\")\r\n"                                         // 22
        "    call SetPlayers(24)\r\n"                                                      // 23
        "    call SetTeams(24)\r\n"                                                        // 24
        "    call DefineStartLocation(0, -1536.0, 1024.0)\r\n"                             // 25
        "    call DefineStartLocation(12, 1536.0, 1024.0)\r\n"                             // 26
        "    call InitCustomPlayerSlots()\r\n"                                             // 27
        "    call InitAllyPriorities()\r\n"                                                // 28
        "endfunction\r\n";                                                                 // 29
    const std::string expected =
        "globals\r\n"
        "    unit gg_unit_hfoo_0001 = null\r\n"
        "endglobals\r\n"
        "function CreateUnitsForPlayer0 takes nothing returns nothing\r\n"
        "    local player p = Player(0)\r\n"
        "    set gg_unit_hfoo_0001 = CreateUnit(p, 'hfoo', 1.0, 2.0, 270.0)\r\n"
        "    call CreateUnit(Player(12), 'hpea', 0.0, 0.0, 0.0)\r\n"
        "endfunction\r\n"
        "function InitCustomPlayerSlots takes nothing returns nothing\r\n"
        "    // Player 12\r\n"
        "    //call SetPlayerStartLocation(Player(12), 1)\r\n"
        "    //call SetPlayerColor(Player(12), ConvertPlayerColor(12))\r\n"
        "    call SetPlayerController(Player(1), MAP_CONTROL_USER)\r\n"
        "endfunction\r\n"
        "function InitAllyPriorities takes nothing returns nothing\r\n"
        "    call SetStartLocPrioCount(0, 1)\r\n"
        "    //call SetStartLocPrio(0, 0, 12, MAP_LOC_PRIO_HIGH)\r\n"
        "endfunction\r\n"
        "function config takes nothing returns nothing\r\n"
        "    call SetMapName(\"TRIGSTR_001\")\r\n"
        "    call SetPlayers(12)\r\n"
        "    call SetTeams(12)\r\n"
        "    call DefineStartLocation(0, -1536.0, 1024.0)\r\n"
        "    //call DefineStartLocation(12, 1536.0, 1024.0)\r\n"
        "    call InitCustomPlayerSlots()\r\n"
        "    call InitAllyPriorities()\r\n"
        "endfunction\r\n";
    ScriptContext context;
    context.playerSlotsRemoved = true;
    ScriptPlan plan;
    EXPECT_EQ(rewriteTwice(script, context, plan), expected);
    EXPECT_EQ(findingsText(plan, true),
              "6 SkinNativeReplaced BlzCreateUnitWithSkin, "
              "7 SkinNativeReplaced BlzCreateUnitWithSkin, 7 PlayerLiteralOutsideSetup Player(12), "
              "11 SetupSlotCallCommented SetPlayerStartLocation, 12 SetupSlotCallCommented SetPlayerColor, "
              "17 SetupSlotCallCommented SetStartLocPrio, "
              "18 PriorityCallRemoved SetEnemyStartLocPrioCount, 19 PriorityCallRemoved SetEnemyStartLocPrio, "
              "23 SetupCountLowered SetPlayers, 24 SetupCountLowered SetTeams, "
              "26 SetupSlotCallCommented DefineStartLocation");
    EXPECT_EQ(script::countFindings(plan, FindingKind::SetupSlotCallCommented), 4u);

    // The same map whose slots were all kept: only the natives change.
    ScriptPlan kept;
    // The default context leaves the slots in place, and a separate plan keeps the first run's
    // findings out of this check. The returned text is dropped here; the table rows with
    // slotsRemoved false compare the unchanged setup text.
    rewriteTwice(script, ScriptContext{}, kept);
    EXPECT_EQ(findingsText(kept, true),
              "6 SkinNativeReplaced BlzCreateUnitWithSkin, 7 SkinNativeReplaced BlzCreateUnitWithSkin, "
              "18 PriorityCallRemoved SetEnemyStartLocPrioCount, 19 PriorityCallRemoved SetEnemyStartLocPrio");
}

}  // namespace
}  // namespace w3x::testing
