// Where the trigger catalogues are taken from: the working folder first, then
// the folder that holds the executable. (The data folder of an installed tool
// comes last; the tests never write there.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

enum class Place { Nowhere, WorkingFolder, ProgramFolder, Both };

struct LookupCase {
    const char* name;
    Place for132;
    Place for126;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// A copy of the tool in bin/ of the workspace, which is the working folder.
std::string installCopy(const Workspace& ws) {
    std::filesystem::create_directory(ws.path("bin"));
    const std::string binary = ws.path("bin/w3x126");
    std::filesystem::copy_file(W3X126_BINARY, binary);
    return binary;
}

void place(const Workspace& ws, const std::string& file, Place where) {
    if (where == Place::WorkingFolder || where == Place::Both) ws.writeFile(file, minimalCatalogue());
    if (where == Place::ProgramFolder || where == Place::Both) ws.writeFile("bin/" + file, minimalCatalogue());
}

std::string versionLine(const Workspace& ws, const std::string& file, Place where) {
    switch (where) {
        case Place::Nowhere: return win1251(file + ": не найден");
        case Place::WorkingFolder:
        case Place::Both: return file + ": " + ws.path(file);
        case Place::ProgramFolder: return file + ": " + ws.path("bin/" + file);
    }
    return "";
}

class CatalogueLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(CatalogueLookup, VersionNamesTheFileEachWouldBeTakenFrom) {
    const LookupCase& c = GetParam();
    Workspace ws;
    const std::string binary = installCopy(ws);
    place(ws, "TriggerData_JNGP_32.txt", c.for132);
    place(ws, "TriggerData_JNGP_26.txt", c.for126);

    const RunResult run = runBinaryAt(binary, ws, {"--version"});
    EXPECT_EQ(run.output, "w3x126 " W3X126_VERSION "\n" + versionLine(ws, "TriggerData_JNGP_32.txt", c.for132) + "\n" +
                              versionLine(ws, "TriggerData_JNGP_26.txt", c.for126) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Places, CatalogueLookup,
                         ::testing::Values(LookupCase{"BothInWorkingFolder", Place::WorkingFolder, Place::WorkingFolder},
                                           LookupCase{"BothBesideTheProgram", Place::ProgramFolder, Place::ProgramFolder},
                                           LookupCase{"WorkingFolderComesFirst", Place::Both, Place::Both},
                                           // Each file on its own: one here, the other there.
                                           LookupCase{"EachFromItsOwnFolder", Place::ProgramFolder, Place::WorkingFolder},
                                           LookupCase{"OneMissing", Place::Both, Place::Nowhere}),
                         [](const auto& info) { return info.param.name; });

TEST(CatalogueLookup, MapConvertsWithCataloguesBesideTheProgram) {
    Workspace ws;
    const std::string binary = installCopy(ws);
    place(ws, "TriggerData_JNGP_32.txt", Place::ProgramFolder);
    place(ws, "TriggerData_JNGP_26.txt", Place::ProgramFolder);
    ws.buildMap("m.w3x", minimalMapEntries());

    const RunResult run = runBinaryAt(binary, ws, {"m.w3x"});
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));
    EXPECT_TRUE(ws.exists("m_CONVERTED.w3x"));
}

// On POSIX paths are bytes: names that are not UTF-8, or not Windows-1251,
// work for the map, its copy and the folder of the catalogues alike.
TEST(CatalogueLookup, PathsAreBytes) {
    Workspace ws;
    const std::string folder = "\xff\xfe \xe5\x9c\xb0\xe5\x9b\xbe";  // not UTF-8, then Chinese in UTF-8
    std::filesystem::create_directory(ws.path(folder));
    const std::string binary = ws.path(folder + "/w3x126");
    std::filesystem::copy_file(W3X126_BINARY, binary);
    ws.writeFile(folder + "/TriggerData_JNGP_32.txt", minimalCatalogue());
    ws.writeFile(folder + "/TriggerData_JNGP_26.txt", minimalCatalogue());
    const std::string map = folder + "/\xea\xe0\xf0\xf2\xe0.w3x";
    ws.buildMap(map, minimalMapEntries());

    const RunResult run = runBinaryAt(binary, ws, {map});
    EXPECT_EQ(run.output, completeTranscript(kConvertedEntries));
    EXPECT_TRUE(ws.exists(folder + "/\xea\xe0\xf0\xf2\xe0_CONVERTED.w3x"));
}

TEST(CatalogueLookup, FolderWithTheNameIsNotACatalogue) {
    Workspace ws;
    const std::string binary = installCopy(ws);
    ASSERT_EQ(::mkdir(ws.path("TriggerData_JNGP_32.txt").c_str(), 0755), 0);
    place(ws, "TriggerData_JNGP_32.txt", Place::ProgramFolder);
    const RunResult run = runBinaryAt(binary, ws, {"--version"});
    EXPECT_NE(run.output.find("TriggerData_JNGP_32.txt: " + ws.path("bin/TriggerData_JNGP_32.txt") + "\n"),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace w3x::testing
