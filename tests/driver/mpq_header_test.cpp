// MPQ headers and tables as protectors leave them, through real runs. The
// header fields that the game ignores (header size, format version, archive
// size) are set in the run's copy, so a plain run, --full and --check go as
// they go on the same map with a plain header, --check adding one line; a
// header or table that StormLib cannot take safely is refused with the
// tool's message before StormLib sees it, with any earlier converted copy
// kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "driver/archive_layout.h"
#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

const std::string kSamples = std::string(W3X126_SOURCE_DIR) + "/samples";
const std::string kOpenFailed = "Ошибка при открытии карты!";
const std::string kHeaderFinding =
    "[СВЕДЕНИЯ] заголовок MPQ: размер заголовка, версия формата или размер архива не те, что у архива формата 0 "
    "такой длины; запуск и --full поставят их такими в копии карты (игра эти поля не читает)";

// The sample map of the 1.32 editor, with or without the 512-byte map header.
std::string sampleMap(bool hm3w) {
    Workspace ws;
    mapbuilder::ArchiveOptions options;
    options.hm3wHeader = hm3w;
    ws.buildMap("m.w3x", mapbuilder::loadManifest(kSamples + "/sample132/manifest.txt").entries, options);
    return ws.readFile("m.w3x");
}

std::size_t headerOffset(bool hm3w) { return hm3w ? 512 : 0; }

void putU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void putU16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
std::uint32_t u32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

enum class Mode { Plain, Full, Check };

std::vector<std::string> argumentsFor(Mode mode) {
    switch (mode) {
        case Mode::Plain: return {"m.w3x"};
        case Mode::Full: return {"--full", "m.w3x"};
        case Mode::Check: return {"--check", "m.w3x"};
    }
    return {};
}

