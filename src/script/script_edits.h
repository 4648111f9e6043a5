#pragma once

// How the plan's changes are placed among the script's bytes, and applied
// (applyScriptPlan, declared in script_rewrite.h, is defined beside them).
// The planner (script_rewrite.cpp) decides what a statement becomes; the
// editor turns that into ScriptEdits in the script's offsets, keeps them in
// order and none overlapping another, and keeps every line number: a
// removed statement takes its line ends with it, a commented one keeps its
// lines, and inserted text brings its own line ends.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "script/jass_reader.h"
#include "script/script_rewrite.h"

namespace w3x::script {

// What the rewrite does with a whole statement.
enum class StatementAction {
    Edit,     // the statement's own edits, if any
    Remove,   // the statement goes, line ends and all
    Comment,  // the statement becomes a comment
};

class ScriptEditor {
public:
    // `edits` receives the edits, in the order of the script.
    ScriptEditor(std::string_view script, const std::vector<JassLine>& lines, std::vector<ScriptEdit>& edits)
        : script_(script), lines_(lines), edits_(edits) {}

    // A statement's fate, after its tokens were read into `text`. With
    // StatementAction::Edit, `statementEdits` are its changes in the
    // statement's own offsets, in any order, none overlapping; they are
    // taken.
    void commit(const JassStatement& statement, const JassStatementText& text, StatementAction action,
                std::vector<ScriptEdit>& statementEdits);

    // The line end inserted lines take: that of the line where they go, but
    // CR LF for a lone CR (they carry comments, which only a line feed
    // ends), for a line without one and past the last line.
    std::string lineEndAt(std::size_t line) const;
    // Text inserted at the start of `line`, or at the end of the script for
    // a line past the last (after a line end of its own when the last line
    // has none). `eol` ends each of its lines.
    void insertAt(std::size_t line, std::string text, const std::string& eol);
    // Text inserted right after the end of `line`, before whatever follows
    // (after a line end of its own when the line has none).
    void insertAfter(std::size_t line, std::string text, const std::string& eol);

private:
    void commentOut(const JassStatement& statement, std::size_t codeBegin);
    void widenLoneCr(std::size_t line);
    void insertEdit(std::size_t at, std::string text);

    std::string_view script_;
    const std::vector<JassLine>& lines_;
    std::vector<ScriptEdit>& edits_;
};

}  // namespace w3x::script
