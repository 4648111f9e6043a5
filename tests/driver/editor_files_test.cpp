// The files only the editor reads (war3map.wtg, war3map.wct, war3mapUnits.doo,
// war3map.w3c, war3map.w3s) as protected maps have them, and the HM3W map
// header that --full writes: a plain run, --full, and --check before and
// after --full, on the real binary.

#include <StormLib.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver/map_header.h"
#include "mapbuilder/mpq_builder.h"
#include "support/console_texts.h"
#include "support/end_to_end.h"
#include "support/w3i_samples.h"

namespace w3x::testing {
namespace {

const std::vector<std::string> kEditorFiles = {"war3map.wtg", "war3map.wct", "war3mapUnits.doo", "war3map.w3c",
                                               "war3map.w3s"};

// A trigger file's magic and version 7, then 14 zero bytes: no category, no
// variable, and two bytes where the trigger count would be.
std::string triggerFileOf22Bytes() { return std::string("WTG!\x07\0\0\0", 8) + std::string(14, '\0'); }

std::string lastLine(const std::string& output) {
    std::string text = output;
    if (text.ends_with('\n')) text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct EditorFilesCase {
    const char* name;
    std::vector<std::string> removed;
    std::optional<std::string> triggers;  // war3map.wtg's bytes in place of the minimal file
    std::string plainRunMessage;          // what a plain run stops with
    std::vector<std::string> fullLines;   // the lines of the files --full leaves, in their order
    std::vector<std::string> leftAsTheyWere;  // entries --full keeps byte for byte
};

void PrintTo(const EditorFilesCase& c, std::ostream* os) { *os << c.name; }

class EditorFiles : public ::testing::TestWithParam<EditorFilesCase> {};

TEST_P(EditorFiles, StopAPlainRunAndAreLeftByFullWhichCheckForetells) {
    const EditorFilesCase& c = GetParam();
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
    for (const std::string& name : c.removed) removeEntry(entries, name);
    if (c.triggers) setEntry(entries, "war3map.wtg", *c.triggers);
    ws.buildMap("m.w3x", entries);
    const std::map<std::string, std::string> input = mapbuilder::readArchive(ws.path("m.w3x"));

    // Before: the plain run stops, and only --full completes.
    const RunResult before = runTool(ws, {"--check", "m.w3x"});
    EXPECT_EQ(before.exitStatus, 1) << before.output;
    EXPECT_EQ(lastLine(before.output), win1251("Все ошибки исправит запуск с --full")) << before.output;
    for (const std::string& name : kEditorFiles) {
        EXPECT_FALSE(contains(before.output, win1251("[ОШИБКА] " + name))) << before.output;
    }

    const RunResult plain = runOnMap(ws, "m.w3x");
    EXPECT_TRUE(plain.output.ends_with(lines({c.plainRunMessage, pauseLine()}))) << plain.output;
    EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));