std::string lastLine(const std::string& output) {
    const std::size_t end = output.size() > 0 && output.back() == '\n' ? output.size() - 1 : output.size();
    const std::size_t start = output.rfind('\n', end == 0 ? 0 : end - 1);
    return output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// The output without the line of the header finding.
std::string withoutHeaderFinding(const std::string& output) {
    const std::string line = lines({kHeaderFinding});
    std::string out = output;
    if (const std::size_t at = out.find(line); at != std::string::npos) out.erase(at, line.size());
    return out;
}

struct Outcome {
    RunResult run;
    std::map<std::string, std::string> copy;  // the converted copy's entries, when there is one
    std::set<std::string> unreadable;         // those of its entries that StormLib cannot read
    std::string copyBytes;
};

// Runs the tool on `map` as m.w3x in a fresh workspace with the sample
// catalogues; the input must stay as it was.
Outcome runOn(const std::string& map, Mode mode) {
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.writeFile("m.w3x", map);
    // The system's temporary folder of the run: --check reads a map whose
    // header needs fixing through a private copy there, gone afterwards.
    std::filesystem::create_directory(ws.path("tmp"));
    const char* const savedTemporary = std::getenv("TMPDIR");
    const std::string saved = savedTemporary != nullptr ? savedTemporary : "";
    ::setenv("TMPDIR", ws.path("tmp").c_str(), 1);
    Outcome outcome;
    outcome.run = runTool(ws, argumentsFor(mode));
    if (savedTemporary != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_TRUE(std::filesystem::is_empty(ws.path("tmp")))
        << "a private copy was left in the temporary folder";
    EXPECT_EQ(ws.readFile("m.w3x"), map) << "the input was written";
    if (ws.exists("m_CONVERTED.w3x")) {
        outcome.copy = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"), &outcome.unreadable);
        outcome.copyBytes = ws.readFile("m_CONVERTED.w3x");
        if (mode == Mode::Full) {
            // --check on --full's output finds the header as it should be.
            const RunResult check = runTool(ws, {"--check", "m_CONVERTED.w3x"});
            EXPECT_EQ(check.output.find(lines({kHeaderFinding})), std::string::npos);
        }
    }
    for (const std::string& file : ws.files()) {
        EXPECT_TRUE(file == "m.w3x" || file == "m_CONVERTED.w3x" || file == "tmp" ||
                    file.rfind("TriggerData_JNGP_", 0) == 0)
            << "left behind: " << file;
    }
    return outcome;
}

struct HeaderCase {
    const char* name;
    bool hm3w;
    std::function<void(std::string& map, std::size_t header)> patch;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

const HeaderCase kHeaderCases[] = {
    // Format 1 with its 44-byte header: StormLib 9.22 asserted on it.
    {"Format1Size44", false,
     [](std::string& map, std::size_t at) {
         putU16(map, at + 12, 1);
         putU32(map, at + 4, 44);
     }},
    {"HeaderSizeAllOnes", false, [](std::string& map, std::size_t at) { putU32(map, at + 4, 0xFFFFFFFF); }},
    {"FormatVersion3", false, [](std::string& map, std::size_t at) { putU16(map, at + 12, 3); }},
    {"ArchiveSizeZero", false, [](std::string& map, std::size_t at) { putU32(map, at + 8, 0); }},
    {"Format1BehindMapHeader", true,
     [](std::string& map, std::size_t at) {
         putU16(map, at + 12, 1);
         putU32(map, at + 4, 44);
     }},
};

// A run on `changed` goes as one on `plain` does: the same status, output
// (--check adding the header finding when `headerFinding`), and every entry
// with the same bytes, under each of its names; the copy's header that of a
// format-0 archive of its length (behind the map header --full writes, when
// the input had none).
void expectGoesAsThePlainMap(const std::string& plain, const std::string& changed, Mode mode, bool hm3w,
                             bool headerFinding, bool ownAttributes = false) {
    ASSERT_NE(changed, plain);
    const Outcome expected = runOn(plain, mode);
    const Outcome got = runOn(changed, mode);
    EXPECT_EQ(got.run.exitStatus, expected.run.exitStatus);
    EXPECT_EQ(got.run.errors, "");
    EXPECT_EQ(lastLine(got.run.output), lastLine(expected.run.output));
    if (mode == Mode::Check) {
        EXPECT_EQ(got.run.output.find(lines({kHeaderFinding})) != std::string::npos, headerFinding);
        EXPECT_EQ(withoutHeaderFinding(got.run.output), expected.run.output);
        EXPECT_EQ(expected.run.output.find(lines({kHeaderFinding})), std::string::npos);
        return;
    }
    EXPECT_EQ(got.run.output, expected.run.output);
    ASSERT_FALSE(expected.copy.empty());
    EXPECT_EQ(got.unreadable, std::set<std::string>{});
    if (ownAttributes) {
        // StormLib's (attributes) describes the blocks one by one, which the
        // copy has in another number and order: each checksum in it must
        // hold instead.
        Workspace ws;
        ws.writeFile("c.w3x", got.copyBytes);
        EXPECT_EQ(mapbuilder::verifyArchive(ws.path("c.w3x")), std::vector<std::string>{});
        std::map<std::string, std::string> gotEntries = got.copy;
        std::map<std::string, std::string> expectedEntries = expected.copy;
        gotEntries.erase("(attributes)");
        expectedEntries.erase("(attributes)");
        EXPECT_EQ(gotEntries, expectedEntries);
    } else {
        EXPECT_EQ(got.copy, expected.copy);
    }
    const std::size_t at = mode == Mode::Full ? 512 : headerOffset(hm3w);
    ASSERT_EQ(got.copyBytes.compare(at, 4, "MPQ\x1A"), 0);
    EXPECT_EQ(u32(got.copyBytes, at + 4), 32u);
    EXPECT_EQ(u32(got.copyBytes, at + 8), got.copyBytes.size() - at);
    EXPECT_EQ(got.copyBytes[at + 12], 0);
}

std::string modeName(Mode mode) { return mode == Mode::Plain ? "Plain" : mode == Mode::Full ? "Full" : "Check"; }

class ProtectedHeader : public ::testing::TestWithParam<std::tuple<HeaderCase, Mode>> {};

TEST_P(ProtectedHeader, GoesAsThePlainHeaderDoes) {
    const auto& [c, mode] = GetParam();
    const std::string plain = sampleMap(c.hm3w);
    std::string protectedMap = plain;
    c.patch(protectedMap, headerOffset(c.hm3w));
    expectGoesAsThePlainMap(plain, protectedMap, mode, c.hm3w, true);
}

INSTANTIATE_TEST_SUITE_P(Headers, ProtectedHeader,
                         ::testing::Combine(::testing::ValuesIn(kHeaderCases),
                                            ::testing::Values(Mode::Plain, Mode::Full, Mode::Check)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + modeName(std::get<1>(info.param));
                         });

// Damage that StormLib cannot take safely: refused before it sees the map.

// The decrypted table at the header's position and count fields.
std::vector<std::uint32_t> table(const std::string& map, std::size_t header, ArchiveTable which) {
    const std::size_t position = header + u32(map, header + (which == ArchiveTable::Hash ? 16 : 20));
    const std::size_t entries = u32(map, header + (which == ArchiveTable::Hash ? 24 : 28));
    return decryptArchiveTable(map.substr(position, 16 * entries), which);
}
void putTable(std::string& map, std::size_t header, ArchiveTable which, const std::vector<std::uint32_t>& values) {
    const std::size_t position = header + u32(map, header + (which == ArchiveTable::Hash ? 16 : 20));
    map.replace(position, 4 * values.size(), encryptArchiveTable(values, which));
}

struct DamageCase {
    const char* name;
    std::function<void(std::string& map, std::size_t header)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kDamageCases[] = {
    // A sector of 512 << 23 bytes is 0 in 32 bits: StormLib 9.22 divided by it.
    {"SectorShift23", [](std::string& map, std::size_t at) { putU16(map, at + 14, 23); }},
    {"HashTablePastTheEnd", [](std::string& map, std::size_t at) { putU32(map, at + 16, 0x7FFFFFF0); }},
    {"HashTableEmpty", [](std::string& map, std::size_t at) { putU32(map, at + 24, 0); }},
    {"BlockTableInsideTheHeader", [](std::string& map, std::size_t at) { putU32(map, at + 20, 8); }},
    // A block that runs past the archive's end (one that begins behind it
    // holds nothing to read and is mended: MendedTables).
    {"BlockPastTheEnd",
     [](std::string& map, std::size_t at) {
         std::vector<std::uint32_t> blockTable = table(map, at, ArchiveTable::Block);
         blockTable[0] = static_cast<std::uint32_t>(map.size() - at - 8);
         putTable(map, at, ArchiveTable::Block, blockTable);
     }},
};

class DamagedTables : public ::testing::TestWithParam<std::tuple<DamageCase, Mode>> {};

TEST_P(DamagedTables, AreRefusedAndKeepTheEarlierCopy) {
    const auto& [c, mode] = GetParam();
    std::string map = sampleMap(true);
    c.damage(map, headerOffset(true));
    Workspace ws;
    writeSampleCatalogues(ws);
    ws.writeFile("m.w3x", map);
    const std::string earlier = "the converted map of an earlier run";
    ws.writeFile("m_CONVERTED.w3x", earlier);

    const RunResult run = runTool(ws, argumentsFor(mode));
    EXPECT_EQ(run.errors, "");
    if (mode == Mode::Check) {
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.output, lines({kOpenFailed}));
    } else {
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.output, failedTranscript(startLines(), kOpenFailed));
    }
    EXPECT_EQ(ws.readFile("m.w3x"), map);
    EXPECT_EQ(ws.readFile("m_CONVERTED.w3x"), earlier);
    EXPECT_EQ(ws.files(), (std::set<std::string>{"TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt", "m.w3x",
                                                 "m_CONVERTED.w3x"}));
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedTables,
                         ::testing::Combine(::testing::ValuesIn(kDamageCases),
                                            ::testing::Values(Mode::Plain, Mode::Full, Mode::Check)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + modeName(std::get<1>(info.param));
                         });

// Tables as protectors leave them, which 1.26 plays: mended in the copy, the
// run goes as it goes on the map without them.

// A name the map's sample has, stored once more under `alias`.
struct Alias {
    std::string alias;
    std::string entry;
};

struct MendCase {
    const char* name;
    // The aliases' hash entries point at their entries' blocks (their own
    // blocks then exist no more).
    std::vector<Alias> aliases;
    // Every free hash entry gets junk: name hashes of no name, a block past
    // the block table, or (with aliases) one that is no file or begins behind
    // the archive's end.
    bool junk = false;
    // MPQ_FILE_* flags of the entries that the aliases share.
    std::optional<std::uint32_t> sharedFlags = std::nullopt;
};

void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint32_t kCompressed = 0x00000200;
constexpr std::uint32_t kEncrypted = 0x00010000;
constexpr std::uint32_t kFixedKey = 0x00020000;

const MendCase kMendCases[] = {
    {"JunkHashEntries", {}, true},
    // The script under its two names, which --full both converts; plainly
    // encrypted (the key comes from the name without its path: the same for
    // both) and with the key fixed to its position too.
    {"ScriptUnderTwoNames", {{"Scripts\\war3map.j", "war3map.j"}}},
    {"EncryptedScriptUnderTwoNames", {{"Scripts\\war3map.j", "war3map.j"}}, false, kCompressed | kEncrypted},
    {"FixedKeyScriptUnderTwoNames", {{"Scripts\\war3map.j", "war3map.j"}}, true, kCompressed | kEncrypted | kFixedKey},
    // The map information under two more names: the run replaces
    // war3map.w3i, the other names keep the bytes they had.
    {"MapInfoUnderThreeNames", {{"Backup\\war3map.w3i", "war3map.w3i"}, {"info.bin", "war3map.w3i"}}, true},
};

// The sample map with the aliases as entries of their own, and the same map
// with its tables changed as `c` says.
std::pair<std::string, std::string> mendFixture(const MendCase& c) {
    Workspace ws;
    std::vector<mapbuilder::ArchiveEntry> entries = mapbuilder::loadManifest(kSamples + "/sample132/manifest.txt").entries;
    for (mapbuilder::ArchiveEntry& entry : entries) {
        for (const Alias& alias : c.aliases) {
            if (entry.name == alias.entry) entry.fileFlags = c.sharedFlags;
        }
    }
    for (const Alias& alias : c.aliases) {
        const auto target = std::find_if(entries.begin(), entries.end(),
                                         [&](const mapbuilder::ArchiveEntry& e) { return e.name == alias.entry; });
        entries.push_back({alias.alias, target->bytes, c.sharedFlags});
    }
    mapbuilder::ArchiveOptions options;
    options.hm3wHeader = true;
    ws.buildMap("m.w3x", entries, options);
    const std::string plain = ws.readFile("m.w3x");
    std::string map = plain;
    const std::size_t at = headerOffset(true);
    std::vector<std::uint32_t> hashTable = table(map, at, ArchiveTable::Hash);
    std::vector<std::uint32_t> blockTable = table(map, at, ArchiveTable::Block);
    std::vector<std::uint32_t> noFiles;
    for (const Alias& alias : c.aliases) {
        const mapbuilder::EntryInfo own = mapbuilder::entryInfo(ws.path("m.w3x"), alias.alias);
        hashTable[4 * own.hashIndex + 3] = mapbuilder::entryInfo(ws.path("m.w3x"), alias.entry).blockIndex;
        if (noFiles.size() % 2 == 0) {
            blockTable[4 * own.blockIndex + 3] = 0;
        } else {
            blockTable[4 * own.blockIndex] = static_cast<std::uint32_t>(map.size());
        }
        noFiles.push_back(own.blockIndex);
    }
    if (c.junk) {
        const std::uint32_t blocks = static_cast<std::uint32_t>(blockTable.size() / 4);
        for (std::uint32_t i = 0; i < hashTable.size() / 4; ++i) {
            if (hashTable[4 * i + 3] != 0xFFFFFFFF) continue;
            hashTable[4 * i] = 0x9E3779B9u * (i + 1);
            hashTable[4 * i + 1] = 0x7F4A7C15u ^ i;
            hashTable[4 * i + 2] = 0;
            hashTable[4 * i + 3] = i % 3 == 0 && !noFiles.empty() ? noFiles[i % noFiles.size()]
                                   : i % 2 == 0                   ? blocks + i
                                                                  : 0xFFFFFFF0u - i;
        }
    }
    putTable(map, at, ArchiveTable::Hash, hashTable);
    putTable(map, at, ArchiveTable::Block, blockTable);
    return {plain, map};
}

class MendedTables : public ::testing::TestWithParam<std::tuple<MendCase, Mode>> {};

TEST_P(MendedTables, GoAsTheMapWithoutThemDoes) {
    const auto& [c, mode] = GetParam();
    const auto [plain, map] = mendFixture(c);
    expectGoesAsThePlainMap(plain, map, mode, true, false, !c.aliases.empty());
}

INSTANTIATE_TEST_SUITE_P(Tables, MendedTables,
                         ::testing::Combine(::testing::ValuesIn(kMendCases),
                                            ::testing::Values(Mode::Plain, Mode::Full, Mode::Check)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + modeName(std::get<1>(info.param));
                         });

// Encrypted bytes under a second name whose key is not theirs (the key
// comes from the name without its path): that name reads neither in the game
// nor in StormLib, which cannot compact the archive with it. The run closes
// the copy without compacting, every other entry as a normal run gives it,
// the second name kept as it was.
TEST(SharedEncryptedBytes, UnderAnotherNameAreKeptUncompacted) {
    const MendCase c{"EncryptedMapInfoUnderAnotherName", {{"info.bin", "war3map.w3i"}}, false, kCompressed | kEncrypted};
    const auto [plain, map] = mendFixture(c);
    const std::string kept =
        "Файлы карты, зашифрованные под другим именем: 1. Все файлы сохранены, карта записана без сжатия";
    for (const Mode mode : {Mode::Plain, Mode::Full}) {
        SCOPED_TRACE(modeName(mode));
        const Outcome expected = runOn(plain, mode);
        const Outcome got = runOn(map, mode);
        EXPECT_EQ(got.run.exitStatus, expected.run.exitStatus);
        EXPECT_EQ(got.run.errors, "");
        std::string output = got.run.output;
        const std::size_t at = output.find(lines({kept}));
        ASSERT_NE(at, std::string::npos) << output;
        output.erase(at, lines({kept}).size());
        EXPECT_EQ(output, expected.run.output);
        EXPECT_EQ(got.unreadable, std::set<std::string>{"info.bin"});
        std::map<std::string, std::string> gotEntries = got.copy;
        std::map<std::string, std::string> expectedEntries = expected.copy;
        for (auto* entries : {&gotEntries, &expectedEntries}) {
            entries->erase("(attributes)");
            entries->erase("info.bin");
        }
        EXPECT_EQ(gotEntries, expectedEntries);
    }
    // --check says so beforehand, and of the map without the second name
    // nothing of the kind.
    const std::string finding =
        "[СВЕДЕНИЯ] имён файлов архива, чьи общие с другим именем зашифрованные байты под их ключом не читаются: "
        "1; игра их тоже не прочтёт, обычный запуск и --full сохранят все файлы, но запишут карту без сжатия";
    EXPECT_NE(runOn(map, Mode::Check).run.output.find(lines({finding})), std::string::npos);
    EXPECT_EQ(runOn(plain, Mode::Check).run.output.find(lines({finding})), std::string::npos);
}

// A block table that claims more entries than the file holds (the entries
// past its end are never used) is cut to those there: the run goes on.
TEST(OversizedBlockTable, IsCutInTheCopy) {
    const std::string plain = sampleMap(true);
    std::string map = plain;
    const std::size_t at = headerOffset(true);
    putU32(map, at + 28, u32(map, at + 28) + 1000);
    const Outcome expected = runOn(plain, Mode::Plain);
    const Outcome got = runOn(map, Mode::Plain);
    EXPECT_EQ(got.run.output, expected.run.output);
    EXPECT_EQ(got.copy, expected.copy);
}

}  // namespace
}  // namespace w3x::testing
