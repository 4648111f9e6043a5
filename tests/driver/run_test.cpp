// The run end to end: the real binary on real archives.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;

// The tests put a map archive and the catalogues in a fresh Workspace, run the tool there and
// compare its console output with a transcript built by the support helpers. Where a run should
// succeed, they go on to examine the _CONVERTED copy or the files around it. Runs that should fail
// are rows of a FailureCase table, and one parameterized test checks them all for the message and
// for the absence of a copy.
const std::vector<std::string>& kAllEntries = kConvertedEntries;

// Both catalogues are written because a run that lacks either one ends with a message before it
// opens the archive. A folder named in mapName is created by the caller first.
void prepare(const Workspace& ws, const std::vector<ArchiveEntry>& entries, const std::string& mapName = "m.w3x") {
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap(mapName, entries);
}

TEST(Run, CompleteRunPrintsEveryStageAndLeavesOnlyTheCopy) {
    Workspace ws;
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    // The script is an additional entry: it must reach the copy, yet the transcript stays the one
    // for kAllEntries.
    entries.push_back({"war3map.j", "function main takes nothing returns nothing\nendfunction\n"});
    prepare(ws, entries);

    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, completeTranscript(kAllEntries));

    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    for (const ArchiveEntry& entry : entries) {
        // The assertion comes first because at() throws on a name the copy lacks.
        ASSERT_TRUE(converted.count(entry.name)) << entry.name;
        EXPECT_EQ(converted.at(entry.name), entry.bytes) << entry.name;
    }
    // Only the input, its copy and the catalogues: no temporary is left behind.
    EXPECT_EQ(ws.files(), (std::set<std::string>{"m.w3x", "m_CONVERTED.w3x", "TriggerData_JNGP_26.txt",
                                                 "TriggerData_JNGP_32.txt"}));
}

TEST(Run, W3mMapGetsW3mCopyAndOptionalEntriesMayBeAbsent) {
    Workspace ws;
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    // A map without these two entries still converts, and the transcript just has no lines for
    // them. A missing war3map.wct or war3map.w3i ends the run instead, as the failure table shows.
    removeEntry(entries, "war3map.w3c");
    removeEntry(entries, "war3map.w3u");
    prepare(ws, entries, "old.w3m");

    const RunResult run = runOnMap(ws, "old.w3m");
    EXPECT_EQ(run.output, completeTranscript({"war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo",
                                              "war3map.doo"}));
    EXPECT_TRUE(ws.exists("old_CONVERTED.w3m"));
}

TEST(Run, ExistingCopyIsOverwrittenAndMapInSubfolderIsCopiedNextToIt) {
    Workspace ws;
    ASSERT_EQ(::mkdir(ws.path("maps").c_str(), 0755), 0);
    prepare(ws, minimalMapEntries(), "maps/m.w3x");
    // The old file is no archive, so the copy can be read at the end only if its contents were
    // replaced.
    ws.writeFile("maps/m_CONVERTED.w3x", "stale bytes");

    const RunResult run = runOnMap(ws, "maps/m.w3x");
    EXPECT_EQ(run.output, completeTranscript(kAllEntries));
    EXPECT_NE(ws.readFile("maps/m_CONVERTED.w3x"), "stale bytes");
    EXPECT_NO_THROW(mapbuilder::readArchive(ws.path("maps/m_CONVERTED.w3x")));
}