    const RunResult full = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    EXPECT_EQ(full.exitStatus, 0);
    EXPECT_EQ(lastLine(full.output), win1251("Завершено!")) << full.output;
    std::size_t at = 0;
    for (const std::string& line : c.fullLines) {
        const std::size_t found = full.output.find(lines({line}), at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << full.output;
        if (found != std::string::npos) at = found;
    }
    const std::map<std::string, std::string> converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    for (const std::string& name : c.removed) EXPECT_EQ(converted.count(name), 0u) << name;
    for (const std::string& name : c.leftAsTheyWere) {
        ASSERT_EQ(converted.count(name), 1u) << name;
        EXPECT_TRUE(converted.at(name) == input.at(name)) << name;
    }
    // The map files the game reads are converted as ever.
    EXPECT_EQ(converted.count("war3map.w3i"), 1u);
    EXPECT_EQ(converted.count("war3map.doo"), 1u);

    // After: nothing of it is an error, and the map header is there.
    const RunResult after = runTool(ws, {"--check", "m_CONVERTED.w3x"});
    EXPECT_EQ(after.exitStatus, 0) << after.output;
    EXPECT_EQ(lastLine(after.output), win1251("1.26 загрузит и запустит карту: ничего, что ей помешает, не найдено"))
        << after.output;
    EXPECT_FALSE(contains(after.output, "HM3W")) << after.output;
}

INSTANTIATE_TEST_SUITE_P(
    Protected, EditorFiles,
    ::testing::Values(
        EditorFilesCase{"WithoutTheEditorFiles",
                        {"war3map.wtg", "war3map.wct", "war3mapUnits.doo", "war3map.w3c"},
                        std::nullopt,
                        "Не удалось открыть файл \"war3map.wtg\"",
                        {
                            "Файла \"war3map.wtg\" нет в карте; игра его не читает, карта преобразуется без него",
                            "Файла \"war3map.wct\" нет в карте; игра его не читает, карта преобразуется без него",
                            "Файла \"war3mapUnits.doo\" нет в карте; игра его не читает, карта преобразуется без "
                            "него",
                            "Файла \"war3map.w3c\" нет в карте; игра его не читает, карта преобразуется без него",
                            "Файла \"war3map.w3s\" нет в карте; игра его не читает, карта преобразуется без него",
                        },
                        {}},
        EditorFilesCase{"TriggerFileOf22Bytes",
                        {},
                        triggerFileOf22Bytes(),
                        "Достигнут конец war3map.wtg! Невозможно продолжить",
                        {
                            "Файл \"war3map.wtg\" оставлен как есть (не читается до конца); игра его не читает",
                            "Файл \"war3map.wct\" оставлен как есть вместе с \"war3map.wtg\"; игра его не читает",
                        },
                        {"war3map.wtg", "war3map.wct"}}),
    [](const auto& info) { return info.param.name; });

// The map header under --full: the name of the converted war3map.w3i (a
// TRIGSTR_ reference resolved through war3map.wts), its flags and its user
// slots, the 24-slot map's 16 becoming the converted map's 8; a header the
// map had is written anew. A plain run leaves the file's start as it was.
struct HeaderCase {
    const char* name;
    std::optional<std::string> stringTable;  // war3map.wts; none: the map has none
    bool headerBefore;
    std::string expectedName;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class MapHeaderOfFull : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(MapHeaderOfFull, NamesTheMapAndCountsItsConvertedUserSlots) {
    const HeaderCase& c = GetParam();
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, "war3map.w3i", w3i::map132());  // named TRIGSTR_001, 16 of 24 slots users
    if (c.stringTable) setEntry(entries, "war3map.wts", *c.stringTable);
    mapbuilder::ArchiveOptions options;
    options.hm3wHeader = c.headerBefore;
    options.hm3wMapName = "Old name";
    options.hm3wUserSlots = 16;
    ws.buildMap("m.w3x", entries, options);
    const std::string input = ws.readFile("m.w3x");

    const RunResult plain = runTool(ws, {"--no-pause", "m.w3x"});
    ASSERT_EQ(lastLine(plain.output), win1251("Завершено!")) << plain.output;
    const std::string plainCopy = ws.readFile("m_CONVERTED.w3x");
    EXPECT_EQ(startsWithMapHeader(plainCopy), c.headerBefore);
    if (c.headerBefore) {
        EXPECT_TRUE(plainCopy.substr(0, kMapHeaderBytes) == input.substr(0, kMapHeaderBytes));
    }

