/*
 * Makes one pass over the statements, filling flag tables indexed like the name table and keeping
 * the earliest lines of interest. A cheap look at the first word spares most statements outside
 * globals the full tokenizing, and the globals state carried from statement to statement decides
 * how the next one is read, so statements must come in script order.
 */
#include "script/script_declarations.h"

#include "script/script_rewrite.h"

namespace w3x::script {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Whether the statement's first word can begin a declaration or the
// globals, so that it needs to be taken apart for them.
bool mayDeclare(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\v\f");
    if (start == npos) return false;
    const std::string_view word = text.substr(start);
    // A prefix test, not a word test: functionFoo passes too, which costs only a full read, while
    // a keyword missing here would lose its declarations.
    for (const std::string_view keyword : {"function", "native", "constant", "type", "globals", "debug"}) {
        if (startsWith(word, keyword)) return true;
    }
    return false;
}

// The name `text` declares, when it is one the rewriter may rewrite.
void declare(const JassStatementText& text, bool marked, ScriptDeclarations& declarations) {
    if (text.name() == kNoToken) return;
    const std::string_view name = text.token(text.name());
    const JassName info = lookupOnly132(name);
    if ((info.flags & kOnly132) != 0) {
        declarations.declared[static_cast<std::size_t>(info.index)] = 1;
        // Flags are set and never cleared, so a name declared twice, once with the marker, counts
        // as marked.
        if (marked) declarations.marked[static_cast<std::size_t>(info.index)] = 1;
        return;
    }
    const std::size_t group = groupStandInIndex(name);
    if (group != npos) {
        declarations.groupDeclared[group] = true;
        if (marked) declarations.groupMarked[group] = true;
    }
}

}  // namespace

std::string_view ScriptDeclarations::typeFor126(std::string_view type) const {
    // A type the script declares itself keeps its name, as does one outside the 1.32 table.
    return lacks(lookupOnly132(type), k132OnlyType) ? std::string_view{"handle"} : type;
}

ScriptDeclarations scanDeclarations(std::string_view script, const std::vector<JassStatement>& statements) {
    ScriptDeclarations declarations;
    declarations.declared.assign(jassNameCount(), 0);
    declarations.marked.assign(jassNameCount(), 0);
    JassStatementText text;
    bool inGlobals = false;
    for (const JassStatement& statement : statements) {
        if (!statement.closed) continue;
        const std::string_view statementText = script.substr(statement.begin, statement.end - statement.begin);
        // Inside globals a variable starts with its type, which can be any word, so there every
        // statement is read.
        if (!inGlobals && !mayDeclare(statementText)) continue;
        if (!text.read(statementText, inGlobals)) continue;
        const bool marked = startsWith(text.comment(), kStandInMarker);
        switch (text.kind()) {
            case JassStatementKind::Globals:
                inGlobals = true;
                if (declarations.globalsLine == npos) declarations.globalsLine = statement.lastLine;
                break;
            case JassStatementKind::EndGlobals:
                inGlobals = false;
                break;
            case JassStatementKind::Function:
                inGlobals = false;
                if (declarations.firstFunctionLine == npos) declarations.firstFunctionLine = statement.firstLine;
                [[fallthrough]];
            case JassStatementKind::Native:
                // With a native on line index 5 and the first function on 10, this stays 5 while
                // firstFunctionLine becomes 10.
                if (declarations.firstDeclarationLine == npos) declarations.firstDeclarationLine = statement.firstLine;
                declare(text, marked, declarations);
                break;
            case JassStatementKind::Type:
                declare(text, false, declarations);
                break;
            case JassStatementKind::Variable:
                // Outside globals a variable is local to its function and must not hide a 1.32
                // name from the rewrite elsewhere.
                if (inGlobals) declare(text, marked, declarations);
                break;
            default:
                break;
        }
    }
    return declarations;
}

}  // namespace w3x::script
