// The full conversion (--full) and the check report (--check) through the real
// binary: the sample map converted with its script and sound list, the
// converted script held against the names 1.26 declares, and the report's
// exit statuses before and after.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"
#include "support/jass_declarations.h"

namespace w3x::testing {
namespace {

const std::string kSamples = std::string(W3X126_SOURCE_DIR) + "/samples";

std::vector<mapbuilder::ArchiveEntry> sampleEntries() {
    return mapbuilder::loadManifest(kSamples + "/sample132/manifest.txt").entries;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- An independent look at a JASS script: the names it calls or refers to,
// and the names it declares. Comments, strings and four-character codes are
// skipped; a name followed by "(" or standing after "call" or "function" is
// a name the script uses as a function.
struct ScriptNames {
    std::set<std::string> used;      // called or referred to as functions
    std::set<std::string> declared;  // functions and natives of its own
};

ScriptNames namesOf(const std::string& script) {
    ScriptNames names;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> words;
        std::vector<bool> followedByParen;
        for (std::size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
            if (c == '"' || c == '\'') {
                std::size_t j = i + 1;
                while (j < line.size() && line[j] != c) j += line[j] == '\\' ? 2 : 1;
                i = j + 1;
                continue;
            }
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t j = i;
                while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
                words.push_back(line.substr(i, j - i));
                std::size_t k = j;
                while (k < line.size() && line[k] == ' ') ++k;
                followedByParen.push_back(k < line.size() && line[k] == '(');
                i = j;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c))) {
                while (i < line.size() && std::isalnum(static_cast<unsigned char>(line[i]))) ++i;
                continue;
            }
            ++i;
        }
        for (std::size_t w = 0; w < words.size(); ++w) {
            const bool afterKeyword = w > 0 && (words[w - 1] == "call" || words[w - 1] == "function");
            const bool declaring = w > 0 && (words[w - 1] == "function" || words[w - 1] == "native") &&
                                   (w == 1 || words[w - 2] == "constant") && w + 1 < words.size() &&
                                   words[w + 1] == "takes";
            if (declaring) {
                names.declared.insert(words[w]);
            } else if (followedByParen[w] || afterKeyword) {
                names.used.insert(words[w]);
            }
        }
    }
    return names;
}

// The names 1.26's common.j and Blizzard.j declare, from the list the tool
// carries (one "KIND NAME" a line after the comment lines).
std::set<std::string> names126() {
    std::ifstream in(std::string(W3X126_SOURCE_DIR) + "/src/script/data/jass-1.26-names.txt");
    std::set<std::string> names;
    std::string kind, name;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        words >> kind >> name;
        names.insert(name);
    }
    return names;
}

const std::vector<std::string> kFullEntries = {"war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo",
                                               "war3map.doo", "war3map.w3c", "war3map.w3u", "war3map.w3s",
                                               "war3map.j"};

