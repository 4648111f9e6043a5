/*
 * Cuts a script into lines, joins lines into statements where a string runs on, and then takes one
 * statement at a time apart into tokens and their roles. Lines and statements are byte offsets
 * into the script, so readJassStatements needs the lines of the very same script.
 * JassStatementText::read pairs the brackets before classify runs, because recognising a call
 * depends on the pairs; arguments uses them again afterwards. The text is viewed and not copied,
 * so it must outlive the object that read it.
 */
#include "script/jass_reader.h"

#include <cstring>

namespace w3x::script {

namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

std::vector<JassLine> readJassLines(std::string_view script) {
    std::vector<JassLine> lines;
    const char* const data = script.data();
    const std::size_t n = script.size();
    std::size_t pos = 0;
    while (pos < n) {
        // memchr finds the line feed fast; a lone CR before it ends a line too.
        const void* feed = std::memchr(data + pos, '\n', n - pos);
        // Without a feed, lf is n, one past the last byte, and the rest is handled as if a line
        // ended there. The inner loop keeps lf across lone CRs, so a script with CR endings is not
        // searched to its end again for each line.
        const std::size_t lf = feed == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(feed) - data);
        while (pos <= lf && pos < n) {
            const void* cr = std::memchr(data + pos, '\r', lf - pos);
            if (cr == nullptr) {
                lines.push_back({pos, lf, lf < n ? lf + 1 : n});
                pos = lf + 1;
                break;
            }
            const auto at = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
            // CR LF ends the line at the line feed; a CR that is the
            // script's last byte is a lone CR like any other.
            if (at + 1 == lf && lf < n) {
                lines.push_back({pos, at, lf + 1});
                pos = lf + 1;
                break;
            }
            // For "a\rb\n" this adds {0, 1, 2}; the next pass finds no further CR and adds {2, 3,
            // 4}.
            lines.push_back({pos, at, at + 1});
            pos = at + 1;
        }
    }
    return lines;
}

std::vector<JassStatement> readJassStatements(std::string_view script, const std::vector<JassLine>& lines) {
    std::vector<JassStatement> statements;
    const std::size_t n = script.size();
    for (std::size_t line = 0; line < lines.size();) {
        JassStatement statement{line, line, lines[line].begin, lines[line].contentEnd, true};
        // Most lines hold no quote: the line is the statement.
        const char* const content = script.data() + lines[line].begin;
        const std::size_t length = lines[line].contentEnd - lines[line].begin;
        // A line with either quote takes the byte scan below, even when the quote stands in a
        // comment; the scan stops at the // and gives the same single line.
        if (std::memchr(content, '"', length) == nullptr && std::memchr(content, '\'', length) == nullptr) {
            statements.push_back(statement);
            ++line;
            continue;
        }
        std::size_t i = lines[line].begin;
        bool inString = false;
        for (;;) {
            if (i >= n) {
                statement.closed = !inString;
                break;
            }
            const char c = script[i];
            if (inString) {
                // A backslash takes the byte after it, whatever it is.
                if (c == '\\') {
                    // This can step over a line end or past n; the check at the top of the loop
                    // catches the latter and leaves the statement open.
                    i += 2;
                } else {
                    if (c == '"') inString = false;
                    ++i;
                }
                continue;
            }
            if (isLineEnd(c)) break;
            if (c == '"') {
                inString = true;
                ++i;
            } else if (c == '\'') {
                std::size_t j = i + 1;
                while (j < n && script[j] != '\'' && !isLineEnd(script[j])) j += script[j] == '\\' ? 2 : 1;
                if (j >= n || script[j] != '\'') {
                    // i stays on the opening quote, so the statement ends on that line and the
                    // next line starts afresh.
                    statement.closed = false;
                    break;
                }
                i = j + 1;
            } else if (c == '/' && i + 1 < n && script[i + 1] == '/') {
                while (i < n && !isLineEnd(script[i])) ++i;
                break;
            } else {
                ++i;
            }
        }
        // The statement ends on the line that holds byte i (or the last one).
        std::size_t last = line;
        while (last + 1 < lines.size() && lines[last].contentEnd < i) ++last;
        statement.lastLine = last;
        // With x="a, a line feed and b" the string closes at byte 6 and i stops at 7. The first
        // line's contentEnd is 4, so the statement moves on to the second line and ends at 7.
        statement.end = lines[last].contentEnd;
        statements.push_back(statement);
        line = last + 1;
    }
    return statements;
}

// Answers false for an index past the code, kNoToken included, so callers may probe ahead without
// checking bounds. The length test keeps a longer token that merely starts with c from matching.
bool JassStatementText::isPunctuation(std::size_t i, char c) const {
    return i < codeEnd_ && tokens_[i].kind == JassTokenKind::Punctuation && tokens_[i].end == tokens_[i].begin + 1 &&
           text_[tokens_[i].begin] == c;
}

std::string_view JassStatementText::comment() const {
    if (codeEnd_ == tokens_.size()) return {};
    return token(codeEnd_);
}

