// --check and --full through the real binary: the exit statuses, a report
// that leaves nothing behind, and a full conversion whose summary promises
// what the report on its output then finds.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "check/check_fixtures.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"
#include "support/jass_declarations.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ArchiveOptions;
namespace fx = check;

// Writes both catalogues and builds the map as m.w3x, the name the argument lists of most tests
// here use. Tests that need another map name or no catalogues build their workspace themselves.
void prepare(const Workspace& ws, const std::vector<ArchiveEntry>& entries) {
    ws.writeCatalogues(fx::catalogueText132(), fx::catalogueText126());
    ArchiveOptions options;
    options.hm3wHeader = true;
    ws.buildMap("m.w3x", entries, options);
}

// Looks for the prefix at line starts only. The prefix is turned into Windows-1251 first, because
// the tool's output is compared as raw bytes in that encoding. With "[ОШИБКА] a\nb\n[ОШИБКА] c"
// and "[ОШИБКА]" it returns 2: the last line counts without a newline, and a trailing newline adds
// no empty line.
std::size_t countLinesStartingWith(const std::string& output, const std::string& utf8Start) {
    const std::string start = win1251(utf8Start);
    std::size_t count = 0;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        // compare() clamps the length at the end of the output, so a last line shorter than the
        // prefix is unequal and does not throw.
        if (output.compare(at, start.size(), start) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

// One run of the tool: make fills a fresh workspace inside the test body, args is the whole
// command line after the binary, and status is the exit status it must end with.
struct StatusCase {
    const char* name;
    std::function<void(const Workspace&)> make;
    std::vector<std::string> args;
    int status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class CheckRun : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CheckRun, EndsWithItsStatusAndLeavesTheFolderAsItWas) {
    const StatusCase& c = GetParam();
    Workspace ws;
    c.make(ws);
    // Taken after make and before the run, so that only what the tool adds or removes can make a
    // difference.
    const std::set<std::string> before = ws.files();
    const std::string map = ws.exists("m.w3x") ? ws.readFile("m.w3x") : "";
    const RunResult run = runTool(ws, c.args);
    EXPECT_EQ(run.exitStatus, c.status) << run.output;
    EXPECT_EQ(ws.files(), before);
    if (!map.empty()) {
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary archives.
        EXPECT_TRUE(ws.readFile("m.w3x") == map);
    }
    // No case passes --no-pause, so the missing pause line is the doing of --check itself.
    EXPECT_EQ(run.output.find(win1251(pauseLine())), std::string::npos) << "a report never pauses";
    EXPECT_EQ(run.errors, "");
}

// The cases cover three statuses: 0 when the report finds nothing 1.26 would refuse, 1 when it
// finds something, 2 when there is no report to make. Pairs of cases on one map show what --full
// changes: meleeMap20 gives 1 alone and 0 with --full, while map132 gives 1 both ways. The flags
// also appear in either order and on either side of the map name.
INSTANTIATE_TEST_SUITE_P(
    Check, CheckRun,
    ::testing::Values(
        StatusCase{"CleanMapOf126", [](const Workspace& ws) { prepare(ws, fx::map126()); }, {"--check", "m.w3x"}, 0},
        StatusCase{"MapOf132", [](const Workspace& ws) { prepare(ws, fx::map132()); }, {"m.w3x", "--check"}, 1},
        StatusCase{"MeleeMapOf132AsAFullConversionWouldMakeIt",
                   [](const Workspace& ws) { prepare(ws, fx::meleeMap132()); }, {"--check", "--full", "m.w3x"}, 0},
        StatusCase{"MapOf132AsAFullConversionWouldMakeIt", [](const Workspace& ws) { prepare(ws, fx::map132()); },
                   {"--full", "--check", "m.w3x"}, 1},
        StatusCase{"MeleeMapOf20", [](const Workspace& ws) { prepare(ws, fx::meleeMap20()); }, {"--check", "m.w3x"}, 1},
        StatusCase{"MeleeMapOf20AsAFullConversionWouldMakeIt",
                   [](const Workspace& ws) { prepare(ws, fx::meleeMap20()); }, {"--check", "--full", "m.w3x"}, 0},
        StatusCase{"MapOf1310AsAFullConversionWouldMakeIt", [](const Workspace& ws) { prepare(ws, fx::map1310()); },
                   {"--check", "--full", "m.w3x"}, 0},
        // --full stops on the terrain: nothing to report on.
        StatusCase{"TerrainOf17TileTypesAsAFullConversionWouldMakeIt",
                   [](const Workspace& ws) {
                       // meleeMap20 gives 0 with the same arguments, so the replaced terrain alone
                       // accounts for the 2.
                       std::vector<ArchiveEntry> entries = fx::meleeMap20();
                       setEntry(entries, "war3map.w3e", fx::terrain(12, 17));
                       prepare(ws, entries);
                   },
                   {"--check", "--full", "m.w3x"}, 2},
        StatusCase{"WithoutCatalogues",
                   [](const Workspace& ws) { ws.buildMap("m.w3x", fx::map126(), {.hm3wHeader = true}); },
                   {"--check", "m.w3x"}, 0},
        StatusCase{"NotAnArchive", [](const Workspace& ws) { ws.writeFile("m.w3x", std::string(4096, 'x')); },
                   {"--check", "m.w3x"}, 2}),
    [](const auto& info) { return info.param.name; });

// What --full says remains is what --check then finds in its output.
struct PromiseCase {
    const char* name;
    // A function, so the fixture is built when its test runs and not when the suite is registered.
    std::function<std::vector<ArchiveEntry>()> entries;
    // Used twice: as the number the summary must print and as the number of error lines the later
    // report must hold.
    std::size_t remaining;
};

void PrintTo(const PromiseCase& c, std::ostream* os) { *os << c.name; }

class FullThenCheck : public ::testing::TestWithParam<PromiseCase> {};

TEST_P(FullThenCheck, TheReportOnTheOutputFindsWhatTheSummarySaid) {
    const PromiseCase& c = GetParam();
    Workspace ws;
    prepare(ws, c.entries());
    const RunResult full = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    // Stops here on failure, since the steps below read this copy.
    ASSERT_TRUE(ws.exists("m_CONVERTED.w3x")) << full.output;
    const std::string promise =
        c.remaining == 0 ? lines({"Ничего, что 1.26 не примет, не осталось"})
                         : lines({"Осталось того, что 1.26 не примет: " + std::to_string(c.remaining) +
                                  "; подробности покажет w3x126 --check m_CONVERTED.w3x"});
    // Joining the promise to the closing line requires them to be adjacent: nothing may be printed
    // between the two.
    EXPECT_NE(full.output.find(promise + lines({"Завершено!"})), std::string::npos) << full.output;

    // The converted script declares every name it uses before the use.
    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_EQ(declarationProblems(converted.at("war3map.j")), std::set<std::string>{}) << converted.at("war3map.j");

    const RunResult check = runTool(ws, {"--check", "m_CONVERTED.w3x"});
    EXPECT_EQ(check.exitStatus, c.remaining == 0 ? 0 : 1) << check.output;
    EXPECT_EQ(countLinesStartingWith(check.output, "[ОШИБКА]"), c.remaining) << check.output;
    // The prefix stops in mid-word, so it matches whatever ending follows. The count must be 0
    // even where an error remains, since --full has already done its work on this file.
    EXPECT_EQ(countLinesStartingWith(check.output, "[ИСПРАВИТ"), 0u) << check.output;
}

INSTANTIATE_TEST_SUITE_P(Check, FullThenCheck,
                         ::testing::Values(PromiseCase{"MeleeMap", fx::meleeMap132, 0},
                                           PromiseCase{"MeleeMapOf20", fx::meleeMap20, 0},
                                           PromiseCase{"MapOf1310", fx::map1310, 0},
                                           // Types, a function in an expression, a group result and a
                                           // global are served; the line that cannot be taken apart stays.
                                           PromiseCase{"MapWithFramesAndGroups", fx::map132, 1}),
                         [](const auto& info) { return info.param.name; });

// The pointer at the end of --full's summary, pasted into a shell as it is,
// runs the report it promises, whatever the map's name holds.
TEST(FullSummary, PointerToTheReportPastesIntoTheShell) {
    // Unquoted, "my map" would split into two words, "$HOME" would expand, and "a;b(1)" would end
    // the command at the semicolon. "plain" is the control that needs no quotes.
    for (const std::string name : {"plain", "my map", "it's", "$HOME", "~x", "a;b(1)"}) {
        Workspace ws;
        ws.writeCatalogues(fx::catalogueText132(), fx::catalogueText126());
        // map132 is needed because it leaves one problem after a full conversion; with none left
        // the summary has another wording and no pointer.
        ws.buildMap(name + ".w3x", fx::map132(), {.hm3wHeader = true});
        // Both runs share the workspace and the conversion goes first, so its copy already exists
        // when the second run's pointer is executed.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--full", "--no-pause", name + ".w3x"},
                                                     std::vector<std::string>{"--check", "--full", name + ".w3x"}}) {
            const RunResult run = runTool(ws, args);
            const std::string lead = win1251("; подробности покажет w3x126 --check ");
            const std::size_t at = run.output.find(lead);
            ASSERT_NE(at, std::string::npos) << run.output;
            const std::size_t from = at + lead.size();
            // Takes the rest of the line untouched, quotes included, since those very bytes go to
            // the shell.
            const std::string pointer = run.output.substr(from, run.output.find('\n', from) - from);
            // A name the shell takes as it is stays unquoted.
            if (name == "plain") {
                EXPECT_EQ(pointer.find('\''), std::string::npos) << pointer;
            }
            const std::string command = std::string(W3X126_BINARY) + " --check " + pointer;
            const RunResult pasted = runBinaryAt("/bin/sh", ws, {"-c", command});
            EXPECT_EQ(pasted.exitStatus, 1) << name << ": " << pointer << "\n" << pasted.output;
            // The shell could end with 1 on its own; the report's opening words show that the tool
            // really ran.
            EXPECT_TRUE(pasted.output.find(win1251("Проверка карты ")) != std::string::npos) << pasted.output;
        }
    }
}

