#pragma once

// The map script, war3map.j, made fit for 1.26: one plan says what changes and
// what stays that 1.26 rejects, so that the check report and the full
// conversion agree. The plan reads the script with jass_reader.h (lines that
// end at CR LF, LF or a lone CR; statements, which a string may run on over
// several lines; tokens), so names inside strings, raw codes and comments are
// never touched, arguments are found by matching parentheses, and every byte
// outside the changed statements (line ends and text encoding included)
// stays as it is.
//
// "1.26 lacks a name" means: the name is one that 1.32 declares and 1.26 does
// not (jass_names.h), and the script does not declare it itself, as a
// function, native, type or global, anywhere in the file. A name the script
// declares is the script's own and is never rewritten.
//
// What changes:
//   - the six ...WithSkin natives are their 1.26 natives with one more, last
//     argument, the skin: wherever they are called with the right number of
//     arguments, the name is replaced and the last argument goes with its
//     comma;
//   - call SetEnemyStartLocPrioCount(...) and call SetEnemyStartLocPrio(...)
//     statements go, line ends and all: 1.26 has no enemy start-location
//     priorities;
//   - any other call statement of a function 1.26 lacks becomes a comment,
//     and so does a call statement of a 1.26 function whose arguments name
//     something 1.26 lacks (a constant, a global, a call): "//" before the
//     statement on each of its lines, so that line numbers stay;
//   - when the map information conversion removed the player slots 12 and up,
//     inside the editor's four setup functions (config, InitCustomPlayerSlots,
//     InitCustomTeams, InitAllyPriorities): a call statement naming a slot
//     12 or higher becomes a comment (an argument Player(N) with a literal
//     N >= 12; DefineStartLocation, SetStartLocPrioCount or SetStartLocPrio
//     with a literal first argument >= 12; SetStartLocPrio with a literal
//     third argument >= 12), and SetPlayers(N)/SetTeams(N) with a literal
//     N > 12 get 12. In 1.26 slots 12 to 15 are the neutral players;
//   - every other use of a function 1.26 lacks (in set, if, return, a
//     local's initial value, an argument of the script's own function, a
//     function reference) is served by a stand-in: a function of the same
//     name and 1.32 signature, declared right before the script's first
//     function, that returns the neutral value of its type (0, 0.0, false,
//     "", null); a global 1.26 lacks gets a stand-in global of its 1.32 type
//     with the neutral value, at the top of the globals block;
//   - the result of GroupAddUnit or GroupRemoveUnit (a boolean in 1.32,
//     nothing in 1.26) comes from GroupAddUnit_1_26 or GroupRemoveUnit_1_26,
//     stand-ins that compute the 1.32 answer with 1.26 natives;
//   - a type 1.26 lacks is written `handle` (all of them extend handle);
//   - a global's initial value that calls a function 1.26 lacks (no function
//     of the script can be declared before the globals) becomes the neutral
//     value of its type.
// Every stand-in carries kStandInMarker on its line: a script that already
// holds them is planned as the tool's own output, and a second rewrite
// changes nothing. A line that becomes a comment and ended in a lone CR ends
// in CR LF: a // comment ends only at a line feed.
// What stays is reported: see FindingKind.
//
// The parts: script_declarations.h scans what the script declares, before
// any statement is planned; script_rewrite.cpp plans each statement by the
// rules above; script_edits.h places the plan's edits and applies them;
// script_stand_ins.h writes the stand-ins and places them; script_rules.h
// holds the tables of the natives and setup functions the rules name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/stream_reader.h"

