#pragma once

// What a map script declares itself, wherever in the file it does: the scan
// that comes before any statement is planned (script_rewrite.h), since a
// name the script declares is its own and is never rewritten, even where it
// is used before its declaration. It also finds the lines the stand-ins are
// placed by (script_stand_ins.h).
//
// A declaration is a native, a function, a type, or a global (a variable
// between globals and endglobals, or after a globals that a function ends
// without endglobals). Of those, only the names the rewriter may rewrite are
// kept: the 1.32 names that 1.26 lacks (jass_names.h) and the tool's own
// group stand-ins (script_rules.h). A declaration whose trailing comment
// starts with kStandInMarker is one of the tool's stand-ins, written by an
// earlier rewrite (a type never is).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/jass_names.h"
#include "script/jass_reader.h"
#include "script/script_rules.h"

namespace w3x::script {

struct ScriptDeclarations {
    // By name table index (jass_names.h): the script declares this 1.32
    // name; it declares it as a stand-in, with the marker.
    std::vector<std::uint8_t> declared;
    std::vector<std::uint8_t> marked;
    // The same for GroupAddUnit_1_26 and GroupRemoveUnit_1_26, by their
    // index in kGroupStandIns.
    bool groupDeclared[kGroupStandInCount] = {};
    bool groupMarked[kGroupStandInCount] = {};

    // Lines (indices), npos when the script has none.
    std::size_t globalsLine = std::string_view::npos;           // the last line of the first globals statement
    std::size_t firstFunctionLine = std::string_view::npos;     // the first function's first line
    std::size_t firstDeclarationLine = std::string_view::npos;  // the first native's or function's

    // Whether the name is a 1.32 one of the kind `flag` (a kOnly132 flag)
    // that the script does not declare.
    bool lacks(const JassName& info, std::uint8_t flag) const {
        return (info.flags & flag) != 0 && declared[static_cast<std::size_t>(info.index)] == 0;
    }
    // A type as 1.26 takes it: one 1.26 lacks is written handle.
    std::string_view typeFor126(std::string_view type) const;
};

ScriptDeclarations scanDeclarations(std::string_view script, const std::vector<JassStatement>& statements);

}  // namespace w3x::script
