// The names of a map's entries when the archive has no (listfile): the
// readers of war3map.imp and of path-like strings, and through the real
// binary, maps whose imports are named by war3map.imp, by a model's texture
// path or the script, or by nothing at all. A map the tool names every entry
// of is compacted as before; one with an entry it cannot name is closed
// without compacting, every entry kept and readable, with one line that says
// so, and --check says beforehand what the run will do.

#include <gtest/gtest.h>

#include <StormLib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/entry_names.h"
#include "mapbuilder/mpq_builder.h"
#include "support/console_texts.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ArchiveOptions;

std::string int32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// war3map.imp: version, count, then per import a flag byte and a path.
std::string importList(std::uint32_t version, const std::vector<std::pair<char, std::string>>& imports) {
    std::string bytes = int32(version) + int32(static_cast<std::uint32_t>(imports.size()));
    for (const auto& [flag, path] : imports) bytes += flag + path + std::string(1, '\0');
    return bytes;
}

// --- war3map.imp -----------------------------------------------------------

struct ImportListCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> paths;
};

void PrintTo(const ImportListCase& c, std::ostream* os) { *os << c.name; }

class ImportList : public ::testing::TestWithParam<ImportListCase> {};

TEST_P(ImportList, GivesEachPathInBothForms) {
    EXPECT_EQ(importListPaths(GetParam().bytes), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ImportList,
    ::testing::Values(
        ImportListCase{"NewEditor", importList(1, {{13, "war3mapImported\\a.mdx"}, {10, "b.blp"}}),
                       {"war3mapImported\\a.mdx", "b.blp", "war3mapImported\\b.blp"}},
        ImportListCase{"OldEditor", importList(0, {{5, "c.wav"}, {8, "Units\\d.mdx"}}),
                       {"c.wav", "war3mapImported\\c.wav", "Units\\d.mdx", "war3mapImported\\Units\\d.mdx"}},
        // Cut off inside the second path: the first is still taken.
        ImportListCase{"CutOff", importList(1, {{13, "war3mapImported\\a.mdx"}, {13, "second.blp"}}).substr(0, 40),
                       {"war3mapImported\\a.mdx"}},
        // A count far beyond the bytes: what is there is read, nothing more.
        ImportListCase{"CountTooLarge",
                       int32(1) + int32(0xFFFFFFFF) + std::string("\x0dwar3mapImported\\a.mdx\0", 23),
                       {"war3mapImported\\a.mdx"}},
        ImportListCase{"TooShortForItsHeader", std::string("\x01\0\0", 3), {}}),
    [](const auto& info) { return info.param.name; });

// --- Paths named in texts and models --------------------------------------

struct NamedPathCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;  // among the paths found
    std::vector<std::string> notExpected;
};

void PrintTo(const NamedPathCase& c, std::ostream* os) { *os << c.name; }

class NamedPaths : public ::testing::TestWithParam<NamedPathCase> {};

TEST_P(NamedPaths, AreFoundWithTheGamesSwaps) {
    std::set<std::string> paths;
    pathsNamedIn(GetParam().bytes, paths);
    for (const std::string& path : GetParam().expected) EXPECT_TRUE(paths.count(path)) << path;
    for (const std::string& path : GetParam().notExpected) EXPECT_FALSE(paths.count(path)) << path;
}