    const RunResult full = runTool(ws, {"--full", "--no-pause", "m.w3x"});
    ASSERT_EQ(lastLine(full.output), win1251("Завершено!")) << full.output;
    const std::string copy = ws.readFile("m_CONVERTED.w3x");
    ASSERT_TRUE(startsWithMapHeader(copy));
    const MapHeader header = readMapHeader(copy);
    EXPECT_EQ(header.name, c.expectedName);
    EXPECT_EQ(static_cast<std::uint32_t>(header.flags), w3i::kMapFlags);
    EXPECT_EQ(header.userSlots, 8);
    EXPECT_TRUE(copy.substr(kMapHeaderBytes, 4) == "MPQ\x1A") << "the archive follows at 512";
    // The archive behind it reads whole.
    const std::map<std::string, std::string> converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_TRUE(converted.at("war3map.w3i") == w3i::map132Converted());
}

INSTANTIATE_TEST_SUITE_P(
    FullConversion, MapHeaderOfFull,
    ::testing::Values(
        HeaderCase{"StringTableOfTheEditor",
                   "\xEF\xBB\xBFSTRING 1\r\n// Map name\r\n{\r\nTwo Rivers\r\n}\r\n\r\nSTRING 2\r\n{\r\nMapper\r\n}\r\n",
                   false, "Two Rivers"},
        HeaderCase{"LineFeedsAndLeadingZerosOverAnOldHeader", "STRING 2\n{\nMapper\n}\nSTRING 001\n{\nRivers\n}\n",
                   true, "Rivers"},
        HeaderCase{"CarriageReturns", "STRING 1\r{\rRivers of old\r}\r", false, "Rivers of old"},
        // The map list then shows the reference as it is.
        HeaderCase{"StringMissing", "STRING 2\r\n{\r\nMapper\r\n}\r\n", true, "TRIGSTR_001"},
        HeaderCase{"NoStringTable", std::nullopt, false, "TRIGSTR_001"}),
    [](const auto& info) { return info.param.name; });


// An import stored as a single unit: Warcraft III's Storm reads none in a map,
// and StormLib none behind the map header --full writes. --full stores it
// again in sectors, with its bytes; a plain run leaves it as it is.
TEST(SingleUnitEntries, AreStoredInSectorsByFull) {
    const std::string name = "war3mapImported\\one.blp";
    const std::string bytes = "BLP1" + std::string(5000, 'b');
    struct Mode {
        std::vector<std::string> options;
        bool storedAgain;
    };
    for (const Mode& mode : {Mode{{}, false}, Mode{{"--full"}, true}}) {
        SCOPED_TRACE(mode.storedAgain ? "--full" : "plain");
        Workspace ws;
        ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
        std::vector<mapbuilder::ArchiveEntry> entries = minimalMapEntries();
        entries.push_back({name, bytes, MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT});
        ws.buildMap("m.w3x", entries);
        std::vector<std::string> args = mode.options;
        args.insert(args.end(), {"--no-pause", "m.w3x"});
        const RunResult run = runTool(ws, args);
        ASSERT_EQ(lastLine(run.output), win1251("Завершено!")) << run.output;
        const std::string line =
            win1251("Файлы, сохранённые одним куском (1.26 такие не читает), записаны по секторам: 1");
        EXPECT_EQ(contains(run.output, line + "\n"), mode.storedAgain);
        const std::map<std::string, std::string> copy = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
        ASSERT_TRUE(copy.count(name));
        EXPECT_TRUE(copy.at(name) == bytes);
        const mapbuilder::EntryInfo info = mapbuilder::entryInfo(ws.path("m_CONVERTED.w3x"), name);
        EXPECT_EQ((info.flags & MPQ_FILE_SINGLE_UNIT) != 0, !mode.storedAgain);

        // --check foretells it on the input, and finds none left after --full.
        const std::string finding = win1251(
            "[ИСПРАВИТ --full] файлов архива, сохранённых одним куском: 1; 1.26 такие не читает, обычный запуск "
            "оставит их как есть, --full запишет их по секторам");
        EXPECT_TRUE(contains(runTool(ws, {"--check", "m.w3x"}).output, finding + "\n"));
        EXPECT_EQ(contains(runTool(ws, {"--check", "m_CONVERTED.w3x"}).output, finding + "\n"), !mode.storedAgain);
    }
}

}  // namespace
}  // namespace w3x::testing
