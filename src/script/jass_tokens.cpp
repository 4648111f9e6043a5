/*
 * Cuts a statement into typed byte ranges in one pass from left to right, choosing each branch by
 * a class table computed at compile time. Bytes outside the space class all land in a token, and
 * tokens carry offsets rather than text, so callers slice the same view they passed in. The quote
 * search is shared by the tokenizer and by the lookup for continued strings, and integer values
 * are worked out separately, on demand. Nothing is remembered between calls.
 */
#include "script/jass_tokens.h"

#include <array>

namespace w3x::script {

namespace {

// Byte classes, looked up once per byte: a script has tens of bytes a line.
enum : std::uint8_t { kDigit = 1, kHexDigit = 2, kIdentifierStart = 4, kSpace = 8, kPunctuation = 16 };

// Classes are bits because they overlap: 'a' is both a hex digit and an identifier start, so tests
// must mask, not compare.
constexpr std::array<std::uint8_t, 256> makeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t k = 0;
        if (c >= '0' && c <= '9') k |= kDigit | kHexDigit;
        if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) k |= kHexDigit;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') k |= kIdentifierStart;
        // LF is deliberately not in this list: outside a string or comment it gets no class and
        // becomes an Other token.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') k |= kSpace;
        // Bytes from 0x7F up match none of the tests and keep 0, which the tokenizer turns into
        // one Other token per byte.
        if (c > ' ' && c < 0x7F && (k & (kDigit | kIdentifierStart)) == 0) k |= kPunctuation;
        classes[static_cast<std::size_t>(c)] = k;
    }
    return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = makeClasses();

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be a negative index.
bool is(char c, std::uint8_t k) { return (kClasses[static_cast<unsigned char>(c)] & k) != 0; }
bool isDigit(char c) { return is(c, kDigit); }
bool isHexDigit(char c) { return is(c, kHexDigit); }
bool isIdentifierPart(char c) { return is(c, kIdentifierStart | kDigit); }

// From just past an opening quote: the offset just past the closing one, or
// npos. A backslash takes the byte after it, whatever it is.
std::size_t findClose(std::string_view line, std::size_t i, char quote) {
    while (i < line.size()) {
        if (line[i] == '\\') {
            // A backslash as the last byte puts i one past the size; the loop condition then fails
            // and the quote counts as unclosed.
            i += 2;
        } else if (line[i] == quote) {
            return i + 1;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// From the first byte of a number: its end and whether it is a real.
std::size_t scanNumber(std::string_view line, std::size_t i, JassTokenKind& kind) {
    const std::size_t n = line.size();
    kind = JassTokenKind::Integer;
    // Expects a digit at i, or a dot with a digit after it. The prefix alone is enough here, so
    // "0x" with no digits is still an Integer token.
    if (line[i] == '0' && i + 1 < n && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        while (i < n && isHexDigit(line[i])) ++i;
        return i;
    }
    while (i < n && isDigit(line[i])) ++i;
    // For ".5" the digit loop above takes nothing and the dot is met at once; "1." is a real
    // without digits after the dot. A second dot ends the token, so "1.2.3" gives "1.2" and ".3".
    if (i < n && line[i] == '.') {
        kind = JassTokenKind::Real;
        ++i;
        while (i < n && isDigit(line[i])) ++i;
    }
    return i;
}

}  // namespace

// The branch order settles shared first bytes: the number, '$', comment and two-byte operator
// tests come before the single-byte fallback, which takes a '$', '/' or '.' that starts none of
// those.
JassLineEnd tokenizeJassLine(std::string_view line, std::vector<JassToken>& tokens) {
    tokens.clear();
    const std::size_t n = line.size();
    JassLineEnd lineEnd = JassLineEnd::Complete;
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::uint8_t cls = kClasses[c];
        if ((cls & kSpace) != 0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        JassTokenKind kind;
        if ((cls & kIdentifierStart) != 0) {
            kind = JassTokenKind::Identifier;
            ++i;
            while (i < n && isIdentifierPart(line[i])) ++i;
        } else if ((cls & kDigit) != 0 || (c == '.' && i + 1 < n && isDigit(line[i + 1]))) {
            i = scanNumber(line, i, kind);
        } else if (c == '$' && i + 1 < n && isHexDigit(line[i + 1])) {
            kind = JassTokenKind::Integer;
            ++i;
            while (i < n && isHexDigit(line[i])) ++i;
        } else if (c == '"' || c == '\'') {
            kind = c == '"' ? JassTokenKind::String : JassTokenKind::RawCode;
            i = findClose(line, i + 1, static_cast<char>(c));
            if (i == std::string_view::npos) {
                // Open to the end of the line, which ends the tokens.
                i = n;
                // i is already n, so the loop ends after this token is added and the status cannot
                // be overwritten.
                lineEnd = c == '"' ? JassLineEnd::OpenString : JassLineEnd::OpenRawCode;
            }
        } else if (c == '/' && i + 1 < n && line[i + 1] == '/') {
            kind = JassTokenKind::Comment;
            i = n;
        } else if ((c == '=' || c == '!' || c == '<' || c == '>') && i + 1 < n && line[i + 1] == '=') {
            kind = JassTokenKind::Punctuation;
            i += 2;
        } else {
            kind = (cls & kPunctuation) != 0 ? JassTokenKind::Punctuation : JassTokenKind::Other;
            // Each branch moves i forward by at least one byte, which guarantees that the loop
            // ends and no token is empty.
            ++i;
        }
        // The one place that adds a token, so that the vector's fast path is
        // inlined once.
        tokens.push_back({kind, start, i});
    }
    return lineEnd;
}

// Starts at offset 0 because the line begins inside the string; there is no opening quote to step
// over.
std::size_t findStringClose(std::string_view line) { return findClose(line, 0, '"'); }

// Takes the text of an Integer token. "$1F" gives 1 * 16 + 15 = 31 and "017" gives 1 * 8 + 7 = 15;
// a single "0" stays decimal, and a bare "0x" gives 0.
std::uint32_t jassIntegerValue(std::string_view token) {
    unsigned base = 10;
    std::size_t i = 0;
    if (!token.empty() && token[0] == '$') {
        base = 16;
        i = 1;
    } else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (token.size() >= 2 && token[0] == '0') {
        base = 8;
        i = 1;
    }
    std::uint64_t value = 0;
    for (; i < token.size(); ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        // Setting bit 0x20 folds upper case to lower: 'F' becomes 'f', and 'f' - 'a' + 10 is 15.
        const unsigned digit = isDigit(token[i]) ? c - '0' : (c | 0x20u) - 'a' + 10;
        value = value * base + digit;
        // Checked after every digit, so value is below 2^32 before each multiplication and the
        // 64-bit product cannot wrap, however long the literal.
        if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace w3x::script
