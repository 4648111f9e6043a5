#pragma once

// The stand-ins a rewrite declares (script_rewrite.h): their texts, and
// where they go. A function stand-in has the name and the 1.32 signature of
// a function 1.26 lacks (jass_names.h) and returns the neutral value of its
// result type; GroupAddUnit_1_26 and GroupRemoveUnit_1_26 compute the 1.32
// answer with 1.26 natives. A global stand-in has the 1.32 type of a global
// 1.26 lacks and the neutral value. A type 1.26 lacks is written handle in
// both. Every stand-in's first line carries kStandInMarker, so that a
// second rewrite finds them (script_declarations.h); the lines end as the
// line where they go does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_declarations.h"
#include "script/script_edits.h"

namespace w3x::script {

// The value a stand-in of the type answers with: what a variable of it holds
// before anything is set.
std::string_view neutralValue(std::string_view type);

// The first line (index) a stand-in serves, npos while none does.
struct StandInUses {
    std::size_t firstFunctionUse = std::string_view::npos;
    std::size_t firstGlobalUse = std::string_view::npos;
};

// Inserts the plan's stand-ins through `editor`: the globals at the top of
// the script's first globals block (a block of their own when the script
// has none before its first native, function or use of them), the functions
// before the script's first function or their first use.
void addStandIns(const ScriptPlan& plan, const StandInUses& uses, const ScriptDeclarations& declarations,
                 ScriptEditor& editor);

}  // namespace w3x::script
