// What a run does to the archive as a whole: every entry it does not convert
// survives byte for byte, the result is a sound archive, and archive faults
// end in their messages with no copy left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <StormLib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ArchiveOptions;

const std::vector<std::string>& kConverted = kConvertedEntries;

// A map with many entries the tool does not touch, of several sizes, some
// larger than one archive sector.
std::vector<ArchiveEntry> mapWithManyEntries() {
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    entries.push_back({"war3map.j", "function main takes nothing returns nothing\nendfunction\n"});
    entries.push_back({"war3map.shd", std::string(20000, '\x01')});
    entries.push_back({"war3map.mmp", std::string(5, '\0')});
    entries.push_back({"war3mapMap.blp", std::string(70000, '\x7f') + "end"});
    entries.push_back({"war3mapImported\\sound.wav", std::string("RIFF") + std::string(9000, 'w')});
    entries.push_back({"war3mapImported\\model.mdx", "MDLX"});
    entries.push_back({"war3map.imp", std::string("\x01\0\0\0\x01\0\0\0\x0dwar3mapImported\\sound.wav\0", 36)});
    entries.push_back({"war3mapSkin.txt", "[Default]\r\n"});
    return entries;
}

struct KeepCase {
    const char* name;
    bool hm3w;
    bool attributes;
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class EntriesKept : public ::testing::TestWithParam<KeepCase> {};

TEST_P(EntriesKept, EveryOtherEntrySurvivesAndTheArchiveIsSound) {
    const KeepCase& c = GetParam();
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ArchiveOptions options;
    options.hm3wHeader = c.hm3w;
    options.attributes = c.attributes;
    const std::vector<ArchiveEntry> entries = mapWithManyEntries();
    ws.buildMap("m.w3x", entries, options);
    const auto before = mapbuilder::readArchive(ws.path("m.w3x"));

    const RunResult run = runOnMap(ws, "m.w3x");
    ASSERT_EQ(run.output, completeTranscript(kConverted));

    const std::string copy = ws.path("m_CONVERTED.w3x");
    const auto after = mapbuilder::readArchive(copy);
    for (const auto& [name, bytes] : before) {
        const bool converted = std::find(kConverted.begin(), kConverted.end(), name) != kConverted.end();
        if (converted || name == "(attributes)" || name == "(listfile)") continue;
        ASSERT_TRUE(after.count(name)) << "lost: " << name;
        EXPECT_TRUE(after.at(name) == bytes) << "changed: " << name;
    }
    for (const std::string& name : kConverted) EXPECT_TRUE(after.count(name)) << name;
    EXPECT_EQ(after.count("(attributes)"), before.count("(attributes)"));
    // StormLib checks every entry, and the checksums of (attributes) where the
    // archive keeps them.
    EXPECT_EQ(mapbuilder::verifyArchive(copy), std::vector<std::string>{});
    // The map header stays in front of the archive.
    EXPECT_EQ(ws.readFile("m_CONVERTED.w3x").substr(0, 4) == "HM3W", c.hm3w);
    // StormLib's own command-line tool lists the result.
    const std::string listing = ws.path("listing.txt");
    ASSERT_EQ(std::system(("smpq -l '" + copy + "' > '" + listing + "' 2>&1").c_str()), 0);
    EXPECT_NE(ws.readFile("listing.txt").find("war3mapMap.blp"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Archives, EntriesKept,
                         ::testing::Values(KeepCase{"Plain", false, true}, KeepCase{"MapHeader", true, true},
                                           KeepCase{"NoAttributes", false, false},
                                           KeepCase{"MapHeaderNoAttributes", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(Archive, MapWithoutListFileConvertsWhenEveryEntryIsOneItConverts) {
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ArchiveOptions options;
    options.listFile = false;
    options.encrypt = true;
    ws.buildMap("m.w3x", minimalMapEntries(), options);
    EXPECT_EQ(runOnMap(ws, "m.w3x").output, completeTranscript(kConverted));
}

TEST(Archive, ConvertingTwiceOverwritesTheFirstCopy) {
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("m.w3x", mapWithManyEntries());
    ASSERT_EQ(runOnMap(ws, "m.w3x").output, completeTranscript(kConverted));
    const std::string first = ws.readFile("m_CONVERTED.w3x");
    ASSERT_EQ(runOnMap(ws, "m.w3x").output, completeTranscript(kConverted));
    EXPECT_EQ(ws.readFile("m_CONVERTED.w3x"), first);
    EXPECT_EQ(mapbuilder::verifyArchive(ws.path("m_CONVERTED.w3x")), std::vector<std::string>{});
}

struct FaultCase {
    const char* name;
    std::function<void(const Workspace&)> setup;
    std::function<std::vector<std::string>()> before;
    std::string message;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ArchiveFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ArchiveFaults, EndWithTheirMessageAndNoCopy) {
    const FaultCase& c = GetParam();
    Workspace ws;
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    c.setup(ws);
    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, failedTranscript(c.before(), c.message));
    EXPECT_FALSE(ws.exists("m_CONVERTED.w3x"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ArchiveFaults,
    ::testing::Values(
        FaultCase{"NotAnArchiveAtAll", [](const Workspace& ws) { ws.writeFile("m.w3x", "This is a text file.\n"); },
                  startLines, "Ошибка при открытии карты!"},
        // The archive's tables sit at its end; a map cut short loses them.
        FaultCase{"TruncatedArchive",
                  [](const Workspace& ws) {
                      ws.buildMap("whole.w3x", mapWithManyEntries());
                      const std::string whole = ws.readFile("whole.w3x");
                      ws.writeFile("m.w3x", whole.substr(0, whole.size() * 2 / 3));
                  },
                  startLines, "Ошибка при открытии карты!"}),
    [](const auto& info) { return info.param.name; });

// Every entry a run writes is stored as the editors store map files: split
// into sectors, each compressed with zlib unless that would not shrink it, in
// the neutral locale, unencrypted. On the sample map (behind its map header),
// the plain run's seven entries and those of --full, among them a script of
// several sectors.
struct StoredCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> written;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class EntriesStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(EntriesStored, CompressedInSectorsWithZlib) {
    const StoredCase& c = GetParam();
    Workspace ws;
    writeSampleCatalogues(ws);
    const std::string manifest = std::string(W3X126_SOURCE_DIR) + "/samples/sample132/manifest.txt";
    ws.buildMap("m.w3x", mapbuilder::loadManifest(manifest).entries, {.hm3wHeader = true});
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--no-pause", "m.w3x"});
    ASSERT_EQ(runTool(ws, args).exitStatus, 0);

    const std::string copy = ws.path("m_CONVERTED.w3x");
    bool severalSectors = false;
    for (const std::string& name : c.written) {
        const mapbuilder::EntryInfo info = mapbuilder::entryInfo(copy, name);
        const std::uint32_t layout = MPQ_FILE_COMPRESS_MASK | MPQ_FILE_SINGLE_UNIT | MPQ_FILE_ENCRYPTED | MPQ_FILE_SECTOR_CRC;
        EXPECT_EQ(info.flags & layout, static_cast<std::uint32_t>(MPQ_FILE_COMPRESS)) << name;
        EXPECT_EQ(info.locale, 0u) << name;
        ASSERT_FALSE(info.sectorCompressions.empty()) << name;
        for (const std::uint8_t compression : info.sectorCompressions) {
            EXPECT_EQ(compression, MPQ_COMPRESSION_ZLIB) << name;
        }
        EXPECT_LT(info.compressedSize, info.fileSize) << name;
        severalSectors = severalSectors || info.sectorCompressions.size() > 1;
    }
    EXPECT_EQ(severalSectors, c.options == std::vector<std::string>{"--full"});
    EXPECT_EQ(mapbuilder::verifyArchive(copy), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Sample, EntriesStored,
    ::testing::Values(StoredCase{"Plain", {}, kConvertedEntries},
                      StoredCase{"Full",
                                 {"--full"},
                                 [] {
                                     std::vector<std::string> written = kConvertedEntries;
                                     written.insert(written.end(), {"war3map.w3s", "war3map.j"});
                                     return written;
                                 }()}),
    [](const auto& info) { return info.param.name; });

TEST(Archive, UnwritableDestinationFolderReportsTheSystemCode) {
    Workspace ws;
    ASSERT_EQ(::chmod(ws.dir().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(ws.path("maps").c_str(), 0755), 0);
    ws.writeCatalogues(minimalCatalogue(), minimalCatalogue());
    ws.buildMap("maps/m.w3x", minimalMapEntries());
    ASSERT_EQ(::chmod(ws.path("maps").c_str(), 0555), 0);

    // Permissions do not bind root, so as root the tool runs as nobody.
    const RunResult run = runOnMapAs(ws, "maps/m.w3x", ::geteuid() == 0 ? 65534 : ::geteuid());
    EXPECT_EQ(run.output, failedTranscript({"Копирование карты..."}, "Ошибка при копировании карты! Номер ошибки: 13"));
    ::chmod(ws.path("maps").c_str(), 0755);
    // Nothing next to the map: no copy and no temporary of one.
    std::set<std::string> inMaps;
    for (const auto& entry : std::filesystem::directory_iterator(ws.path("maps"))) {
        inMaps.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inMaps, std::set<std::string>{"m.w3x"});
}

}  // namespace
}  // namespace w3x::testing
