// Reading a script before any rule looks at it: where lines end, which lines
// make one statement, what a statement declares, and a call's arguments.

#include "script/jass_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace w3x::script {
namespace {

// Each line as "content|end", the end spelt CRLF, LF, CR or nothing.
std::string linesText(std::string_view script) {
    std::string text;
    for (const JassLine& line : readJassLines(script)) {
        EXPECT_LE(line.end, script.size());
        const std::string_view end = script.substr(line.contentEnd, line.end - line.contentEnd);
        if (!text.empty()) text += ' ';
        text += script.substr(line.begin, line.contentEnd - line.begin);
        text += '|';
        text += end == "\r\n" ? "CRLF" : end == "\n" ? "LF" : end == "\r" ? "CR" : "";
    }
    return text;
}

TEST(JassReader, LinesEndAtCrLfLfAndALoneCr) {
    EXPECT_EQ(linesText("a\r\nb\nc\rd"), "a|CRLF b|LF c|CR d|");
    EXPECT_EQ(linesText("a\r\r\nb\n\r"), "a|CR |CRLF b|LF |CR");
    EXPECT_EQ(linesText(""), "");
    EXPECT_EQ(linesText("\n"), "|LF");
    // A lone CR as the script's last byte ends its line, within the script.
    EXPECT_EQ(linesText("a\r"), "a|CR");
    EXPECT_EQ(linesText("\r"), "|CR");
}

// Each statement as "first-last" (0-based lines), with "!" when it is not
// closed.
std::string statementsText(std::string_view script) {
    std::string text;
    const std::vector<JassLine> lines = readJassLines(script);
    for (const JassStatement& s : readJassStatements(script, lines)) {
        if (!text.empty()) text += ' ';
        text += std::to_string(s.firstLine) + "-" + std::to_string(s.lastLine);
        if (!s.closed) text += '!';
        EXPECT_EQ(s.begin, lines[s.firstLine].begin);
        EXPECT_EQ(s.end, lines[s.lastLine].contentEnd);
    }
    return text;
}

TEST(JassReader, AStringRunsAStatementOnOverLineEnds) {
    struct Case {
        const char* script;
        const char* statements;
    };
    const Case cases[] = {
        {"a\nb\n", "0-0 1-1"},
        // The string closes on the third line, whatever the line ends.
        {"set s = \"x\r\ny\rz\" + t\nb\n", "0-2 3-3"},
        // An escaped quote does not close it; a backslash takes a line end too.
        {"set s = \"x\\\"\ny\\\nz\"\nb", "0-2 3-3"},
        // Quotes in a comment or a raw code open nothing.
        {"// say \"hi\nset i = '\"'\nb", "0-0 1-1 2-2"},
        // A string open to the end, a raw code open at its line end.
        {"a\nset s = \"open\nb\n", "0-0 1-2!"},
        {"set i = 'ab\nb", "0-0! 1-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(statementsText(c.script), c.statements);
    }
}

struct DeclarationCase {
    const char* text;
    bool inGlobals;
    JassStatementKind kind;
    const char* name;  // "" when none
    const char* type;
    std::vector<std::string> signature;
    bool array;
    const char* initialValue;  // the first token of it
};

TEST(JassReader, WhatAStatementDeclares) {
    using K = JassStatementKind;
    const DeclarationCase cases[] = {
        {"constant native UnitAlive takes unit id returns boolean", false, K::Native, "UnitAlive", "",
         {"unit", "boolean"}, false, ""},
        {"function F takes framehandle f, integer i returns real // x", false, K::Function, "F", "",
         {"framehandle", "integer", "real"}, false, ""},
        // The result type alone.
        {"function G takes nothing returns nothing", false, K::Function, "G", "", {"nothing"}, false, ""},
        {"type frame extends handle", false, K::Type, "frame", "handle", {}, false, ""},
        {"    constant framehandle F = BlzGetOriginFrame(ORIGIN_FRAME_GAME_UI, 0)", true, K::Variable, "F",
         "framehandle", {}, false, "BlzGetOriginFrame"},
        {"    unit array gg_units", true, K::Variable, "gg_units", "unit", {}, true, ""},
        {"    local real x = 1.5", false, K::Variable, "x", "real", {}, false, "1.5"},
        {"    debug call F(1, G(2, 3))", false, K::Call, "F", "", {}, false, ""},
        {"    call F(1) + 2", false, K::Other, "", "", {}, false, ""},
        {"    set x = 1", false, K::Other, "", "", {}, false, ""},
        {"    set x = 1", true, K::Variable, "x", "set", {}, false, "1"},
        {"endglobals", true, K::EndGlobals, "", "", {}, false, ""},
        {"    // only a comment", false, K::Empty, "", "", {}, false, ""},
    };
    JassStatementText statement;
    for (const DeclarationCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(statement.read(c.text, c.inGlobals));
        EXPECT_EQ(statement.kind(), c.kind);
        auto tokenOrEmpty = [&](std::size_t i) { return i == kNoToken ? std::string() : std::string(statement.token(i)); };
        EXPECT_EQ(tokenOrEmpty(statement.name()), c.name);
        EXPECT_EQ(tokenOrEmpty(statement.type()), c.type);
        std::vector<std::string> signature;
        for (const std::size_t t : statement.signatureTypes()) signature.emplace_back(statement.token(t));
        EXPECT_EQ(signature, c.signature);
        EXPECT_EQ(statement.array(), c.array);
        EXPECT_EQ(tokenOrEmpty(statement.initialValue()), c.initialValue);
    }
}

TEST(JassReader, StatementsThatCannotBeTakenApart) {
    JassStatementText statement;
    for (const char* text : {"call F(1", "set x = F(1))", "set x = a[F(1])", "set s = \"open", "set i = 'ab",
                             "local integer i set j = 1", "local integer"}) {
        EXPECT_FALSE(statement.read(text, false)) << text;
    }
    // In the globals every line is a declaration.
    EXPECT_FALSE(statement.read("    call F(1)", true));
}

// A call's top-level arguments as texts.
TEST(JassReader, ArgumentSpans) {
    JassStatementText statement;
    ASSERT_TRUE(statement.read("call F(a, G(b, c), x[i + 1], \"d, e\", 'f,g')", false));
    std::vector<std::string> arguments;
    for (const auto& [first, last] : statement.arguments(statement.open())) {
        std::string text;
        for (std::size_t i = first; i < last; ++i) text += statement.token(i);
        arguments.push_back(text);
    }
    EXPECT_EQ(arguments, (std::vector<std::string>{"a", "G(b,c)", "x[i+1]", "\"d, e\"", "'f,g'"}));
    ASSERT_TRUE(statement.read("call F()", false));
    EXPECT_TRUE(statement.arguments(statement.open()).empty());
}

}  // namespace
}  // namespace w3x::script
