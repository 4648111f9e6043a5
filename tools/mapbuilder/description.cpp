/*
 * Turns a readable description into bytes, in two steps a line. tokenize splits the line into bare
 * and quoted words and resolves the escapes, then encodeDescription takes the first word as the
 * kind and passes each further word, once checked, to a ByteWriter. The quoted flag travels with
 * the token because the kinds treat it differently: numbers refuse quoted words, raw gives them
 * another meaning, text and id accept both. An error throws with its line number, so the caller
 * gets no partial output.
 */
#include "mapbuilder/description.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mapbuilder/byte_writer.h"

namespace w3x::mapbuilder {

namespace {

struct Token {
    // The word without its quotes and with its escapes resolved, so it may be empty or hold zero
    // bytes.
    std::string text;
    bool quoted = false;
};

[[noreturn]] void fail(std::size_t lineNumber, const std::string& what) {
    throw DescriptionError("line " + std::to_string(lineNumber) + ": " + what);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quote opens a quoted value only at the start of a word: a"b is one bare word of three
// characters, while "a""b" gives two tokens.
std::vector<Token> tokenize(std::string_view line, std::size_t lineNumber) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token{{}, true};
            ++i;
            while (true) {
                if (i >= line.size()) fail(lineNumber, "unterminated quoted value");
                char q = line[i++];
                if (q == '"') break;
                if (q != '\\') {
                    token.text.push_back(q);
                    continue;
                }
                if (i >= line.size()) fail(lineNumber, "escape at end of line");
                q = line[i++];
                switch (q) {
                    case 'n': token.text.push_back('\n'); break;
                    case 'r': token.text.push_back('\r'); break;
                    case 't': token.text.push_back('\t'); break;
                    case '0': token.text.push_back('\0'); break;
                    case '\\': token.text.push_back('\\'); break;
                    case '"': token.text.push_back('"'); break;
                    case 'x': {
                        // The bounds tests come first, so a line ending after \x4 leaves lo at -1
                        // and fails; \x41 gives 4 * 16 + 1 = 65.
                        const int hi = i < line.size() ? hexDigit(line[i]) : -1;
                        const int lo = i + 1 < line.size() ? hexDigit(line[i + 1]) : -1;
                        if (hi < 0 || lo < 0) fail(lineNumber, "\\x needs two hex digits");
                        token.text.push_back(static_cast<char>(hi * 16 + lo));
                        i += 2;
                        break;
                    }
                    default: fail(lineNumber, std::string("unknown escape \\") + q);
                }
            }
            // Pushed even when empty, so that "" counts as a value and text writes a lone zero
            // byte for it.
            tokens.push_back(std::move(token));
        } else {
            Token token;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                token.text.push_back(line[i++]);
            }
            tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

long long parseInteger(const Token& token, std::size_t lineNumber, long long min, long long max) {
    if (token.quoted || token.text.empty()) fail(lineNumber, "expected a number, got \"" + token.text + "\"");
    // strtoll reports overflow through errno and does not reset it on success, so it has to be
    // cleared first.
    errno = 0;
    char* end = nullptr;
    // Base 0 picks the base from the prefix: 0x1a is 26, 010 is octal 8 and 10 is ten.
    const long long value = std::strtoll(token.text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value < min || value > max) {
        fail(lineNumber, "number out of range or malformed: " + token.text);
    }
    return value;
}

}  // namespace

std::string encodeDescription(std::string_view description) {
    ByteWriter out;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= description.size()) {
        const std::size_t end = description.find('\n', start);
        const std::string_view line =
            description.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++lineNumber;
        // After the last line, start goes one past the end, which stops the loop: for "a\n" it
        // runs through 0, 2 and 3, the line at 2 being empty.
        start = end == std::string_view::npos ? description.size() + 1 : end + 1;

        std::vector<Token> tokens = tokenize(line, lineNumber);
        if (tokens.empty()) continue;
        if (tokens.front().quoted) fail(lineNumber, "a line starts with the kind of its values");
        const std::string kind = tokens.front().text;
        for (std::size_t t = 1; t < tokens.size(); ++t) {
            const Token& token = tokens[t];
            if (kind == "int") {
                // The range covers signed and unsigned values alike; -1 and 0xffffffff both give
                // the bytes ff ff ff ff.
                out.u32(static_cast<std::uint32_t>(parseInteger(token, lineNumber, INT32_MIN, UINT32_MAX)));
            } else if (kind == "float") {
                if (token.quoted) fail(lineNumber, "expected a float");
                char* endp = nullptr;
                const float value = std::strtof(token.text.c_str(), &endp);
                if (*endp != '\0' || token.text.empty()) fail(lineNumber, "malformed float: " + token.text);
                out.f32(value);
            } else if (kind == "floatbits") {
                out.f32bits(static_cast<std::uint32_t>(parseInteger(token, lineNumber, 0, UINT32_MAX)));
            } else if (kind == "byte") {
                out.u8(static_cast<std::uint8_t>(parseInteger(token, lineNumber, 0, 255)));
            } else if (kind == "id") {
                // Checked here because ByteWriter::id would silently cut or pad another length.
                if (token.text.size() != 4) fail(lineNumber, "an id has exactly four bytes: " + token.text);
                out.id(token.text);
            } else if (kind == "text") {
                out.text(token.text);
            } else if (kind == "raw") {
                if (token.quoted) {
                    out.raw(token.text);
                } else {
                    // The size test comes before the indexing, so a one-character word is refused
                    // without reading past it.
                    if (token.text.size() != 2 || hexDigit(token.text[0]) < 0 || hexDigit(token.text[1]) < 0) {
                        fail(lineNumber, "raw bytes are quoted text or hex pairs: " + token.text);
                    }
                    out.u8(static_cast<std::uint8_t>(hexDigit(token.text[0]) * 16 + hexDigit(token.text[1])));
                }
            } else {
                fail(lineNumber, "unknown kind of value: " + kind);
            }
        }
    }
    return out.bytes();
}

}  // namespace w3x::mapbuilder
