// A failed run leaves the map's folder exactly as it found it: a converted
// copy from an earlier run keeps its bytes, and no temporary file is left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <StormLib.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;

// Passed to runOnMapAs for causes with asNobody set; the others pass -1.
constexpr int kNobody = 65534;
// Plain text, not an archive, so a run that wrote a converted map over it could not leave the same
// bytes.
const std::string kEarlierBytes = "the converted map of an earlier run, edited since";

// Every file in maps/ with its bytes.
std::map<std::string, std::string> snapshot(const Workspace& ws) {
    // Keyed by bare file name and sorted, so two snapshots compare equal whatever order the
    // directory iterator gives.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ws.path("maps"))) {
        const std::string name = entry.path().filename().string();
        files[name] = ws.readFile("maps/" + name);
    }
    return files;
}

void buildMap(const Workspace& ws, std::vector<ArchiveEntry> entries) { ws.buildMap("maps/m.w3x", entries); }

struct Cause {
    const char* name;
    std::function<void(const Workspace&)> setup;  // after the map, the catalogues and any earlier copy
    std::string message;
    // The setup changes the earlier copy itself, so allCases makes no case without one.
    bool needsEarlierCopy = false;
    bool asNobody = false;  // permissions do not bind root
};

const Cause kCauses[] = {
    {"CatalogueMissing", [](const Workspace& ws) { ::unlink(ws.path("TriggerData_JNGP_26.txt").c_str()); },
     "Не удалось открыть \"TriggerData_JNGP_26.txt\"!"},
    {"ArchiveCannotBeOpened", [](const Workspace& ws) { ws.writeFile("maps/m.w3x", std::string(4096, 'x')); },
     "Ошибка при открытии карты!"},
    {"EntryMissing",
     [](const Workspace& ws) {
         std::vector<ArchiveEntry> entries = minimalMapEntries();
         removeEntry(entries, "war3map.wct");
         buildMap(ws, entries);
     },
     "Не удалось открыть файл \"war3map.wct\""},
    {"EntryDamaged",
     [](const Workspace& ws) {
         std::vector<ArchiveEntry> entries = minimalMapEntries();
         // Magic and version take 8 bytes and the category count starts at offset 8, so a cut at
         // 10 leaves only half of that count.
         setEntry(entries, "war3map.wtg", minimalTriggers().substr(0, 10));
         buildMap(ws, entries);
     },
     "Достигнут конец war3map.wtg! Невозможно продолжить"},
    // Refused before the work, not after it.
    {"EarlierCopyReadOnly", [](const Workspace& ws) { ::chmod(ws.path("maps/m_CONVERTED.w3x").c_str(), 0444); },
     "Ошибка при копировании карты! Номер ошибки: 13", true},
    {"FolderNotWritable", [](const Workspace& ws) { ::chmod(ws.path("maps").c_str(), 0555); },
     "Ошибка при копировании карты! Номер ошибки: 13", false, true},
};

struct EarlierCopyCase {
    Cause cause;
    bool earlierCopy;
};

void PrintTo(const EarlierCopyCase& c, std::ostream* os) {
    *os << c.cause.name << (c.earlierCopy ? " with an earlier copy" : " without one");
}

// Each cause runs with an earlier copy and, unless it needs one, without: five of the six causes
// give two cases and EarlierCopyReadOnly one, 11 in all.
std::vector<EarlierCopyCase> allCases() {
    std::vector<EarlierCopyCase> cases;
    for (const Cause& cause : kCauses) {
        cases.push_back({cause, true});
        if (!cause.needsEarlierCopy) cases.push_back({cause, false});
    }
    return cases;
}

class FailedRun : public ::testing::TestWithParam<EarlierCopyCase> {};

TEST_P(FailedRun, LeavesTheFolderAsItFoundIt) {
    const EarlierCopyCase& c = GetParam();
    Workspace ws;
    // Mode 0755 here and on maps/ lets another user reach the map, so the FolderNotWritable run is
    // stopped by the 0555 its setup puts on maps/ and not earlier on the way.
    ASSERT_EQ(::chmod(ws.dir().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(ws.path("maps").c_str(), 0755), 0);
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    buildMap(ws, minimalMapEntries());
    if (c.earlierCopy) ws.writeFile("maps/m_CONVERTED.w3x", kEarlierBytes);
    // Comes after all files are written, since setups remove, overwrite or chmod them.
    c.cause.setup(ws);
    // Taken after the setup, so what the setup changed counts as the state the run found.
    const std::map<std::string, std::string> before = snapshot(ws);

    const RunResult run = runOnMapAs(ws, "maps/m.w3x", c.cause.asNobody ? kNobody : -1);
    ::chmod(ws.path("maps").c_str(), 0755);
    EXPECT_TRUE(run.output.ends_with(lines({c.cause.message, pauseLine()}))) << run.output;
    // A leftover temporary file would show as an extra key, a lost copy as a missing one and a
    // rewritten copy as different bytes.
    EXPECT_EQ(snapshot(ws), before);
}

// The suffix keeps the two cases of one cause apart, as gtest needs unique names made of letters,
// digits and underscores; PrintTo's text has spaces and would not do.
INSTANTIATE_TEST_SUITE_P(Causes, FailedRun, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.cause.name) + (info.param.earlierCopy ? "WithEarlierCopy" : "WithoutEarlierCopy");
});

}  // namespace
}  // namespace w3x::testing
