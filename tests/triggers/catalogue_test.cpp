/*
 * Checks how trigger data text becomes a catalogue that maps each key to a parameter count, and
 * how loading an absent file fails. The parsing tests hand in-memory text to the parser and query
 * the result through parameterCount, where -1 means the key has no entry and 0 is a real count.
 * The last test goes through the file loaders instead and inspects the FatalError they throw.
 */
#include "triggers/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>

#include "driver/fatal_error.h"
#include "driver/messages.h"

namespace w3x {
namespace {

// A string stream translates no line ends, so carriage returns in a test's text reach the parser
// as written.
TriggerCatalogue parse(const std::string& text) {
    std::istringstream in(text);
    return parseTriggerData(in);
}

// The name becomes part of the generated test's name, so it must be unique in the list and hold
// only letters, digits or underscores.
struct CountCase {
    const char* name;
    const char* section;
    const char* value;
    std::int32_t expected;
};

class CatalogueCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CatalogueCounts, CountsPieces) {
    const CountCase& c = GetParam();
    // The section goes between the brackets verbatim, which lets a case test a leading space or
    // other letter case.
    const TriggerCatalogue catalogue = parse(std::string("[") + c.section + "]\nKey=" + c.value + "\n");
    EXPECT_EQ(parameterCount(catalogue, "Key"), c.expected);
}

// Pieces that are exactly 0, 1 or nothing add no count, nor do empty ones; in TriggerCalls one
// more is taken off for the return type, but not below zero. So 1,0,real,unit,real leaves three
// pieces and gives 2, while 0,1,boolean gives 0 there and 1 in TriggerConditions.
INSTANTIATE_TEST_SUITE_P(
    Pieces, CatalogueCounts,
    ::testing::Values(CountCase{"Nothing", "TriggerActions", "0,nothing", 0},
                      CountCase{"TwoParameters", "TriggerActions", "0,integer,player", 2},
                      CountCase{"CallLosesReturnType", "TriggerCalls", "1,0,real,unit,real", 2},
                      CountCase{"CallNeverBelowZero", "TriggerCalls", "0,nothing", 0},
                      CountCase{"CallOnlyReturnType", "TriggerCalls", "0,1,boolean", 0},
                      CountCase{"SameOutsideCalls", "TriggerConditions", "0,1,boolean", 1},
                      CountCase{"EmptyPiecesSkipped", "TriggerActions", "0,integer,,player,", 2},
                      CountCase{"MinusOneIsCounted", "TriggerActions", "0,-1,integer", 2},
                      CountCase{"NothingAmongOthers", "TriggerActions", "0,nothing,integer", 1},
                      CountCase{"OnlyExactNothing", "TriggerActions", "0,nothings", 1},
                      CountCase{"EmptyValue", "TriggerActions", "", 0},
                      CountCase{"EmptyValueInCalls", "TriggerCalls", "", 0},
                      // Pieces are not trimmed and quotes mean nothing.
                      CountCase{"SpacedDigitCounts", "TriggerActions", "0, 1", 1},
                      CountCase{"QuotedPiece", "TriggerActions", "\"0\",x", 2},
                      // Only the exact section name reduces.
                      CountCase{"SectionCaseMatters", "triggercalls", "0,real,unit", 2},
                      CountCase{"SectionLeadingSpace", " TriggerCalls", "0,real,unit", 2}),
    [](const auto& info) { return info.param.name; });

TEST(CatalogueParse, LinesAndSections) {
    const TriggerCatalogue c = parse(
        "// comment\n"
        "; comment\n"
        "\n"
        " Spaced=0,unit\n"  // not a comment: only the first character counts
        "_Hidden=0,unit\n"
        "Bare\n"
        "=0,unit\n"
        "[TriggerCalls] trailing text\n"
        "Call=0,1,real,unit\n"
        "[TriggerCallsNoClose\n"
        "NotCall=0,real,unit\n"
        "[]\n"
        "Empty=0,a\n"
        "Two=a=b,c\n");
    EXPECT_EQ(parameterCount(c, " Spaced"), 1);
    EXPECT_EQ(parameterCount(c, "_Hidden"), -1);
    EXPECT_EQ(parameterCount(c, "Bare"), 1);  // a line without '=' is key and value
    EXPECT_EQ(parameterCount(c, ""), 1);      // a line starting with '=' has the empty key
    // Text after the closing bracket does not spoil the header: real and unit make 2, less the
    // return type.
    EXPECT_EQ(parameterCount(c, "Call"), 1);
    // A count of 2 shows that the unclosed header ended TriggerCalls; inside that section the same
    // value would give 1.
    EXPECT_EQ(parameterCount(c, "NotCall"), 2);
    EXPECT_EQ(parameterCount(c, "Empty"), 1);
    EXPECT_EQ(parameterCount(c, "Two"), 2);  // split at the first '='
    EXPECT_EQ(parameterCount(c, "// comment"), -1);
    EXPECT_EQ(parameterCount(c, "Missing"), -1);
}

TEST(CatalogueParse, FirstDefinitionWinsAcrossSections) {
    const TriggerCatalogue c = parse(
        "[TriggerActions]\n"
        "Dup=0,unit,unit,unit\n"
        "[TriggerCalls]\n"
        "Dup=0,1,real\n"
        "Dup2=0,1,real,unit\n"
        "[TriggerActions]\n"
        "Dup2=0,unit,unit,unit\n");
    // The later TriggerCalls line would have given 1, and for Dup2 the later TriggerActions line
    // would have given 3, so both counts show which definition was kept.
    EXPECT_EQ(parameterCount(c, "Dup"), 3);
    EXPECT_EQ(parameterCount(c, "Dup2"), 1);
}

TEST(CatalogueParse, WindowsLineEndsReadAsBareLineFeeds) {
    const std::string lf = "Key=0,a,b\n;c\n\n[TriggerCalls]\nCall=0,1,real,unit\n";
    std::string crlf;
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const TriggerCatalogue a = parse(lf);
    const TriggerCatalogue b = parse(crlf);
    // Comparing whole catalogues also catches stray keys, such as a blank line turned into an
    // entry by a leftover carriage return.
    EXPECT_EQ(a, b);
    EXPECT_EQ(parameterCount(b, "Call"), 1);
    EXPECT_EQ(parameterCount(b, "Key"), 2);
}

TEST(CatalogueParse, CarriageReturnElsewhereStays) {
    const TriggerCatalogue c = parse("A\r=0,x\rB\nLast=0,y\r");
    EXPECT_EQ(parameterCount(c, "A\r"), 1);  // the piece "x\rB" counts once
    EXPECT_EQ(parameterCount(c, "A"), -1);
    // The last line has no line feed, so its carriage return is kept.
    EXPECT_EQ(parameterCount(c, "Last"), 1);
    // Here the carriage return is the whole piece. Were it stripped, the piece would be empty and
    // the count 0, whereas the case above gives 1 either way.
    const TriggerCatalogue d = parse("Last=0,\r");
    EXPECT_EQ(parameterCount(d, "Last"), 1);
}

TEST(CatalogueParse, EmptyInputIsEmptyCatalogue) {
    EXPECT_TRUE(parse("").empty());
    EXPECT_EQ(parameterCount(parse(""), "Anything"), -1);
}

// A catalogue that cannot be opened stops the run with its own message and
// the catalogue kind, by which --check --full tells it from a damaged map.
TEST(CatalogueLoad, AFileThatCannotBeOpenedIsACatalogueFailure) {
    const std::filesystem::path absent = std::filesystem::path(::testing::TempDir()) / "no-such-catalogue.txt";
    // Pairs each loader with its own message, so swapped texts fail the test.
    const struct {
        void (*load)(const std::filesystem::path&);
        std::string_view message;
    } loads[] = {{loadCatalogue132, messages::kCatalogue132Missing.view()},
                 {loadCatalogue126, messages::kCatalogue126Missing.view()}};
    for (const auto& load : loads) {
        try {
            load.load(absent);
            // This failure is not fatal, so the loop still goes on to the other loader.
            ADD_FAILURE() << "an absent catalogue loaded";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.message(), load.message);
            EXPECT_EQ(error.kind(), FailureKind::Catalogue);
        }
    }
}

}  // namespace
}  // namespace w3x
