// An interrupted run (Ctrl-C, SIGTERM, SIGHUP) leaves the folder as it found
// it, an earlier converted copy included, and ends with 128 + the signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

const std::string kEarlierBytes = "the converted map of an earlier run";

// Every file of the folder with its bytes, or for a large one its size and
// a hash of them, so that a failure prints something readable.
std::map<std::string, std::string> snapshot(const Workspace& ws) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ws.dir())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file()) {
            files[name] = "(not a file)";
            continue;
        }
        std::string bytes = ws.readFile(name);
        if (bytes.size() > 256) {
            bytes = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
        }
        files[name] = std::move(bytes);
    }
    return files;
}

bool anyFileEndsWith(const Workspace& ws, const std::string& suffix) {
    for (const auto& entry : std::filesystem::directory_iterator(ws.dir())) {
        if (entry.path().filename().string().ends_with(suffix)) return true;
    }
    return false;
}

enum class Moment {
    // The 1.32 catalogue is a named pipe nobody writes: the run waits in
    // opening it, its temporary copy made.
    ReadingCatalogue,
    // A map with a large entry the tool does not convert: the signal comes
    // once StormLib's compaction has made its work file beside the copy.
    Compacting,
};

struct InterruptCase {
    const char* name;
    Moment moment;
    int signal;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }

class InterruptedRun : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedRun, LeavesNoTemporaryAndKeepsTheEarlierCopy) {
    const InterruptCase& c = GetParam();
    Workspace ws;
    std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
    if (c.moment == Moment::Compacting) {
        // Stored as it is, so that building it is quick and compacting it is not.
        std::string large(64 << 20, '\0');
        for (std::size_t i = 0; i < large.size(); i += 4096) large[i] = static_cast<char>(i >> 12);
        entries.push_back({"war3mapImported\\large.blp", std::move(large), 0x80000000u /* MPQ_FILE_EXISTS */});
        ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    } else {
        ASSERT_EQ(::mkfifo(ws.path("TriggerData_JNGP_32.txt").c_str(), 0644), 0);
        ws.writeFile("TriggerData_JNGP_26.txt", minimalCatalogue());
    }
    ws.buildMap("m.w3x", entries);
    ws.writeFile("m_CONVERTED.w3x", kEarlierBytes);
    const std::map<std::string, std::string> before = snapshot(ws);

    BackgroundRun run(ws, {"m.w3x"});
    const bool reached = c.moment == Moment::Compacting
                             ? run.waitUntil([&] { return anyFileEndsWith(ws, ".tmp"); }, 60000)
                             : run.waitUntil(
                                   [&] {
                                       return run.outputSoFar().ends_with(lines({"Чтение данных о триггерах 1.32..."})) &&
                                              ws.files().size() == before.size() + 1;
                                   },
                                   60000);
    ASSERT_TRUE(reached) << "the run did not reach the moment: " << run.outputSoFar();
    run.signal(c.signal);
    const RunResult result = run.wait();

    EXPECT_EQ(result.exitStatus, 128 + c.signal);
    EXPECT_EQ(snapshot(ws), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun,
                         ::testing::Values(InterruptCase{"InterruptWhileReadingCatalogue", Moment::ReadingCatalogue, SIGINT},
                                           InterruptCase{"TerminateWhileReadingCatalogue", Moment::ReadingCatalogue, SIGTERM},
                                           InterruptCase{"HangUpWhileReadingCatalogue", Moment::ReadingCatalogue, SIGHUP},
                                           InterruptCase{"InterruptWhileCompacting", Moment::Compacting, SIGINT}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
