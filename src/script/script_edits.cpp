#include "script/script_edits.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace w3x::script {

void ScriptEditor::commit(const JassStatement& statement, const JassStatementText& text, StatementAction action,
                          std::vector<ScriptEdit>& statementEdits) {
    switch (action) {
        case StatementAction::Remove:
            edits_.push_back({lines_[statement.firstLine].begin, lines_[statement.lastLine].end, {}});
            return;
        case StatementAction::Comment:
            commentOut(statement, statement.begin + text.tokens()[0].begin);
            return;
        case StatementAction::Edit:
            break;
    }
    // A skin call's two edits come before those inside its arguments.
    std::sort(statementEdits.begin(), statementEdits.end(),
              [](const ScriptEdit& a, const ScriptEdit& b) { return a.begin < b.begin; });
    for (ScriptEdit& edit : statementEdits) {
        edits_.push_back({statement.begin + edit.begin, statement.begin + edit.end, std::move(edit.text)});
    }
}

// "//" before the statement's code on its first line and at the start of
// every other line of it; a lone CR after a new comment becomes CR LF: a //
// comment ends only at a line feed.
void ScriptEditor::commentOut(const JassStatement& statement, std::size_t codeBegin) {
    for (std::size_t line = statement.firstLine; line <= statement.lastLine; ++line) {
        const std::size_t at = line == statement.firstLine ? codeBegin : lines_[line].begin;
        edits_.push_back({at, at, "//"});
        widenLoneCr(line);
    }
}

void ScriptEditor::widenLoneCr(std::size_t line) {
    const JassLine& l = lines_[line];
    if (l.end == l.contentEnd + 1 && script_[l.contentEnd] == '\r') edits_.push_back({l.contentEnd, l.end, "\r\n"});
}

std::string ScriptEditor::lineEndAt(std::size_t line) const {
    if (line >= lines_.size()) return "\r\n";
    const JassLine& l = lines_[line];
    const std::string_view end = script_.substr(l.contentEnd, l.end - l.contentEnd);
    return end == "\n" ? "\n" : "\r\n";
}

// An insertion among the edits, which are in order: after the insertions
// made there before it, before an edit that replaces what follows.
void ScriptEditor::insertEdit(std::size_t at, std::string text) {
    auto place = std::lower_bound(edits_.begin(), edits_.end(), at,
                                  [](const ScriptEdit& edit, std::size_t pos) { return edit.begin < pos; });
    while (place != edits_.end() && place->begin == at && place->end == at) ++place;
    edits_.insert(place, ScriptEdit{at, at, std::move(text)});
}

void ScriptEditor::insertAt(std::size_t line, std::string text, const std::string& eol) {
    if (line < lines_.size()) {
        insertEdit(lines_[line].begin, std::move(text));
        return;
    }
    if (!lines_.empty() && lines_.back().end == lines_.back().contentEnd) text.insert(0, eol);
    insertEdit(script_.size(), std::move(text));
}

void ScriptEditor::insertAfter(std::size_t line, std::string text, const std::string& eol) {
    const JassLine& l = lines_[line];
    if (l.end == l.contentEnd) text.insert(0, eol);
    insertEdit(l.end, std::move(text));
}

std::string applyScriptPlan(std::string_view script, const ScriptPlan& plan) {
    std::string out;
    std::size_t added = 0;
    for (const ScriptEdit& edit : plan.edits) added += edit.text.size();
    out.reserve(script.size() + added);
    std::size_t copied = 0;
    for (const ScriptEdit& edit : plan.edits) {
        assert(edit.begin >= copied && edit.end >= edit.begin && edit.end <= script.size());
        out.append(script.substr(copied, edit.begin - copied));
        out.append(edit.text);
        copied = edit.end;
    }
    out.append(script.substr(copied));
    return out;
}

}  // namespace w3x::script
