// The tokenizer on the lines that tell its token kinds apart: what each byte
// range is, and how a line that opens a string or raw code ends.

#include "script/jass_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace w3x::script {
namespace {

// "kind:text" per token, joined by spaces.
std::string describe(std::string_view line, JassLineEnd& end) {
    static const char* const kKinds[] = {"id", "int", "real", "raw", "str", "comment", "p", "other"};
    std::vector<JassToken> tokens;
    end = tokenizeJassLine(line, tokens);
    std::string text;
    for (const JassToken& t : tokens) {
        if (!text.empty()) text += ' ';
        text += kKinds[static_cast<int>(t.kind)];
        text += ':';
        text += line.substr(t.begin, t.end - t.begin);
    }
    return text;
}

struct TokenCase {
    std::string line;
    std::string tokens;
    JassLineEnd end;
};

TEST(JassTokens, KindsAndLineEnds) {
    const TokenCase cases[] = {
        {"if a==b and c!=.5 then", "id:if id:a p:== id:b id:and id:c p:!= real:.5 id:then", JassLineEnd::Complete},
        {"set x=0x1F+$ff-017+1.", "id:set id:x p:= int:0x1F p:+ int:$ff p:- int:017 p:+ real:1.",
         JassLineEnd::Complete},
        {"call f(\"a\\\"//b\", 'h\\'o') // \"x", "id:call id:f p:( str:\"a\\\"//b\" p:, raw:'h\\'o' p:) comment:// \"x",
         JassLineEnd::Complete},
        // Bytes of any encoding are tokens of their own, next to a name too.
        {"x\xe9\xe0 = \"\xe9\"", "id:x other:\xe9 other:\xe0 p:= str:\"\xe9\"", JassLineEnd::Complete},
        {"\tcall f(\"open", "id:call id:f p:( str:\"open", JassLineEnd::OpenString},
        {"set i = 'hfo", "id:set id:i p:= raw:'hfo", JassLineEnd::OpenRawCode},
        {"s = \"ends in a backslash\\\"", "id:s p:= str:\"ends in a backslash\\\"", JassLineEnd::OpenString},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.line);
        JassLineEnd end;
        EXPECT_EQ(describe(c.line, end), c.tokens);
        EXPECT_EQ(end, c.end);
    }
}

TEST(JassTokens, StringContinuedFromAnEarlierLine) {
    EXPECT_EQ(findStringClose("still inside \\\" here\" + x"), 21u);
    EXPECT_EQ(findStringClose("no end \\\""), std::string_view::npos);
}

TEST(JassTokens, IntegerValues) {
    EXPECT_EQ(jassIntegerValue("12"), 12u);
    EXPECT_EQ(jassIntegerValue("0xC"), 12u);
    EXPECT_EQ(jassIntegerValue("$0c"), 12u);
    EXPECT_EQ(jassIntegerValue("014"), 12u);
    EXPECT_EQ(jassIntegerValue("0"), 0u);
    EXPECT_EQ(jassIntegerValue("99999999999"), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace w3x::script
