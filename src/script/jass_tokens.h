#pragma once

// A JASS statement taken apart into tokens. JASS is line-based: a statement
// is one line, and a line end ends every token except a string, which may run
// on over lines (jass_reader.h finds where a statement ends). The tokenizer takes any bytes: a byte it does not know is a
// token of its own (kind Other), so the text encoding of strings, comments
// and everything else passes through untouched.
//
//   identifier   a letter or _, then letters, digits and _ (keywords too)
//   integer      123, 0x1F or 0X1F, $1F, and 017 (octal, a leading zero)
//   real         1.5, 1., .5
//   raw code     'hfoo': four characters (or one) between single quotes,
//                the integer the game reads from their bytes
//   string       "..." with \ escaping the byte after it
//   comment      // to the end of the line
//   punctuation  ( ) [ ] , = + - * / < > and the others of ASCII; == != <= >=
//                are one token
//
// Spaces, tabs and carriage returns between tokens are no tokens.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace w3x::script {

enum class JassTokenKind : std::uint8_t { Identifier, Integer, Real, RawCode, String, Comment, Punctuation, Other };

struct JassToken {
    JassTokenKind kind;
    std::size_t begin;  // byte offsets in the line: [begin, end)
    std::size_t end;
};

enum class JassLineEnd : std::uint8_t {
    Complete,
    OpenString,   // a string runs on past the line end; its token ends at the line end
    OpenRawCode,  // a raw code has no closing quote; its token ends at the line end
};

// Replaces `tokens` with the statement's tokens. `line` holds line ends only
// inside strings; a comment, when there is one, is the last token.
JassLineEnd tokenizeJassLine(std::string_view line, std::vector<JassToken>& tokens);

// For a line that continues a string opened on an earlier line: the offset
// just past the closing quote, or npos when the string runs on past this
// line too.
std::size_t findStringClose(std::string_view line);

// The value of an integer token; values beyond 32 bits read as 0xFFFFFFFF.
std::uint32_t jassIntegerValue(std::string_view token);

}  // namespace w3x::script