// A model's TEXS chunk: records of a replaceable id, a 260-byte path and flags.
std::string modelWithTexture(const std::string& path) {
    std::string record = int32(0) + path + std::string(260 - path.size(), '\0') + int32(0);
    return "MDLX" + std::string("TEXS") + int32(static_cast<std::uint32_t>(record.size())) + record;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NamedPaths,
    ::testing::Values(
        // A JASS string doubles its backslashes; a model named .mdl is loaded as .mdx.
        NamedPathCase{"ScriptString",
                      "call AddSpecialEffect(\"war3mapImported\\\\fx.mdl\", 0.0, 0.0)\n",
                      {"war3mapImported\\fx.mdl", "war3mapImported\\fx.mdx", "war3mapImported\\fx_Portrait.mdx"},
                      {"war3mapImported\\\\fx.mdl"}},
        NamedPathCase{"ModelTexture", modelWithTexture("Textures\\skin.blp"),
                      {"Textures\\skin.blp", "Textures\\skin.tga", "Textures\\skin.dds",
                       "war3mapImported\\Textures\\skin.blp"},
                      {}},
        // Key and value, a comma-separated list, an icon and its greyed-out form.
        NamedPathCase{"TextFile", "[h000]\r\nArt=ReplaceableTextures\\CommandButtons\\BTNx.blp,y.tga\r\n",
                      {"ReplaceableTextures\\CommandButtons\\BTNx.blp", "y.tga", "y.blp",
                       "ReplaceableTextures\\CommandButtonsDisabled\\DISBTNx.blp",
                       "ReplaceableTextures\\CommandButtons\\DISBTNx.blp"},
                      {"Art"}},
        NamedPathCase{"NoExtension", "call DoNothing()\nset x = 1.5\n", {}, {"call DoNothing()"}}),
    [](const auto& info) { return info.param.name; });

// --- Maps without (listfile), through the binary ------------------------------

const std::string kScriptWithModel =
    "function main takes nothing returns nothing\n"
    "call AddSpecialEffect(\"war3mapImported\\\\fx.mdl\", 0.0, 0.0)\n"
    "endfunction\n";

struct MapCase {
    const char* name;
    std::vector<ArchiveEntry> extra;  // beside the seven minimal entries
    std::size_t unnamed;              // entries nothing names
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

std::vector<MapCase> mapCases() {
    return {
        // Files of the editors that no converter of the tool reads, each
        // found by its standard name.
        {"StandardFiles",
         {{"war3map.wts", "STRING 1\r\n{\r\nMap\r\n}\r\n"},
          {"war3map.shd", std::string(4096, '\0')},
          {"war3map.mmp", std::string(8, '\0')},
          {"war3map.wpm", "MP3W" + std::string(2000, '\x02')},
          {"war3map.w3r", std::string(8, '\0')},
          {"war3map.wai", std::string(12, '\0')},
          {"war3mapMap.blp", "BLP1" + std::string(3000, 'm')},
          {"war3mapMap.b00", std::string(16, 'b')},
          {"war3mapPreview.tga", std::string(2000, 't')},
          {"war3mapPath.tga", std::string(2000, 'p')},
          {"war3mapMisc.txt", "[Misc]\r\n"},
          {"war3mapExtra.txt", "[MapExtraInfo]\r\n"},
          {"war3mapSkin.txt", "[Default]\r\n"},
          {"conversation.json", "{}"}},
         0},
        // The import list names both imports, one in each of its path forms.
        {"ImportsListed",
         {{"war3mapImported\\a.mdx", "MDLX" + std::string(3000, 'a')},
          {"war3mapImported\\b.wav", "RIFF" + std::string(5000, 'b')},
          {"war3map.imp", importList(1, {{13, "war3mapImported\\a.mdx"}, {5, "b.wav"}})}},
         0},
        // The script names a model (as .mdl; it is stored as .mdx), and the
        // model's texture path names the texture.
        {"NamedByScriptAndModel",
         {{"war3map.j", kScriptWithModel},
          {"war3mapImported\\fx.mdx", modelWithTexture("war3mapImported\\fx.blp")},
          {"war3mapImported\\fx.blp", "BLP1" + std::string(4000, 'x')}},
         0},
        // No import list, and an import nothing in the map names.
        {"UnnamedImport",
         {{"war3map.j", kScriptWithModel},
          {"war3mapImported\\fx.mdx", modelWithTexture("war3mapImported\\fx.blp")},
          {"war3mapImported\\fx.blp", "BLP1" + std::string(4000, 'x')},
          {"war3mapImported\\secret.wav", "RIFF" + std::string(6000, 's')}},
         1},
        // A model nothing names (it stays unnamed) names its texture.
        {"NamedByUnnamedModel",
         {{"war3mapImported\\hidden.mdx", modelWithTexture("war3mapImported\\hidden.blp")},
          {"war3mapImported\\hidden.blp", "BLP1" + std::string(4000, 'h')}},
         1},
        // Two imports nothing names, one of them encrypted with a key fixed
        // to its place.
        {"TwoUnnamed",
         {{"war3mapImported\\one.blp", "BLP1" + std::string(9000, '1')},
          // Encrypted with the key of its name and place: an unnamed entry
          // of this kind cannot be moved. (Not stored as a single unit:
          // Warcraft III's Storm reads no single-unit entries in a map, and
          // StormLib, as it, reads none once the map header is in front.)
          {"war3mapImported\\two.mdx", "MDLX" + std::string(300, '2'),
           MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED | MPQ_FILE_FIX_KEY}},
         2},
    };
}

struct ModeCase {
    MapCase map;
    std::vector<std::string> options;  // before the map's name
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.map.name << (c.options.empty() ? " plain" : " " + c.options.front());
}

std::vector<ModeCase> modeCases() {
    std::vector<ModeCase> cases;
    for (const MapCase& map : mapCases()) {
        cases.push_back({map, {}});
        cases.push_back({map, {"--full"}});
    }
    return cases;
}

// The entries of the archive at `path`, read by their names whether the
// archive lists them or not.
std::map<std::string, std::string> readByName(const std::string& path, const std::vector<std::string>& names) {
    std::map<std::string, std::string> entries;
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive)) return entries;
    for (const std::string& name : names) {
        HANDLE file = nullptr;
        if (!SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file)) continue;
        std::string bytes(SFileGetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        if (bytes.empty() || SFileReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
            entries[name] = bytes;
        }
        SFileCloseFile(file);
    }
    SFileCloseArchive(archive);
    return entries;
}

