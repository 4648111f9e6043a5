// --check and --full through the real binary: the exit statuses, a report
// that leaves nothing behind, and a full conversion whose summary promises
// what the report on its output then finds.

#include <gtest/gtest.h>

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

void prepare(const Workspace& ws, const std::vector<ArchiveEntry>& entries) {
    ws.writeCatalogues(fx::catalogueText132(), fx::catalogueText126());
    ArchiveOptions options;
    options.hm3wHeader = true;
    ws.buildMap("m.w3x", entries, options);
}

std::size_t countLinesStartingWith(const std::string& output, const std::string& utf8Start) {
    const std::string start = win1251(utf8Start);
    std::size_t count = 0;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = output.find('\n', at);
        if (output.compare(at, start.size(), start) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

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
    const std::set<std::string> before = ws.files();
    const std::string map = ws.exists("m.w3x") ? ws.readFile("m.w3x") : "";
    const RunResult run = runTool(ws, c.args);
    EXPECT_EQ(run.exitStatus, c.status) << run.output;
    EXPECT_EQ(ws.files(), before);
    if (!map.empty()) {
        EXPECT_TRUE(ws.readFile("m.w3x") == map);
    }
    EXPECT_EQ(run.output.find(win1251(pauseLine())), std::string::npos) << "a report never pauses";
    EXPECT_EQ(run.errors, "");
}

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
                       std::vector<ArchiveEntry> entries = fx::meleeMap20();
                       setEntry(entries, "war3map.w3e", fx::terrain(12, 17));
                       prepare(ws, entries);
                   },
                   {"--check", "--full", "m.w3x"}, 2},
        StatusCase{"WithoutCatalogues", [](const Workspace& ws) { ws.buildMap("m.w3x", fx::map126()); },
                   {"--check", "m.w3x"}, 0},
        StatusCase{"NotAnArchive", [](const Workspace& ws) { ws.writeFile("m.w3x", std::string(4096, 'x')); },
                   {"--check", "m.w3x"}, 2}),
    [](const auto& info) { return info.param.name; });

// What --full says remains is what --check then finds in its output.
struct PromiseCase {
    const char* name;
    std::function<std::vector<ArchiveEntry>()> entries;
    std::size_t remaining;
};

void PrintTo(const PromiseCase& c, std::ostream* os) { *os << c.name; }

class FullThenCheck : public ::testing::TestWithParam<PromiseCase> {};

TEST_P(FullThenCheck, TheReportOnTheOutputFindsWhatTheSummarySaid) {
    const PromiseCase& c = GetParam();
    Workspace ws;
    prepare(ws, c.entries());
    const RunResult full = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    ASSERT_TRUE(ws.exists("m_CONVERTED.w3x")) << full.output;
    const std::string promise =
        c.remaining == 0 ? lines({"Ничего, что 1.26 не примет, не осталось"})
                         : lines({"Осталось того, что 1.26 не примет: " + std::to_string(c.remaining) +
                                  "; подробности покажет w3x126 --check m_CONVERTED.w3x"});
    EXPECT_NE(full.output.find(promise + lines({"Завершено!"})), std::string::npos) << full.output;

    // The converted script declares every name it uses before the use.
    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_EQ(declarationProblems(converted.at("war3map.j")), std::set<std::string>{}) << converted.at("war3map.j");

    const RunResult check = runTool(ws, {"--check", "m_CONVERTED.w3x"});
    EXPECT_EQ(check.exitStatus, c.remaining == 0 ? 0 : 1) << check.output;
    EXPECT_EQ(countLinesStartingWith(check.output, "[ОШИБКА]"), c.remaining) << check.output;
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

}  // namespace
}  // namespace w3x::testing
