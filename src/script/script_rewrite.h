#pragma once

// The map script, war3map.j, made fit for 1.26: one plan says what changes and
// what stays that 1.26 rejects, so that the check report and the full
// conversion agree. The plan works per line and on tokens (jass_tokens.h):
// names inside strings, raw codes and comments are never touched, arguments
// are found by matching parentheses, and every byte outside the changed lines
// (line ends and text encoding included) stays as it is.
//
// "1.26 lacks a name" means: the name is one that 1.32 declares and 1.26 does
// not (jass_names.h), and the script does not declare it itself, as a
// function, native, type or global, anywhere in the file. A name the script
// declares is the script's own and is never rewritten or reported.
//
// What changes:
//   - the six ...WithSkin natives are their 1.26 natives with one more, last
//     argument, the skin: wherever they are called with the right number of
//     arguments, the name is replaced and the last argument goes with its
//     comma; `function BlzCreateUnitWithSkin` (a reference, not a call) stays;
//   - call SetEnemyStartLocPrioCount(...) and call SetEnemyStartLocPrio(...)
//     lines go, line end and all: 1.26 has no enemy start-location priorities;
//   - any other call statement of a function 1.26 lacks becomes a comment:
//     "//" before the statement, so that line numbers stay;
//   - when the map information conversion removed the player slots 12 and up,
//     inside the editor's four setup functions (config, InitCustomPlayerSlots,
//     InitCustomTeams, InitAllyPriorities): a call statement naming a slot
//     12 or higher becomes a comment (an argument Player(N) with a literal
//     N >= 12; DefineStartLocation, SetStartLocPrioCount or SetStartLocPrio
//     with a literal first argument >= 12; SetStartLocPrio with a literal
//     third argument >= 12), and SetPlayers(N)/SetTeams(N) with a literal
//     N > 12 get 12. In 1.26 slots 12 to 15 are the neutral players.
// What stays is reported: see FindingKind.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/stream_reader.h"

namespace w3x::script {

enum class FindingKind {
    // What the rewrite changes (the full conversion fixes these):
    SkinNativeReplaced,      // BlzCreate...WithSkin call -> its 1.26 native, last argument dropped
    PriorityCallRemoved,     // call SetEnemyStartLocPrioCount/SetEnemyStartLocPrio removed, line and all
    MissingCallCommented,    // call statement of a function 1.26 lacks, commented out
    SetupSlotCallCommented,  // setup-function call naming a slot 12 or higher, commented out
    SetupCountLowered,       // SetPlayers/SetTeams(N > 12) in a setup function -> 12
    // What stays and 1.26 rejects (errors):
    MissingFunctionUsed,  // a function 1.26 lacks used in an expression (set, if, return, argument, function reference)
    GroupResultUsed,      // the result of GroupAddUnit/GroupRemoveUnit used (they return nothing in 1.26)
    MissingTypeUsed,      // a type 1.26 lacks in globals, locals, parameters or returns
    MissingGlobalUsed,    // a global 1.26 lacks
    // Warnings:
    PlayerLiteralOutsideSetup,  // Player(N) with literal N >= 12 that the setup rules leave (only when slots were removed)
    UnparsableLine,             // a line the rewriter could not take apart, left as it is
};

// Where a finding stands: fixed by the rewrite, rejected by 1.26, or a warning.
enum class FindingClass { Fixed, Error, Warning };
FindingClass findingClass(FindingKind kind);

struct ScriptFinding {
    FindingKind kind;
    std::size_t line;  // 1-based, in the script the plan was made from
    // The function, global or type concerned; "Player(12)" for a player
    // literal; empty for an unparsable line.
    std::string name;
};

struct ScriptContext {
    bool playerSlotsRemoved = false;  // the map information conversion removed slots 12+
};

// A line the rewrite changes: removed with its line end, or given new text
// (without its line end, which stays).
struct ScriptLineChange {
    std::size_t line;  // 1-based
    bool removed = false;
    std::string text;
};

struct ScriptPlan {
    // One per occurrence, in the order of the script; several per line when
    // a line holds several.
    std::vector<ScriptFinding> findings;
    // At most one per line, in the order of the lines.
    std::vector<ScriptLineChange> changes;
};

std::size_t countFindings(const ScriptPlan& plan, FindingKind kind);

// A line is what lies between line feeds; a carriage return right before a
// line feed belongs to the line end, not the line.
ScriptPlan planScript(std::string_view script, const ScriptContext& context);
// The script with the plan's changes; `plan` must come from this script.
std::string applyScriptPlan(std::string_view script, const ScriptPlan& plan);

// The pipeline's converter: the stream holds the whole script; it plans,
// resets the stream (resetForWriting) and writes the rewritten bytes; `plan`
// receives what was done and found. Any bytes are a script: nothing here
// stops the run.
void convertScript(CStreamReader& stream, const ScriptContext& context, ScriptPlan& plan);

}  // namespace w3x::script