// The bytes of the archive that no entry and no table takes: none in a
// compacted archive, the replaced entries' old bytes in one that was not.
std::int64_t unusedBytes(const std::string& path, const std::vector<std::string>& names) {
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive)) return -1;
    std::uint64_t used = 32;  // the header of a format-0 archive
    DWORD hashEntries = 0;
    DWORD blockEntries = 0;
    SFileGetFileInfo(archive, SFileMpqHashTableSize, &hashEntries, sizeof hashEntries, nullptr);
    SFileGetFileInfo(archive, SFileMpqBlockTableSize, &blockEntries, sizeof blockEntries, nullptr);
    used += 16u * (hashEntries + blockEntries);
    std::uint64_t archiveSize = 0;
    SFileGetFileInfo(archive, SFileMpqArchiveSize64, &archiveSize, sizeof archiveSize, nullptr);
    for (const std::string& name : names) {
        HANDLE file = nullptr;
        if (!SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &file)) continue;
        DWORD compressed = 0;
        SFileGetFileInfo(file, SFileInfoCompressedSize, &compressed, sizeof compressed, nullptr);
        used += compressed;
        SFileCloseFile(file);
    }
    SFileCloseArchive(archive);
    return static_cast<std::int64_t>(archiveSize) - static_cast<std::int64_t>(used);
}

// The entries of `names` that StormLib's check of sectors and checksums
// fails, looked up by name (an unnamed encrypted entry cannot be checked
// without it).
std::vector<std::string> failingVerification(const std::string& path, const std::vector<std::string>& names) {
    std::vector<std::string> failing;
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive)) return {"(archive)"};
    constexpr DWORD kErrors =
        VERIFY_OPEN_ERROR | VERIFY_READ_ERROR | VERIFY_FILE_SECTOR_CRC_ERROR | VERIFY_FILE_CHECKSUM_ERROR | VERIFY_FILE_MD5_ERROR;
    for (const std::string& name : names) {
        if (!SFileHasFile(archive, name.c_str())) continue;
        if ((SFileVerifyFile(archive, name.c_str(), SFILE_VERIFY_ALL) & kErrors) != 0) failing.push_back(name);
    }
    SFileCloseArchive(archive);
    return failing;
}

std::vector<std::string> namesOf(const std::vector<ArchiveEntry>& entries) {
    std::vector<std::string> names;
    for (const ArchiveEntry& entry : entries) names.push_back(entry.name);
    names.emplace_back("(attributes)");
    names.emplace_back("(listfile)");
    return names;
}

