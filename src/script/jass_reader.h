#pragma once

// Reading a JASS script as the game reads it, before any rule looks at it:
// its physical lines, its statements, each statement's tokens with their
// brackets paired, what a statement declares, and the arguments of a call.
// Nothing here decides what changes (script_rewrite.cpp does).
//
// A line ends at CR LF, at LF, or at a CR that no LF follows, as 1.26's own
// reader takes them; scripts of every editor and tool mix them. A statement
// is one line, unless a string literal runs on over the line end: then it
// takes every line up to the one where the string closes, and nothing inside
// the string is code.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "script/jass_tokens.h"

namespace w3x::script {

struct JassLine {
    std::size_t begin;       // first byte
    std::size_t contentEnd;  // where the line end starts
    std::size_t end;         // past the line end (CR LF, LF, CR or nothing at the end of the file)
};

// The script's lines, in order; a script that does not end in a line end
// has a last line without one.
std::vector<JassLine> readJassLines(std::string_view script);

struct JassStatement {
    std::size_t firstLine;  // index into the lines
    std::size_t lastLine;
    std::size_t begin;  // the first line's begin
    std::size_t end;    // the last line's contentEnd
    // False when a string runs on to the end of the file, or a raw code
    // ('hfoo') has no closing quote on its line.
    bool closed;
};

// The statements of a script in order, each line in exactly one.
std::vector<JassStatement> readJassStatements(std::string_view script, const std::vector<JassLine>& lines);

// What a statement is, by its first words.
enum class JassStatementKind {
    Empty,  // only a comment, or nothing
    Globals,
    EndGlobals,
    Type,      // type NAME extends PARENT
    Native,    // [constant] native NAME takes ... returns ...
    Function,  // [constant] function NAME takes ... returns ...
    EndFunction,
    Variable,  // inside globals: [constant] TYPE [array] NAME [= value]; or local TYPE [array] NAME [= value]
    Call,      // [debug] call NAME(...) and nothing after the closing parenthesis
    Other,     // set, if, return, loop, ... and a call of any other shape
};

inline constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);

// One statement taken apart. Token indices count from 0; kNoToken where a
// part is missing.
class JassStatementText {
public:
    // Tokenizes and pairs the brackets; false when the statement cannot be
    // taken apart (a string or raw code open at its end, brackets that do
    // not pair, a variable declaration with more than "= value" after its
    // name). `inGlobals` says whether it stands between globals and
    // endglobals, where a line is a variable declaration.
    bool read(std::string_view text, bool inGlobals);

    JassStatementKind kind() const { return kind_; }
    std::string_view text() const { return text_; }
    const std::vector<JassToken>& tokens() const { return tokens_; }
    std::size_t codeEnd() const { return codeEnd_; }  // tokens before the trailing comment
    std::string_view comment() const;                 // the trailing comment, or empty
    std::string_view token(std::size_t i) const {
        return text_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
    }
    bool isIdentifier(std::size_t i) const { return i < codeEnd_ && tokens_[i].kind == JassTokenKind::Identifier; }
    bool isWord(std::size_t i, std::string_view word) const { return isIdentifier(i) && token(i) == word; }
    bool isPunctuation(std::size_t i, char c) const;
    // For ( and [: the index of its closing one; kNoToken for other tokens.
    std::size_t closing(std::size_t i) const { return match_[i]; }

    std::size_t first() const { return first_; }  // the first token after `debug`
    // The declared name (type, native, function, variable), or the callee of
    // a call statement.
    std::size_t name() const { return name_; }
    // A variable's type; a type's parent.
    std::size_t type() const { return type_; }
    // A native's or function's parameter types and result type, in order.
    const std::vector<std::size_t>& signatureTypes() const { return signatureTypes_; }
    // The parameter names of a native or function.
    const std::vector<std::size_t>& parameterNames() const { return parameterNames_; }
    bool array() const { return array_; }
    // The first token of a variable's initial value (after `=`).
    std::size_t initialValue() const { return initialValue_; }
    // A call statement's opening parenthesis.
    std::size_t open() const { return open_; }

    // The top-level arguments of the call whose ( is at `open`, as token
    // ranges [first, second).
    std::vector<std::pair<std::size_t, std::size_t>> arguments(std::size_t open) const;

private:
    void classify(bool inGlobals);
    void readSignature(std::size_t from);

    std::string_view text_;
    std::vector<JassToken> tokens_;
    std::vector<std::size_t> match_;
    std::vector<std::size_t> stack_;
    std::size_t codeEnd_ = 0;
    JassStatementKind kind_ = JassStatementKind::Empty;
    std::size_t first_ = 0;
    std::size_t name_ = kNoToken;
    std::size_t type_ = kNoToken;
    std::vector<std::size_t> signatureTypes_;
    std::vector<std::size_t> parameterNames_;
    bool array_ = false;
    std::size_t initialValue_ = kNoToken;
    std::size_t open_ = kNoToken;
};

}  // namespace w3x::script
