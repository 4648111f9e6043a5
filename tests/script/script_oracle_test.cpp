// The rewritten script checked token by token, independently of the plan's
// own reasoning: every name called or referenced is one that 1.26 declares
// or the script declares itself, no type 1.26 lacks is left, every 1.32
// global left has a stand-in, and the setup names no slot above 11.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/jass_names.h"
#include "script/jass_tokens.h"
#include "script/script_rewrite.h"
#include "script_test_support.h"

namespace w3x::testing {
namespace {

using script::FindingKind;
using script::JassToken;
using script::JassTokenKind;

// A 24-slot map's script as the 1.32 editor writes it, with custom code
// that uses what 1.26 lacks in every place a statement can.
const char* const kScript =
    "globals\r\n"
    "    unit gg_unit_hfoo_0001 = null\r\n"
    "    framehandle udg_frame = null\r\n"
    "    group udg_group = CreateGroup()\r\n"
    "endglobals\r\n"
    "function MyHelper takes unit u returns boolean\r\n"
    "    return GroupAddUnit(udg_group, u)\r\n"
    "endfunction\r\n"
    "function CreateUnitsForPlayer0 takes nothing returns nothing\r\n"
    "    local player p = Player(0)\r\n"
    "    local unit u\r\n"
    "    set gg_unit_hfoo_0001 = BlzCreateUnitWithSkin(p, 'hfoo', -1408.0, 896.0, 270.0, 'hfoo')\r\n"
    "    set u = BlzCreateUnitWithSkin(p, 'hpea', GetUnitX(BlzCreateUnitWithSkin(p, 'hpea', 0, 0, 0, 'hpea')), 0.0, "
    "0.0, 'hpea')\r\n"
    "    call BlzCreateItemWithSkin('ratf', 12.0, -40.0, 'ratf')\r\n"
    "    call BlzCreateDeadDestructableZWithSkin('LTlt', 1.0, 2.0, 3.0, 0.0, 1.0, 0, 'LTlt')\r\n"
    "    call BlzFrameSetVisible(udg_frame, false)\r\n"
    "    call SetUnitX(u, BlzGetLocalSpecialEffectX(null))\r\n"
    "    if GroupAddUnit(udg_group, u) and MyHelper(u) then\r\n"
    "        call GroupRemoveUnit(udg_group, u)\r\n"
    "    endif\r\n"
    "    call TriggerAddAction(CreateTrigger(), function BlzCreateUnitWithSkin)\r\n"
    "    set udg_frame = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)\r\n"
    "    call DisplayTextToPlayer(p, 0, 0, \"BlzFrameSetVisible(udg_frame, true)\") // BlzBitAnd(1, 2)\r\n"
    "endfunction\r\n"
    "function InitCustomPlayerSlots takes nothing returns nothing\r\n"
    "    call SetPlayerStartLocation(Player(0), 0)\r\n"
    "    call SetPlayerStartLocation(Player(12), 12)\r\n"
    "    call ForcePlayerStartLocation(Player(12), 12)\r\n"
    "    call SetPlayerColor(Player(12), ConvertPlayerColor(12))\r\n"
    "    call SetPlayerController(Player(23), MAP_CONTROL_USER)\r\n"
    "endfunction\r\n"
    "function InitCustomTeams takes nothing returns nothing\r\n"
    "    call SetPlayerTeam(Player(0), 0)\r\n"
    "    call SetPlayerTeam(Player(12), 0)\r\n"
    "    call SetPlayerAllianceStateAllyBJ(Player(0), Player(12), true)\r\n"
    "endfunction\r\n"
    "function InitAllyPriorities takes nothing returns nothing\r\n"
    "    call SetStartLocPrioCount(0, 2)\r\n"
    "    call SetStartLocPrio(0, 0, 1, MAP_LOC_PRIO_HIGH)\r\n"
    "    call SetStartLocPrio(0, 1, 12, MAP_LOC_PRIO_HIGH)\r\n"
    "    call SetStartLocPrioCount(12, 1)\r\n"
    "    call SetStartLocPrio(12, 0, 0, MAP_LOC_PRIO_HIGH)\r\n"
    "    call SetEnemyStartLocPrioCount(0, 1)\r\n"
    "    call SetEnemyStartLocPrio(0, 0, 1, MAP_LOC_PRIO_LOW)\r\n"
    "endfunction\r\n"
    "function main takes nothing returns nothing\r\n"
    "    call CreateUnitsForPlayer0()\r\n"
    "    call SetPlayerState(Player(12), PLAYER_STATE_GIVES_BOUNTY, 1)\r\n"
    "endfunction\r\n"
    "function config takes nothing returns nothing\r\n"
    "    call SetMapName(\"TRIGSTR_001\")\r\n"
    "    call SetPlayers(24)\r\n"
    "    call SetTeams(24)\r\n"
    "    call DefineStartLocation(0, -1536.0, 1024.0)\r\n"
    "    call DefineStartLocation(12, 1536.0, 1024.0)\r\n"
    "    call InitCustomPlayerSlots()\r\n"
    "    call InitCustomTeams()\r\n"
    "    call InitAllyPriorities()\r\n"
    "endfunction\r\n";

// The tokenizer gives keywords the same kind as names, so a line such as "if (a) then" would look
// like a call to "if". The check for unknown calls skips these words.
const std::set<std::string_view> kKeywords = {"if", "elseif", "and", "or", "not", "return", "set", "call",
                                              "then", "exitwhen", "local", "constant"};

// The output's lines (this script ends every line in CR LF).
std::vector<std::string_view> outputLines(std::string_view output) {
    // The lines are views into the output, so the string passed in has to outlive them. An empty
    // output gives no lines, and a final line feed adds no empty line after it.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < output.size()) {
        std::size_t feed = output.find('\n', pos);
        if (feed == std::string_view::npos) feed = output.size();
        // The test feed > pos keeps an empty line from looking at the byte before it, which
        // belongs to the previous line or, at position 0, does not exist. For "a\r\nb" the first
        // feed is at 2 and the end at 1, giving "a"; the next line starts at 3.
        const std::size_t end = feed > pos && output[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back(output.substr(pos, end - pos));
        pos = feed + 1;
    }
    return lines;
}

// Kind and name must match in the same finding; the line it was reported on plays no part.
bool reported(const script::ScriptPlan& plan, FindingKind kind, std::string_view name) {
    for (const auto& f : plan.findings) {
        if (f.kind == kind && f.name == name) return true;
    }
    return false;
}

TEST(RewrittenScript, CallsOnlyWhat126OrTheScriptDeclaresApartFromTheReported) {
    script::ScriptContext context;
    context.playerSlotsRemoved = true;
    script::ScriptPlan plan;
    const std::string output = rewriteTwice(kScript, context, plan);
    const std::vector<std::string_view> lines = outputLines(output);

    // The transparent comparator lets the second pass look names up by string_view without
    // building a string for each token.
    std::set<std::string, std::less<>> own;
    std::set<std::string, std::less<>> ownGlobals;
    std::vector<JassToken> tokens;
    for (const std::string_view text : lines) {
        // A line left inside a string or raw code would make the token checks below meaningless,
        // so the test stops here. The second pass can then ignore the tokenizer's result.
        ASSERT_EQ(script::tokenizeJassLine(text, tokens), script::JassLineEnd::Complete);
        if (tokens.size() >= 2 && text.substr(tokens[0].begin, tokens[0].end - tokens[0].begin) == "function") {
            own.insert(std::string(text.substr(tokens[1].begin, tokens[1].end - tokens[1].begin)));
        }
        if (tokens.size() >= 3 && text.substr(tokens.back().begin, tokens.back().end - tokens.back().begin) ==
                                      script::kStandInMarker) {
            ownGlobals.insert(std::string(text.substr(tokens[1].begin, tokens[1].end - tokens[1].begin)));
        }
    }

    // Holds the name from the latest function header. It is empty throughout the globals block, so
    // nothing there counts as setup.
    std::string function;
    for (const std::string_view line : lines) {
        SCOPED_TRACE(std::string(line));
        script::tokenizeJassLine(line, tokens);
        auto text = [&](std::size_t i) { return line.substr(tokens[i].begin, tokens[i].end - tokens[i].begin); };
        // Checks the index first, so callers may ask about the token after the last one; text()
        // has no such check.
        auto is = [&](std::size_t i, std::string_view s) { return i < tokens.size() && text(i) == s; };
        if (is(0, "function")) function = std::string(text(1));
        // main is not among the setup functions, so its Player(12) may stay and is only reported.
        const bool setup = function == "config" || function.rfind("InitCustom", 0) == 0 || function == "InitAllyPriorities";
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // Strings and comments are single tokens of other kinds. This passes over calls that
            // were commented out, and over names quoted in the DisplayTextToPlayer text.
            if (tokens[i].kind != JassTokenKind::Identifier) continue;
            const std::string_view name = text(i);
            // A name counts as called when a parenthesis follows it, or when it is a reference
            // such as "function Foo" among arguments. Token 1 is left out of the second case
            // because there "function" opens a header and the name is being declared.
            const bool called = is(i + 1, "(") || (i > 0 && is(i - 1, "function") && i != 1);
            if (called && kKeywords.count(name) == 0 && own.count(name) == 0 && !script::declaredBy126(name)) {
                ADD_FAILURE() << "calls " << name << ", which neither 1.26 nor the script declares";
            }
            // No type 1.26 lacks is left; a global it lacks has a stand-in.
            EXPECT_FALSE(script::only132Type(name)) << name;
            // The lookup for globals also answers true for types, so these are taken out here; a
            // leftover type then fails once, not twice.
            if (script::only132GlobalOrType(name) && !script::only132Type(name)) {
                EXPECT_TRUE(ownGlobals.count(name) != 0 ||
                            reported(plan, FindingKind::StandInGlobalUsed, name))
                    << name;
            }
            // Only a literal slot can be judged from the text; Player(i) with a variable is passed
            // over. Slots count from 0, so 11 is the highest that passes.
            if (setup && name == "Player" && is(i + 1, "(") && i + 2 < tokens.size() &&
                tokens[i + 2].kind == JassTokenKind::Integer) {
                EXPECT_LT(script::jassIntegerValue(text(i + 2)), 12u);
            }
            if (setup && (name == "SetPlayers" || name == "SetTeams" || name == "DefineStartLocation" ||
                          name == "SetStartLocPrioCount")) {
                // The first argument is two tokens past the name, after the parenthesis.
                // SetPlayers(24) and SetTeams(24) hold counts, not slot numbers, so 12 itself is
                // allowed for them.
                EXPECT_LE(script::jassIntegerValue(text(i + 2)), 12u);
            }
        }
    }
    // Two units in plain set statements, one nested in GetUnitX, one item and one dead
    // destructable make five. The bare reference to BlzCreateUnitWithSkin is not a call and is not
    // counted here.
    EXPECT_EQ(script::countFindings(plan, FindingKind::SkinNativeReplaced), 5u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::PriorityCallRemoved), 2u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::MissingCallCommented), 1u);
    // SetUnitX, for the missing function in its arguments, and TriggerAddAction, for the reference
    // to a missing one.
    EXPECT_EQ(script::countFindings(plan, FindingKind::ArgumentCallCommented), 2u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::StandInFunctionUsed), 1u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::StandInGlobalUsed), 1u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::TypeWrittenAsHandle), 1u);
    // Four calls in InitCustomPlayerSlots, two in InitCustomTeams, three in InitAllyPriorities and
    // one DefineStartLocation in config. SetStartLocPrio(0, 1, 12, ...) is among them although its
    // first argument is a low slot: the 12 stands in third place.
    EXPECT_EQ(script::countFindings(plan, FindingKind::SetupSlotCallCommented), 10u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::SetupCountLowered), 2u);
    // The return in MyHelper and the if condition use the result of GroupAddUnit. The
    // GroupRemoveUnit call stands as a statement, drops its result and stays as it is.
    EXPECT_EQ(script::countFindings(plan, FindingKind::GroupResultRedirected), 2u);
    EXPECT_EQ(script::countFindings(plan, FindingKind::PlayerLiteralOutsideSetup), 1u);
}

}  // namespace
}  // namespace w3x::testing