// --check --full cannot convert without the two TriggerData files: it ends
// with the message of the one it lacks and a status of its own, and leaves
// the folder as it was.
TEST(CheckRun, FullWithoutACatalogueEndsWithItsMessageAndThree) {
    for (const std::string missing : {"TriggerData_JNGP_32.txt", "TriggerData_JNGP_26.txt"}) {
        Workspace ws;
        prepare(ws, fx::map132());
        // remove() returns false for a file that was not there, so a name that no longer matches
        // what prepare writes fails here.
        ASSERT_TRUE(std::filesystem::remove(ws.path(missing)));
        // Must follow the removal, or the missing catalogue would itself count as a difference.
        const std::set<std::string> before = ws.files();
        const RunResult run = runTool(ws, {"--check", "--full", "m.w3x"});
        EXPECT_EQ(run.exitStatus, 3) << run.output;
        EXPECT_TRUE(run.output.ends_with(lines({"Не удалось открыть \"" + missing + "\"!"}))) << run.output;
        EXPECT_EQ(ws.files(), before);
    }
}

// A map file above 8 MB: --check warns of it, and so does --full's summary
// of a copy above 8 MB; a plain run says nothing of it.
TEST(CheckRun, MapAboveEightMegabytesIsWarnedOf) {
    Workspace ws;
    std::vector<ArchiveEntry> entries = fx::map126();
    // 8u << 20 is 8388608 bytes, so the import alone reaches 8 MB and the other entries take the
    // map past it, provided the archive cannot compress it.
    std::string import(8u << 20, '\0');
    std::uint32_t state = 1;
    for (char& c : import) {
        // A fixed seed gives the same noise in every run, and unsigned arithmetic wraps by
        // definition. The top byte is used because the low bits of such a generator repeat
        // quickly. The first state is 1103527590, whose top byte is 65.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    entries.push_back({"war3mapImported\\noise.bin", import});
    prepare(ws, entries);
    const std::string warning = win1251("[ПРЕДУПРЕЖДЕНИЕ] файл карты: ");
    const auto warnedOf = [&](const std::string& output, const std::string& map) {
        // The expected line holds the size read from disk at the time of the call, so call this
        // after the run that wrote the file and before another overwrites it.
        const std::string line =
            warning + std::to_string(std::filesystem::file_size(ws.path(map))) + win1251(" байт, больше 8 МБ");
        return output.find(line) != std::string::npos;
    };

    const RunResult check = runTool(ws, {"--check", "m.w3x"});
    // The warning leaves the status at 0; only findings that 1.26 would refuse raise it.
    EXPECT_EQ(check.exitStatus, 0) << check.output;
    EXPECT_TRUE(warnedOf(check.output, "m.w3x")) << check.output;

    const RunResult plain = runTool(ws, {"--no-pause", "m.w3x"});
    EXPECT_EQ(plain.output.find(warning), std::string::npos) << plain.output;
    const RunResult full = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    EXPECT_TRUE(warnedOf(full.output, "m_CONVERTED.w3x")) << full.output;
    EXPECT_TRUE(full.output.ends_with(lines({"Завершено!"})));
}

}  // namespace
}  // namespace w3x::testing