TEST(Run, ReadOnlyInputStillConverts) {
    Workspace ws;
    prepare(ws, minimalMapEntries());
    // A copy that took over mode 0444 would lack the owner's write bit, which the last check looks
    // for. It tests the bit itself, since a run as root could write to the file without it.
    ASSERT_EQ(::chmod(ws.path("m.w3x").c_str(), 0444), 0);
    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, completeTranscript(kAllEntries));
    struct stat st {};
    ASSERT_EQ(::stat(ws.path("m_CONVERTED.w3x").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST(Run, CopyThroughALinkNeverWritesItsTarget) {
    Workspace ws;
    prepare(ws, minimalMapEntries());
    ws.writeFile("precious.bin", "keep me");
    // The link's relative target resolves from the folder that holds the link, so it points at the
    // file just written. Opening the copy's path for writing in the usual way would follow the
    // link and change that file.
    ASSERT_EQ(::symlink("precious.bin", ws.path("m_CONVERTED.w3x").c_str()), 0);

    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, completeTranscript(kAllEntries));
    EXPECT_EQ(ws.readFile("precious.bin"), "keep me");
}

// One row of the failure table. The setup builds the state in an empty workspace, and args[0],
// when there is one, is the map's path relative to that workspace.
struct FailureCase {
    const char* name;
    std::function<void(const Workspace&)> setup;
    std::vector<std::string> args;
    std::vector<std::string> before;  // console lines before the message
    std::string message;
};

// Appends the full set of lines for entries that were handled before the failure.
std::vector<std::string> withEntries(std::vector<std::string> lines, const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
        for (std::string& l : entryLines(e)) lines.push_back(std::move(l));
    }
    return lines;
}

// Appends only the opening line, because the run stops at this entry and prints nothing more about
// it than the message.
std::vector<std::string> openAttempt(std::vector<std::string> lines, const std::string& entry) {
    lines.push_back("Открытие " + entry + "...");
    return lines;
}

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class RunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunFailures, PrintsMessageAndLeavesNoCopy) {
    const FailureCase& c = GetParam();
    Workspace ws;
    c.setup(ws);
    // The empty check guards args[0]. Cases without a map on disk, such as NoArgument and
    // MissingMapCannotBeCopied, go through runTool with their arguments unchanged.
    const bool hasMap = !c.args.empty() && ws.exists(c.args[0]);

    const RunResult run = hasMap ? runOnMap(ws, c.args[0]) : runTool(ws, c.args);
    // A failed run also exits with 0 and leaves the error stream empty, so the console text is the
    // only sign of failure.
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, failedTranscript(c.before, c.message));
    // No converted map and no temporary of one (a folder a case put there stays).
    for (const std::string& file : ws.files()) {
        // lstat judges a link by itself, so a link left in the copy's place would be reported even
        // if it pointed at a folder.
        struct stat st {};
        ASSERT_EQ(::lstat(ws.path(file).c_str(), &st), 0);
        if (!S_ISDIR(st.st_mode)) {
            EXPECT_EQ(file.find("_CONVERTED"), std::string::npos) << "left behind: " << file;
        }
    }
}

const std::string kNoArgs =
    "Недостаточно аргументов командной строки!\r\nПопробуйте запустить карту с помощью этой программы";
// This line comes before the check of the extension, so a file with a wrong extension shows it
// too.
const std::string kCopying = "Копирование карты...";