bool JassStatementText::read(std::string_view text, bool inGlobals) {
    // One object can read many statements: each call clears the previous roles and reuses the
    // vectors. Use the parts only after a true result.
    text_ = text;
    kind_ = JassStatementKind::Empty;
    first_ = 0;
    name_ = type_ = initialValue_ = open_ = kNoToken;
    array_ = false;
    signatureTypes_.clear();
    parameterNames_.clear();
    if (tokenizeJassLine(text, tokens_) != JassLineEnd::Complete) return false;
    codeEnd_ = tokens_.size();
    if (codeEnd_ != 0 && tokens_.back().kind == JassTokenKind::Comment) --codeEnd_;
    match_.assign(codeEnd_, kNoToken);
    stack_.clear();
    for (std::size_t i = 0; i < codeEnd_; ++i) {
        if (isPunctuation(i, '(') || isPunctuation(i, '[')) {
            stack_.push_back(i);
        } else if (isPunctuation(i, ')') || isPunctuation(i, ']')) {
            if (stack_.empty()) return false;
            const char open = text_[tokens_[stack_.back()].begin];
            // The closer must fit the innermost open bracket: in a[(1]) the ] meets a ( and the
            // statement is refused.
            if ((open == '(') != isPunctuation(i, ')')) return false;
            // Only the opening token records its partner; closers keep kNoToken.
            match_[stack_.back()] = i;
            stack_.pop_back();
        }
    }
    if (!stack_.empty()) return false;
    classify(inGlobals);
    // A declaration is a name and, when it has one, "= value"; nothing else.
    if (kind_ == JassStatementKind::Variable &&
        (name_ == kNoToken || (name_ + 1 < codeEnd_ && initialValue_ == kNoToken))) {
        // Also refuses "integer x =", since initialValue_ is set only when a token follows the
        // sign.
        return false;
    }
    return true;
}

void JassStatementText::classify(bool inGlobals) {
    std::size_t first = 0;
    if (isWord(first, "debug")) ++first;
    first_ = first;
    if (first >= codeEnd_) return;
    const std::size_t declaration = isWord(first, "constant") ? first + 1 : first;
    if (isWord(declaration, "function") || isWord(declaration, "native")) {
        kind_ = isWord(declaration, "function") ? JassStatementKind::Function : JassStatementKind::Native;
        if (isIdentifier(declaration + 1)) name_ = declaration + 1;
        readSignature(declaration + 2);
        return;
    }
    // These words are tested before inGlobals, or endglobals itself would be taken for a variable
    // declaration.
    if (isWord(first, "endfunction")) {
        kind_ = JassStatementKind::EndFunction;
    } else if (isWord(first, "globals")) {
        kind_ = JassStatementKind::Globals;
    } else if (isWord(first, "endglobals")) {
        kind_ = JassStatementKind::EndGlobals;
    } else if (isWord(first, "type")) {
        kind_ = JassStatementKind::Type;
        if (isIdentifier(first + 1)) name_ = first + 1;
        if (isWord(first + 2, "extends") && isIdentifier(first + 3)) type_ = first + 3;
    } else if (isWord(first, "local") || inGlobals) {
        // [constant] type [array] name [= value]
        kind_ = JassStatementKind::Variable;
        std::size_t type = isWord(first, "local") ? first + 1 : first;
        if (isWord(type, "constant")) ++type;
        if (isIdentifier(type)) type_ = type;
        // In "local integer array a" the type is token 1 and the name moves from 2 to 3.
        std::size_t name = type + 1;
        if (isWord(name, "array")) {
            array_ = true;
            ++name;
        }
        if (isIdentifier(name)) name_ = name;
        if (isPunctuation(name + 1, '=') && name + 2 < codeEnd_) initialValue_ = name + 2;
    } else if (isWord(first, "call") && isIdentifier(first + 1) && isPunctuation(first + 2, '(') &&
               match_[first + 2] == codeEnd_ - 1) {
        kind_ = JassStatementKind::Call;
        name_ = first + 1;
        open_ = first + 2;
    } else {
        kind_ = JassStatementKind::Other;
    }
}

// takes nothing | takes T a, T b ... returns R
void JassStatementText::readSignature(std::size_t from) {
    std::size_t i = from;
    if (!isWord(i, "takes")) return;
    ++i;
    if (isWord(i, "nothing")) {
        ++i;
    } else {
        while (isIdentifier(i) && isIdentifier(i + 1)) {
            signatureTypes_.push_back(i);
            parameterNames_.push_back(i + 1);
            i += 2;
            if (!isPunctuation(i, ',')) break;
            ++i;
        }
    }
    if (isWord(i, "returns") && isIdentifier(i + 1)) signatureTypes_.push_back(i + 1);
}

// `open` must be an opening bracket that read has paired.
std::vector<std::pair<std::size_t, std::size_t>> JassStatementText::arguments(std::size_t open) const {
    std::vector<std::pair<std::size_t, std::size_t>> list;
    const std::size_t close = match_[open];
    if (close == open + 1) return list;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (match_[i] != kNoToken) {
            // Jumps over a nested bracket so that its commas do not split: F(a, G(b, c)) with ( at
            // token 1 gives [2, 3) and [4, 10).
            i = match_[i];
        } else if (isPunctuation(i, ',')) {
            list.emplace_back(start, i);
            start = i + 1;
        }
    }
    // After a trailing comma this range is empty, with start equal to close.
    list.emplace_back(start, close);
    return list;
}

}  // namespace w3x::script