namespace w3x::script {

// Where the game looks for a map's JASS script: at the top of the archive
// first, then in its Scripts folder.
inline constexpr std::string_view kScriptEntries[] = {"war3map.j", "Scripts\\war3map.j"};
// A Lua map's script (editors from 1.31 on), which 1.26 cannot run.
inline constexpr std::string_view kLuaScriptEntry = "war3map.lua";
// The game's own script files, which a map may carry and 1.26 then loads in
// place of its own.
inline constexpr std::string_view kGameScriptEntries[] = {"Scripts\\common.j", "Scripts\\Blizzard.j",
                                                          "Scripts\\common.ai"};

enum class FindingKind {
    // What the rewrite changes (the full conversion fixes these):
    SkinNativeReplaced,      // BlzCreate...WithSkin call -> its 1.26 native, last argument dropped
    PriorityCallRemoved,     // call SetEnemyStartLocPrioCount/SetEnemyStartLocPrio removed, lines and all
    MissingCallCommented,    // call statement of a function 1.26 lacks, commented out
    ArgumentCallCommented,   // call statement of a 1.26 function whose arguments name something 1.26 lacks (name: that)
    SetupSlotCallCommented,  // setup-function call naming a slot 12 or higher, commented out
    SetupCountLowered,       // SetPlayers/SetTeams(N > 12) in a setup function -> 12
    StandInFunctionUsed,     // a use of a function 1.26 lacks, served by a stand-in
    StandInGlobalUsed,       // a use of a global 1.26 lacks, served by a stand-in
    TypeWrittenAsHandle,     // a type 1.26 lacks, written handle
    GroupResultRedirected,   // the result of GroupAddUnit/GroupRemoveUnit, from its _1_26 stand-in
    InitialValueNeutral,     // a global's initial value calling a function 1.26 lacks (name: that), made neutral
    // What stays and 1.26 rejects (errors):
    RemainderOperator,  // the % operator of the newer games (one per statement)
    UnparsableLine,     // a statement the rewriter could not take apart, left as it is
    // Warnings:
    NeutralStandInUsed,         // a use of a stand-in of the tool's that answers with a neutral value
    PlayerLiteralOutsideSetup,  // Player(N) with literal N >= 12 that the setup rules leave (only when slots were removed)
    // Information:
    ExactStandInUsed,  // a use of GroupAddUnit_1_26/GroupRemoveUnit_1_26 of the tool's, which answer as in 1.32
};

// Where a finding stands: fixed by the rewrite, rejected by 1.26, a warning,
// or harmless.
enum class FindingClass { Fixed, Error, Warning, Information };
FindingClass findingClass(FindingKind kind);

struct ScriptFinding {
    FindingKind kind;
    std::size_t line;  // 1-based, in the script the plan was made from: the statement's first line
    // The function, global or type concerned; "Player(12)" for a player
    // literal; empty for an unparsable statement and the % operator.
    std::string name;
};

struct ScriptContext {
    bool playerSlotsRemoved = false;  // the map information conversion removed slots 12+
};

// The comment every stand-in's line carries.
inline constexpr std::string_view kStandInMarker = "// w3x126 stand-in";

// One change of the script's bytes: [begin, end) becomes `text` (an
// insertion when begin == end).
struct ScriptEdit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

struct ScriptPlan {
    // One per occurrence, in the order of the script; several per statement
    // when a statement holds several.
    std::vector<ScriptFinding> findings;
    // In the order of the script, none overlapping another.
    std::vector<ScriptEdit> edits;
    // The stand-ins the rewrite declares, in the order of their first use.
    std::vector<std::string> standInFunctions;  // GroupAddUnit_1_26 and GroupRemoveUnit_1_26 among them
    std::vector<std::string> standInGlobals;
};

std::size_t countFindings(const ScriptPlan& plan, FindingKind kind);

// GroupAddUnit_1_26 or GroupRemoveUnit_1_26: the stand-ins that answer as
// 1.32 does, not with a neutral value.
bool isGroupStandIn(std::string_view name);

ScriptPlan planScript(std::string_view script, const ScriptContext& context);
// The script with the plan's changes; `plan` must come from this script.
std::string applyScriptPlan(std::string_view script, const ScriptPlan& plan);

// The pipeline's converter: the stream holds the whole script; it plans,
// resets the stream (resetForWriting) and writes the rewritten bytes; `plan`
// receives what was done and found. Any bytes are a script: nothing here
// stops the run.
void convertScript(CStreamReader& stream, const ScriptContext& context, ScriptPlan& plan);

}  // namespace w3x::script