// The rows follow the stages of a run, so later ones expect more lines before the message. "m.w"
// has three characters, fewer than the four of ".w3x", and gets the general message. Error numbers
// 2 and 21 are ENOENT and EISDIR on Linux. The row names become test names, so they must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Messages, RunFailures,
    ::testing::Values(
        FailureCase{"NoArgument", [](const Workspace&) {}, {}, {}, kNoArgs},
        FailureCase{"UpperCaseExtension",
                    [](const Workspace& ws) { prepare(ws, minimalMapEntries(), "m.W3X"); },
                    {"m.W3X"},
                    {kCopying},
                    "Файл не является архивом карты!"},
        FailureCase{"OtherExtension", [](const Workspace& ws) { ws.writeFile("m.zip", "x"); }, {"m.zip"}, {kCopying},
                    "Файл не является архивом карты!"},
        FailureCase{"PathShorterThanExtension", [](const Workspace&) {}, {"m.w"}, {kCopying},
                    kGeneralMessage},
        FailureCase{"MissingMapCannotBeCopied", [](const Workspace&) {}, {"absent.w3x"}, {kCopying},
                    "Ошибка при копировании карты! Номер ошибки: 2"},
        // A folder in the copy's place cannot be replaced by a file.
        FailureCase{"CopyDestinationIsAFolder",
                    [](const Workspace& ws) {
                        prepare(ws, minimalMapEntries());
                        ::mkdir(ws.path("m_CONVERTED.w3x").c_str(), 0755);
                        // With a file inside, the folder cannot be removed by a plain rmdir
                        // either.
                        ws.writeFile("m_CONVERTED.w3x/inside", "");
                    },
                    {"m.w3x"},
                    {kCopying},
                    "Ошибка при копировании карты! Номер ошибки: 21"},
        FailureCase{"MissingCatalogue132",
                    [](const Workspace& ws) {
                        // Calls buildMap directly, since prepare would write both catalogues. The
                        // 1.32 catalogue is read first, so the run stops before it announces the
                        // other.
                        ws.buildMap("m.w3x", minimalMapEntries());
                        ws.writeFile("TriggerData_JNGP_26.txt", "");
                    },
                    {"m.w3x"},
                    {kCopying, "Чтение данных о триггерах 1.32..."},
                    "Не удалось открыть \"TriggerData_JNGP_32.txt\"!"},
        FailureCase{"MissingCatalogue126",
                    [](const Workspace& ws) {
                        ws.buildMap("m.w3x", minimalMapEntries());
                        // An empty catalogue is read without complaint, which lets the run reach
                        // the missing one.
                        ws.writeFile("TriggerData_JNGP_32.txt", "");
                    },
                    {"m.w3x"},
                    {kCopying, "Чтение данных о триггерах 1.32...", "Чтение данных о триггерах 1.26..."},
                    "Не удалось открыть \"TriggerData_JNGP_26.txt\"!"},
        FailureCase{"NotAnArchive",
                    [](const Workspace& ws) {
                        ws.writeCatalogues("", "");
                        // The name passes the extension check and the file can be copied, so the
                        // failure comes only when the archive is opened.
                        ws.writeFile("m.w3x", std::string(4096, 'x'));
                    },
                    {"m.w3x"},
                    startLines(),
                    "Ошибка при открытии карты!"},
        FailureCase{"MissingCustomText",
                    [](const Workspace& ws) {
                        std::vector<ArchiveEntry> entries = minimalMapEntries();
                        // Two entries are handled before this one is missed, so the case also
                        // proves that the copy is removed midway through a conversion.
                        removeEntry(entries, "war3map.wct");
                        prepare(ws, entries);
                    },
                    {"m.w3x"},
                    openAttempt(withEntries(startLines(), {"war3map.w3i", "war3map.wtg"}), "war3map.wct"),
                    "Не удалось открыть файл \"war3map.wct\""},
        FailureCase{"MissingMapInformation",
                    [](const Workspace& ws) {
                        std::vector<ArchiveEntry> entries = minimalMapEntries();
                        removeEntry(entries, "war3map.w3i");
                        prepare(ws, entries);
                    },
                    {"m.w3x"},
                    openAttempt(startLines(), "war3map.w3i"),
                    "Не удалось открыть файл \"war3map.w3i\""}),
    [](const auto& info) { return info.param.name; });

// Counting bytes tells the encodings apart: the first text has 82 Cyrillic letters and 12 other
// characters, 94 bytes in Windows-1251 but 176 in UTF-8.
TEST(Run, MessageBytesAreWindows1251) {
    // The two lengths that show the texts are single-byte Windows-1251.
    EXPECT_EQ(win1251(kNoArgs).size(), 94u);
    EXPECT_EQ(win1251(" Номер ошибки: ").size(), 15u);
    Workspace ws;
    const RunResult run = runTool(ws, {});
    EXPECT_EQ(run.output.substr(0, 94), win1251(kNoArgs));
    // The line feed directly after byte 93 shows that the message ends there.
    EXPECT_EQ(run.output[94], '\n');
}

}  // namespace
}  // namespace w3x::testing
