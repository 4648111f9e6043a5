#include "script/script_stand_ins.h"

#include <algorithm>
#include <utility>

#include "script/jass_names.h"
#include "script/script_rules.h"

namespace w3x::script {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The group stand-ins' bodies, by their index in kGroupStandIns: the answer
// 1.32 gives, computed before the 1.26 call. Adding answers true for a unit
// that is not null and was not in the group; removing, for a unit that was
// in it.
constexpr std::string_view kGroupStandInBodies[kGroupStandInCount] = {
    "    local boolean added = u != null and not IsUnitInGroup(u, g)\n"
    "    call GroupAddUnit(g, u)\n"
    "    return added\n",
    "    local boolean removed = IsUnitInGroup(u, g)\n"
    "    call GroupRemoveUnit(g, u)\n"
    "    return removed\n",
};

std::string standInFunction(std::string_view name, const std::string& eol, const ScriptDeclarations& declarations) {
    std::string text = "function ";
    text += name;
    text += " takes ";
    const std::size_t group = groupStandInIndex(name);
    if (group != npos) {
        text += "group g, unit u returns boolean ";
        text += kStandInMarker;
        text += eol;
        std::string_view body = kGroupStandInBodies[group];
        for (std::size_t line = body.find('\n'); line != npos; line = body.find('\n')) {
            text += body.substr(0, line);
            text += eol;
            body.remove_prefix(line + 1);
        }
    } else {
        const Only132Declaration declaration = only132Declaration(lookupOnly132(name).index);
        std::string_view types = declaration.parameterTypes;
        if (types.empty()) text += "nothing";
        for (std::size_t k = 1; !types.empty(); ++k) {
            const std::size_t comma = types.find(',');
            if (k > 1) text += ", ";
            text += declarations.typeFor126(types.substr(0, comma));
            text += " a" + std::to_string(k);
            types = comma == npos ? std::string_view{} : types.substr(comma + 1);
        }
        const std::string_view result = declarations.typeFor126(declaration.type);
        text += " returns ";
        text += result;
        text += ' ';
        text += kStandInMarker;
        text += eol;
        if (result != "nothing") {
            text += "    return ";
            text += neutralValue(result);
            text += eol;
        }
    }
    text += "endfunction";
    text += eol;
    return text;
}

std::string standInGlobal(std::string_view name, const std::string& eol, const ScriptDeclarations& declarations) {
    const Only132Declaration declaration = only132Declaration(lookupOnly132(name).index);
    const std::string_view type = declarations.typeFor126(declaration.type);
    std::string text = "    ";
    text += type;
    text += declaration.array ? " array " : " ";
    text += name;
    if (!declaration.array) {
        text += " = ";
        text += neutralValue(type);
    }
    text += ' ';
    text += kStandInMarker;
    text += eol;
    return text;
}

}  // namespace

std::string_view neutralValue(std::string_view type) {
    if (type == "integer") return "0";
    if (type == "real") return "0.0";
    if (type == "boolean") return "false";
    if (type == "string") return "\"\"";
    return "null";
}

void addStandIns(const ScriptPlan& plan, const StandInUses& uses, const ScriptDeclarations& declarations,
                 ScriptEditor& editor) {
    if (!plan.standInGlobals.empty()) {
        // Globals come before every native and function; a block further
        // on (in a script that does not keep to that) cannot serve them.
        const std::size_t firstAfter = std::min(declarations.firstDeclarationLine, uses.firstGlobalUse);
        if (declarations.globalsLine != npos && declarations.globalsLine < firstAfter) {
            const std::string eol = editor.lineEndAt(declarations.globalsLine);
            std::string text;
            for (const std::string& name : plan.standInGlobals) text += standInGlobal(name, eol, declarations);
            // After the globals line, before whatever follows it.
            editor.insertAfter(declarations.globalsLine, std::move(text), eol);
        } else {
            // No globals block: one of their own, before the first native
            // or function (at the end of a script that has none).
            const std::string eol = editor.lineEndAt(firstAfter);
            std::string text = "globals" + eol;
            for (const std::string& name : plan.standInGlobals) text += standInGlobal(name, eol, declarations);
            text += "endglobals" + eol;
            editor.insertAt(firstAfter, std::move(text), eol);
        }
    }
    if (!plan.standInFunctions.empty()) {
        // Before the first function, after the natives the script
        // declares (a native must come before every function); before
        // the first use in a script that uses them outside functions.
        const std::size_t at = std::min(declarations.firstFunctionLine, uses.firstFunctionUse);
        const std::string eol = editor.lineEndAt(at);
        std::string text;
        for (const std::string& name : plan.standInFunctions) text += standInFunction(name, eol, declarations);
        editor.insertAt(at, std::move(text), eol);
    }
}

}  // namespace w3x::script