std::vector<std::string> outputLines(const std::string& output) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        result.push_back(output.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

std::string unnamedLine(std::size_t count) {
    return win1251("Не найдены имена файлов карты: " + std::to_string(count) +
                   ". Все файлы сохранены, карта записана без сжатия");
}

class WithoutListFile : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WithoutListFile, EveryEntryIsKeptAndTheCopyCompactedWhenAllAreNamed) {
    const ModeCase& c = GetParam();
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    entries.insert(entries.end(), c.map.extra.begin(), c.map.extra.end());
    const std::vector<std::string> names = namesOf(entries);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--no-pause", "m.w3x"});

    // What a run makes of the same map with a (listfile).
    Workspace listed;
    listed.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    listed.buildMap("m.w3x", entries, {.encrypt = true});
    ASSERT_EQ(runTool(listed, args).exitStatus, 0);
    const auto expected = readByName(listed.path("m_CONVERTED.w3x"), names);

    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", entries, {.listFile = false, .encrypt = true});
    const std::string input = ws.readFile("m.w3x");
    const RunResult run = runTool(ws, args);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(ws.readFile("m.w3x"), input);

    const std::vector<std::string> printed = outputLines(run.output);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), win1251("Завершено!"));
    const auto line = std::find(printed.begin(), printed.end(), unnamedLine(c.map.unnamed));
    EXPECT_EQ(line != printed.end(), c.map.unnamed > 0) << run.output;
    EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                            [](const std::string& l) { return l.rfind(win1251("Не найдены имена"), 0) == 0; }),
              c.map.unnamed > 0 ? 1 : 0);

    // Every entry of the input, named or not, with the bytes the run with a
    // (listfile) gives it.
    const std::string copy = ws.path("m_CONVERTED.w3x");
    const auto after = readByName(copy, names);
    for (const ArchiveEntry& entry : entries) {
        ASSERT_TRUE(after.count(entry.name)) << "lost or unreadable: " << entry.name;
        EXPECT_TRUE(after.at(entry.name) == expected.at(entry.name)) << "changed: " << entry.name;
    }
    // Compacted exactly when every entry was named; without compacting, the
    // old bytes of the replaced entries stay unused.
    const std::int64_t unused = unusedBytes(copy, names);
    if (c.map.unnamed == 0) {
        EXPECT_EQ(unused, 0);
    } else {
        EXPECT_GT(unused, 0);
    }
    // The archive's checksums hold for the entries the run kept and wrote.
    EXPECT_EQ(failingVerification(copy, names), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Maps, WithoutListFile, ::testing::ValuesIn(modeCases()), [](const auto& info) {
    return std::string(info.param.map.name) + (info.param.options.empty() ? "Plain" : "Full");
});

class CheckWithoutListFile : public ::testing::TestWithParam<MapCase> {};

// The report says how many entries a run will keep unnamed, as information:
// the game plays such maps, so neither the exit status nor the closing lines
// change for it. On --full's output of a map whose entries are all named it
// says nothing.
TEST_P(CheckWithoutListFile, SaysHowManyEntriesStayUnnamed) {
    const MapCase& c = GetParam();
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    const std::string finding =
        win1251("в архиве нет (listfile), и в самой карте не найдены имена файлов архива: " + std::to_string(c.unnamed) + ";");

    Workspace listed;
    listed.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    listed.buildMap("m.w3x", entries, {.encrypt = true});
    const RunResult reference = runTool(listed, {"--check", "m.w3x"});

    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", entries, {.listFile = false, .encrypt = true});
    const RunResult check = runTool(ws, {"--check", "m.w3x"});
    EXPECT_EQ(check.exitStatus, reference.exitStatus);
    EXPECT_EQ(check.output.find(finding) != std::string::npos, c.unnamed > 0) << check.output;
    EXPECT_EQ(outputLines(check.output).back(), outputLines(reference.output).back());

    ASSERT_EQ(runTool(ws, {"--full", "--no-pause", "m.w3x"}).exitStatus, 0);
    const RunResult after = runTool(ws, {"--check", "m_CONVERTED.w3x"});
    EXPECT_EQ(after.output.find(win1251("(listfile)")) != std::string::npos, c.unnamed > 0) << after.output;
}

INSTANTIATE_TEST_SUITE_P(Maps, CheckWithoutListFile, ::testing::ValuesIn(mapCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
