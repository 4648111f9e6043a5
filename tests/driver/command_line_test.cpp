// The options end to end: what --help, --version and --no-pause print, and
// that an option word never becomes the map.

#include <gtest/gtest.h>

#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

// Cuts the pause line off a full transcript, so the --no-pause expectations come from the same
// helpers as the pausing ones. The EXPECT records a mismatch but does not stop: with a transcript
// shorter than the pause line the subtraction wraps around, and substr returns the transcript
// whole.
std::string withoutPause(const std::string& transcript) {
    const std::string pause = lines({pauseLine()});
    EXPECT_TRUE(transcript.size() >= pause.size() && transcript.ends_with(pause));
    return transcript.substr(0, transcript.size() - pause.size());
}

void prepareMinimalMap(const Workspace& ws) {
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", minimalMapEntries());
}

TEST(CommandLine, HelpPrintsUsageWithoutPausingOrConverting) {
    Workspace ws;
    prepareMinimalMap(ws);
    // --help wins wherever it stands, even after a map.
    const RunResult run = runTool(ws, {"m.w3x", "--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.output.starts_with(win1251("w3x126 переводит карту Warcraft III"))) << run.output;
    for (const char* word : {"--help", "--version", "--no-pause", "--full", "--check", "TriggerData_JNGP_32.txt",
                             "TriggerData_JNGP_26.txt"}) {
        EXPECT_NE(run.output.find(word), std::string::npos) << word;
    }
    // Output is searched as Windows-1251 bytes, so the pause line is converted first; a needle in
    // another encoding could be missed and the check would pass for nothing.
    EXPECT_EQ(run.output.find(win1251(pauseLine())), std::string::npos);
    EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
}

TEST(CommandLine, VersionPrintsTheProjectVersionFirst) {
    // No catalogue or map is written here, so --version has to answer without either.
    Workspace ws;
    const RunResult run = runTool(ws, {"--version"});
    EXPECT_EQ(run.exitStatus, 0);
    // The newline belongs to the prefix, so nothing may follow the version on its line.
    EXPECT_TRUE(run.output.starts_with("w3x126 " W3X126_VERSION "\n")) << run.output;
    EXPECT_EQ(run.output.find(win1251(pauseLine())), std::string::npos);
}

TEST(CommandLine, NoPauseDropsOnlyThePrompt) {
    Workspace ws;
    prepareMinimalMap(ws);
    // The option may follow the map; the argument after it is ignored.
    const RunResult done = runTool(ws, {"m.w3x", "--no-pause", "other.w3x"});
    EXPECT_EQ(done.output, withoutPause(completeTranscript(kConvertedEntries)));
    EXPECT_TRUE(ws.exists("m_CONVERTED.w3x"));
    EXPECT_FALSE(ws.exists("other_CONVERTED.w3x"));

    // With the option taken out no argument is left, so the run ends in the message about missing
    // arguments.
    const RunResult failed = runTool(ws, {"--no-pause"});
    EXPECT_EQ(failed.output, withoutPause(failedTranscript({}, "Недостаточно аргументов командной строки!\r\n"
                                                                "Попробуйте запустить карту с помощью этой программы")));
    // This failure still exits with 0, so only the output tells it from a success.
    EXPECT_EQ(failed.exitStatus, 0);
}

}  // namespace
}  // namespace w3x::testing