TEST(FullConversion, SampleConvertsToTheExpectedEntries) {
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.buildMap("Sample.w3x", sampleEntries(), {.hm3wHeader = true});

    const RunResult run = runTool(ws, {"--full", "Sample.w3x"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
    // The plain run's lines, then the sound list and the script, each with
    // its four lines, then the summary, "Завершено!" and the pause.
    std::vector<std::string> expected = startLines();
    for (const std::string& entry : kFullEntries) {
        const std::vector<std::string> four = entryLines(entry);
        expected.insert(expected.end(), four.begin(), four.end());
    }
    const std::string before = lines(expected);
    ASSERT_EQ(run.output.substr(0, before.size()), before);
    EXPECT_TRUE(run.output.ends_with(lines({"Завершено!", pauseLine()})));

    const auto converted = mapbuilder::readArchive(ws.path("Sample_CONVERTED.w3x"));
    for (const auto& entry : mapbuilder::loadManifest(kSamples + "/sample132/expected-full/manifest.txt").entries) {
        ASSERT_TRUE(converted.count(entry.name)) << entry.name;
        EXPECT_TRUE(converted.at(entry.name) == entry.bytes) << entry.name << " differs from expected-full";
    }
}

// Every name the converted script calls is one 1.26 declares or one the
// script declares itself, before its first use and with as many arguments as
// it takes; the check report on the converted map finds no error, and warns
// of the stand-in that answers with a neutral value.
TEST(FullConversion, ConvertedScriptCallsOnlyWhat126OrTheScriptDeclares) {
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.buildMap("Sample.w3x", sampleEntries(), {.hm3wHeader = true});
    ASSERT_EQ(runTool(ws, {"--full", "--no-pause", "Sample.w3x"}).exitStatus, 0);

    const auto converted = mapbuilder::readArchive(ws.path("Sample_CONVERTED.w3x"));
    const ScriptNames names = namesOf(converted.at("war3map.j"));
    const std::set<std::string> known = names126();
    std::set<std::string> lacking;
    for (const std::string& name : names.used) {
        if (!known.count(name) && !names.declared.count(name)) lacking.insert(name);
    }
    EXPECT_EQ(lacking, std::set<std::string>{});
    EXPECT_EQ(declarationProblems(converted.at("war3map.j")), std::set<std::string>{});

    const RunResult check = runTool(ws, {"--check", "Sample_CONVERTED.w3x"});
    EXPECT_EQ(check.exitStatus, 0) << check.output;
    EXPECT_TRUE(contains(check.output,
                         win1251("[ПРЕДУПРЕЖДЕНИЕ] war3map.j: имена, которых нет в 1.26, отвечают нейтральным "
                                 "значением заглушек --full: использований 1, имён 1 (BlzGetFrameByName; строки 138); "
                                 "то, чему они служат, в 1.26 не работает")))
        << check.output;

    // The converted script sets up no slot beyond 11.
    const std::string script = converted.at("war3map.j");
    EXPECT_TRUE(contains(script, "call SetPlayers(12)"));
    EXPECT_TRUE(contains(script, "call SetTeams(12)"));
    EXPECT_FALSE(contains(script, "    call DefineStartLocation(12,"));
    EXPECT_FALSE(contains(script, "    call SetPlayerController(Player(12),"));
}

// The steps of a full conversion run only for the files the map holds, and a
// Lua map keeps its script and says why.
TEST(FullConversion, ExtraStepsFollowWhatTheMapHolds) {
    struct Case {
        const char* name;
        std::vector<std::string> removed;
        std::vector<std::pair<std::string, std::string>> added;
        std::vector<std::string> extraEntries;  // the steps after the plain seven
        bool noSoundList = false;               // the line of a missing war3map.w3s comes before them
    };
    const std::vector<Case> cases = {
        {"no sound list, no script", {"war3map.w3s", "war3map.j"}, {}, {}, true},
        {"script only", {"war3map.w3s"}, {}, {"war3map.j"}, true},
        {"script in the Scripts folder", {"war3map.j"}, {{"Scripts\\war3map.j", "function main takes nothing returns nothing\nendfunction\n"}}, {"war3map.w3s", "Scripts\\war3map.j"}},
        {"Lua script", {"war3map.j"}, {{"war3map.lua", "function main() end\n"}}, {"war3map.w3s"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        writeSampleCatalogues(ws);
        std::vector<mapbuilder::ArchiveEntry> entries = sampleEntries();
        for (const std::string& name : c.removed) removeEntry(entries, name);
        for (const auto& [name, bytes] : c.added) setEntry(entries, name, bytes);
        ws.buildMap("m.w3x", entries);

        const RunResult run = runTool(ws, {"--full", "m.w3x"});
        std::vector<std::string> expected = startLines();
        for (const std::string& entry : kConvertedEntries) {
            const std::vector<std::string> four = entryLines(entry);
            expected.insert(expected.end(), four.begin(), four.end());
        }
        if (c.noSoundList) {
            expected.push_back("Файла \"war3map.w3s\" нет в карте; игра его не читает, карта преобразуется без него");
        }
        for (const std::string& entry : c.extraEntries) {
            const std::vector<std::string> four = entryLines(entry);
            expected.insert(expected.end(), four.begin(), four.end());
        }
        const std::string before = lines(expected);
        ASSERT_EQ(run.output.substr(0, before.size()), before);
        const std::string after = run.output.substr(before.size());
        EXPECT_FALSE(contains(after, win1251("Открытие "))) << after;
        EXPECT_TRUE(after.ends_with(lines({"Завершено!", pauseLine()})));
        if (std::string(c.name) == "Lua script") {
            EXPECT_TRUE(contains(after, win1251("Lua"))) << after;
            const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
            EXPECT_EQ(converted.at("war3map.lua"), "function main() end\n");
        }
    }
}

// The 2.0 sample: map information of format 33, object data of format 3 with
// skin files, terrain of version 12. A full conversion writes every one of
// them in the layout 1.26 reads and removes the merged skin files.
std::vector<mapbuilder::ArchiveEntry> sample200Entries() {
    return mapbuilder::loadManifest(kSamples + "/sample200/manifest.txt").entries;
}

TEST(FullConversion, Sample200ConvertsToTheExpectedEntries) {
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.writeFile("Sample200.w3x", mapbuilder::readFileBytes(kSamples + "/Sample200.w3x"));

    const RunResult run = runTool(ws, {"--full", "Sample200.w3x"});
    EXPECT_EQ(run.exitStatus, 0);
    // The plain run's entries, the format 3 war3map.w3u brought to format 2
    // before its own step, then the other object data file, the terrain, the
    // sound list and the script.
    std::vector<std::string> expected = startLines();
    for (const char* entry : {"war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo", "war3map.doo",
                                      "war3map.w3c", "war3map.w3u", "war3map.w3u", "war3map.w3a", "war3map.w3e",
                                      "war3map.w3s", "war3map.j"}) {
        const std::vector<std::string> four = entryLines(entry);
        expected.insert(expected.end(), four.begin(), four.end());
    }
    const std::string before = lines(expected);
    ASSERT_EQ(run.output.substr(0, before.size()), before) << run.output;
    EXPECT_TRUE(run.output.ends_with(lines({"Завершено!", pauseLine()})));

    const auto converted = mapbuilder::readArchive(ws.path("Sample200_CONVERTED.w3x"));
    for (const auto& entry : mapbuilder::loadManifest(kSamples + "/sample200/expected-full/manifest.txt").entries) {
        ASSERT_TRUE(converted.count(entry.name)) << entry.name;
        EXPECT_TRUE(converted.at(entry.name) == entry.bytes) << entry.name << " differs from expected-full";
    }
    EXPECT_FALSE(converted.count("war3mapSkin.w3u"));
    EXPECT_FALSE(converted.count("war3mapSkin.w3a"));
}

// Its object data of format 3 stops a plain run before the first entry.
TEST(FullConversion, Sample200PlainRunStops) {
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.writeFile("Sample200.w3x", mapbuilder::readFileBytes(kSamples + "/Sample200.w3x"));
    const RunResult run = runOnMap(ws, "Sample200.w3x");
    EXPECT_EQ(run.output, failedTranscript(startLines(), "Версия карты выше 1.32 не поддерживается!"));
    EXPECT_FALSE(ws.exists("Sample200_CONVERTED.w3x"));
}

// What a full conversion cannot write for 1.26 stops it with its message,
// and no copy is left.
TEST(FullConversion, NewerFilesThatCannotBeWrittenStopTheRun) {
    // Seventeen ground tile types in the terrain's header.
    std::string seventeen = "W3E!";
    {
        mapbuilder::ByteWriter w;
        w.i32(12);
        w.u8(0x4C);
        w.i32(1);
        w.i32(17);
        for (int i = 0; i < 17; ++i) w.id("Ldrt");
        w.i32(1);
        w.id("CLdi");
        w.i32(1);
        w.i32(1);
        w.f32(0);
        w.f32(0);
        w.raw(std::string("\x00\x20\x00\x22\x01\x00\x00\x02", 8));
        seventeen += w.bytes();
    }
    struct Case {
        const char* name;
        std::vector<std::string> removed;
        std::vector<std::pair<std::string, std::string>> replaced;
        std::string stopsAfter;  // the entry whose convert line comes last
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a skin file without its object data file", {"war3map.w3a"}, {}, "war3map.w3u", kGeneralMessage},
        {"a terrain of seventeen tile types", {}, {{"war3map.w3e", seventeen}}, "war3map.w3e",
         "Ландшафт карты нельзя записать для 1.26: в нём больше 16 типов почвы!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace ws;
        writeSampleCatalogues(ws);
        std::vector<mapbuilder::ArchiveEntry> entries = sample200Entries();
        for (const std::string& name : c.removed) removeEntry(entries, name);
        for (const auto& [name, bytes] : c.replaced) setEntry(entries, name, bytes);
        ws.buildMap("m.w3x", entries);
        const RunResult run = runTool(ws, {"--full", "m.w3x"});
        EXPECT_TRUE(run.output.ends_with(lines({c.message, pauseLine()}))) << run.output;
        EXPECT_TRUE(contains(run.output, win1251("Патчинг " + c.stopsAfter + "..."))) << run.output;
        EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
    }
}

// A plain run of the same map leaves the script and the sound list alone.
TEST(FullConversion, PlainRunLeavesScriptAndSoundsAlone) {
    Workspace ws;
    writeSampleCatalogues(ws);
    const std::vector<mapbuilder::ArchiveEntry> entries = sampleEntries();
    ws.buildMap("Sample.w3x", entries);
    const RunResult run = runOnMap(ws, "Sample.w3x");
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));
    const auto converted = mapbuilder::readArchive(ws.path("Sample_CONVERTED.w3x"));
    for (const auto& entry : entries) {
        if (entry.name == "war3map.j" || entry.name == "war3map.w3s") {
            EXPECT_TRUE(converted.at(entry.name) == entry.bytes) << entry.name;
        }
    }
}

// The runs of a test take their scratch folders from a temporary folder of
// the test's own, which then tells what they leave behind. (Each test runs in
// a process of its own, and the tool asks TMPDIR for the system's folder.)
class PrivateTemporaryFolder {
public:
    explicit PrivateTemporaryFolder(const Workspace& ws) : path_(ws.path("tmp")) {
        std::filesystem::create_directory(path_);
        ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~PrivateTemporaryFolder() { ::unsetenv("TMPDIR"); }
    PrivateTemporaryFolder(const PrivateTemporaryFolder&) = delete;
    PrivateTemporaryFolder& operator=(const PrivateTemporaryFolder&) = delete;

    std::set<std::string> contents() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

private:
    std::string path_;
};

// --check writes nothing and never pauses; its status says what it found.
// With --full it reports on the map a full conversion would make, which it
// makes in a scratch folder that is gone afterwards.
TEST(CheckRun, StatusesAndNothingLeftBehind) {
    Workspace ws;
    const PrivateTemporaryFolder scratch(ws);
    writeSampleCatalogues(ws);
    ws.buildMap("Sample.w3x", sampleEntries(), {.hm3wHeader = true});
    ws.writeFile("not-a-map.w3x", "these bytes are no archive");
    const std::set<std::string> filesBefore = ws.files();

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--check", "Sample.w3x"}, 1},            // a 1.32 map: errors the conversions fix
        {{"Sample.w3x", "--check", "--full"}, 0},  // what --full leaves: warnings (a stand-in, players 12+)
        {{"--check", "not-a-map.w3x"}, 2},
        {{"--check", "--full", "not-a-map.w3x"}, 2},
        {{"--check", "missing.w3x"}, 2},
        {{"--check", "--full", "missing.w3x"}, 2},
    };
    for (const Case& c : cases) {
        const RunResult run = runTool(ws, c.args);
        EXPECT_EQ(run.exitStatus, c.status) << c.args[0] << " " << c.args[1] << "\n" << run.output;
        EXPECT_FALSE(contains(run.output, pauseLine())) << run.output;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(scratch.contents(), std::set<std::string>{});
    }
    EXPECT_EQ(ws.files(), filesBefore);
}

// An interrupted --check --full leaves no scratch folder behind either: the
// 1.32 catalogue is a named pipe nobody writes, so the conversion in the
// scratch folder waits there until the signal comes.
TEST(CheckRun, InterruptedFullCheckLeavesNoScratchFolder) {
    Workspace ws;
    const PrivateTemporaryFolder scratch(ws);
    ASSERT_EQ(::mkfifo(ws.path("TriggerData_JNGP_32.txt").c_str(), 0644), 0);
    ws.writeFile("TriggerData_JNGP_26.txt", mapbuilder::readFileBytes(kSamples + "/TriggerData_JNGP_26.txt"));
    ws.buildMap("Sample.w3x", sampleEntries());

    BackgroundRun run(ws, {"--check", "--full", "Sample.w3x"});
    ASSERT_TRUE(run.waitUntil(
        [&] { return contains(run.outputSoFar(), win1251("Чтение данных о триггерах 1.32...")); }, 60000))
        << run.outputSoFar();
    ASSERT_EQ(scratch.contents().size(), 1u);
    run.signal(SIGINT);
    EXPECT_EQ(run.wait().exitStatus, 128 + SIGINT);
    EXPECT_EQ(scratch.contents(), std::set<std::string>{});
}

}  // namespace
}  // namespace w3x::testing
