// The command line: which words are options and which argument is the map.

#include "driver/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace w3x {
namespace {

// Each case pairs the words of a command line with the options they should give. A case's words go
// through parse(), which lays them out as main would receive them, and the single parameterised
// test compares the result with the expectation field by field. Expectations are built from kNone,
// flags() and withMap().
struct OptionsCase {
    const char* name;
    std::vector<std::string> args;  // argv[1...]
    Options expected;
};

Options parse(std::vector<std::string> args) {
    // Takes the place of argv[0], and goes in before the pointers below are taken, because
    // inserting moves the strings.
    args.insert(args.begin(), "w3x126");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Ends the array as main's does, uncounted: for {"m.w3x"} argc is 2 and argv holds three
    // pointers.
    argv.push_back(nullptr);
    return parseOptions(static_cast<int>(args.size()), argv.data());
}

// Works on its own copy, so the shared kNone stays as it is.
Options withMap(Options o, const char* map) {
    o.mapPath = map;
    return o;
}

// Five bools in a row: a swapped pair still compiles, so keep this order in calls.
Options flags(bool help, bool version, bool noPause, bool full, bool check) {
    Options o;
    o.help = help;
    o.version = version;
    o.noPause = noPause;
    o.full = full;
    o.check = check;
    return o;
}

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class ParseOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParseOptions, FindsOptionsAndMap) {
    const OptionsCase& c = GetParam();
    const Options got = parse(c.args);
    // EXPECT rather than ASSERT, so one failure still shows the other fields.
    EXPECT_EQ(got.help, c.expected.help);
    EXPECT_EQ(got.version, c.expected.version);
    EXPECT_EQ(got.noPause, c.expected.noPause);
    EXPECT_EQ(got.full, c.expected.full);
    EXPECT_EQ(got.check, c.expected.check);
    EXPECT_EQ(got.mapPath, c.expected.mapPath);
}

const Options kNone;

// The lambda makes each case's name part of its test's name, so names must be unique and without
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Words, ParseOptions,
    ::testing::Values(
        OptionsCase{"Nothing", {}, kNone},
        OptionsCase{"MapOnly", {"m.w3x"}, withMap(kNone, "m.w3x")},
        OptionsCase{"EveryOption", {"--help", "--version", "--no-pause", "--full", "--check"},
                    flags(true, true, true, true, true)},
        // Options may stand before, between and after; the first other word is the map.
        OptionsCase{"OptionsAroundTheMap",
                    {"--no-pause", "a.w3x", "--full", "b.w3x", "--check"},
                    withMap(flags(false, false, true, true, true), "a.w3x")},
        // Only the exact long words: anything else is a map path candidate.
        OptionsCase{"ShortWordIsAMap", {"-h"}, withMap(kNone, "-h")},
        OptionsCase{"UpperCaseWordIsAMap", {"--HELP", "--help"}, withMap(flags(true, false, false, false, false), "--HELP")},
        OptionsCase{"WordWithValueIsAMap", {"--no-pause=1"}, withMap(kNone, "--no-pause=1")},
        OptionsCase{"EmptyArgumentIsAMap", {"", "m.w3x"}, withMap(kNone, "")},
        OptionsCase{"DoubleDashIsAMap", {"--", "m.w3x"}, withMap(kNone, "--")}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x
