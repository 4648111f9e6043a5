// Imported models through the real binary: --check lists the models above
// version 800 and the HD textures they name, --full writes them as version
// 800 and counts them in its summary, the plain run leaves them alone; and
// the archive layer finds model entries by the archive's list and by
// war3map.imp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/archive.h"
#include "driver/entry_names.h"
#include "driver/stream_reader.h"
#include "mapbuilder/manifest.h"
#include "mapbuilder/mpq_builder.h"
#include "models/mdx_model.h"
#include "support/end_to_end.h"
#include "support/mdx_builder.h"

namespace w3x::testing {
namespace {

// W3X126_SOURCE_DIR must be defined as a string by the build. Wrapping it in std::string lets +
// join the two parts.
const std::string kSamples = std::string(W3X126_SOURCE_DIR) + "/samples";

// A plain byte search, so the Russian text expected in the tool's output goes through win1251 or
// lines before it is passed here.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// These names are also the keys for looking up entries in what readArchive returns, so their
// spelling has to match what the map was built with.
const std::string kHdProp = "war3mapImported\\Prop.mdx";
const std::string kTree = "Doodads\\Tree.mdx";

// Only the version is set; everything else stays as BuiltModel has it. The first test uses the
// result as the model that no conversion may touch, the last one just as bytes for a model entry.
std::string classicTree() {
    BuiltModel tree;
    tree.version = 800;
    return buildModel(tree);
}

// One map goes through --check, the plain run, --full and --check on the result, in that order.
// The steps share a workspace, and both converting runs leave their result in m_CONVERTED.w3x.
TEST(ModelConversionRun, FullWritesTheVersion1000ModelAndCheckListsItBeforeOnly) {
    Workspace ws;
    writeSampleCatalogues(ws);
    std::vector<mapbuilder::ArchiveEntry> entries = mapbuilder::loadManifest(kSamples + "/sample132/manifest.txt").entries;
    const std::string prop = buildModel(hdPropModel(8, 2));
    const std::string tree = classicTree();
    setEntry(entries, kHdProp, prop);
    setEntry(entries, kTree, tree);
    ws.buildMap("m.w3x", entries);

    const std::string listed = win1251("[ИСПРАВИТ --full] war3mapImported\\Prop.mdx: модель версии 1000; 1.26 читает "
                                       "только версию 800, --full запишет её в версии 800");
    const RunResult before = runTool(ws, {"--check", "m.w3x"});
    EXPECT_TRUE(contains(before.output, listed)) << before.output;
    // The closing parenthesis right after the name makes the match fail if the finding listed a
    // second texture behind this one.
    EXPECT_TRUE(contains(before.output, win1251("[ПРЕДУПРЕЖДЕНИЕ] war3mapImported\\Prop.mdx: модель называет "
                                                "текстуры HD (Textures\\Prop_Diffuse.dds")))
        << before.output;
    EXPECT_FALSE(contains(before.output, "Tree.mdx")) << before.output;

    // The plain run leaves both models as they are.
    ASSERT_EQ(runOnMap(ws, "m.w3x").exitStatus, 0);
    // Read before --full runs, because that run writes its own result under the same file name.
    const auto plain = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_EQ(plain.at(kHdProp), prop);
    EXPECT_EQ(plain.at(kTree), tree);

    const RunResult full = runTool(ws, {"--full", "m.w3x"});
    ASSERT_EQ(full.exitStatus, 0) << full.output;
    // The model's step comes after the script's, and the 800 model has none.
    const std::string scriptThenModel = lines(entryLines("war3map.j")) + lines(entryLines(kHdProp));
    // The two groups are joined into one string, so the match also proves that no other line
    // stands between the script's lines and the model's.
    EXPECT_TRUE(contains(full.output, scriptThenModel)) << full.output;
    EXPECT_FALSE(contains(full.output, "Tree.mdx")) << full.output;
    // The archive holds two models, yet the counts add up to one: a model already at version 800
    // is neither written nor counted as left.
    EXPECT_TRUE(contains(full.output, lines({"Моделей (.mdx) записано в версии 800: 1, оставлено как есть: 0"})))
        << full.output;

    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_EQ(converted.at(kTree), tree);
    CStreamReader stream(converted.at(kHdProp));
    const ModelReadResult read = parseModel(stream);
    // Stops the test here, since the checks below look into a model that only a successful read
    // fills.
    ASSERT_EQ(read.status, ModelReadStatus::Read);
    EXPECT_EQ(read.version, kModelVersion800);
    EXPECT_EQ(read.model.materials.at(0).layers.size(), 1u);
    EXPECT_EQ(read.model.geosets.size(), 2u);

    const RunResult after = runTool(ws, {"--check", "m_CONVERTED.w3x"});
    // Searches for the words shared by the version findings of both tests, the fixable one and the
    // error, so neither kind may remain after the conversion.
    EXPECT_FALSE(contains(after.output, win1251("модель версии"))) << after.output;
    // The diffuse layer still names its .dds file.
    EXPECT_TRUE(contains(after.output, win1251("[ПРЕДУПРЕЖДЕНИЕ] war3mapImported\\Prop.mdx: модель называет "
                                               "текстуры HD (Textures\\Prop_Diffuse.dds):")))
        << after.output;
}

// Version 1100 stands for a model that --full cannot read. --check must call it an error, not
// something --full will fix, and --full must name it with the reason and keep its bytes.
TEST(ModelConversionRun, ModelsTheFullConversionLeavesAreCountedWithWhy) {
    Workspace ws;
    writeSampleCatalogues(ws);
    std::vector<mapbuilder::ArchiveEntry> entries = mapbuilder::loadManifest(kSamples + "/sample132/manifest.txt").entries;
    BuiltModel newer;
    newer.version = 1100;
    const std::string left = buildModel(newer);
    setEntry(entries, "Units\\New.mdx", left);
    ws.buildMap("m.w3x", entries);

    const RunResult check = runTool(ws, {"--check", "m.w3x"});
    EXPECT_TRUE(contains(check.output, win1251("[ОШИБКА] Units\\New.mdx: модель версии 1100; 1.26 читает только "
                                               "версию 800, а --full оставит её как есть: эту версию не читает ни "
                                               "1.26, ни --full")))
        << check.output;
    const RunResult full = runTool(ws, {"--full", "m.w3x"});
    // Both lines are searched for as one text, so the reason has to follow directly after the
    // counts.
    EXPECT_TRUE(contains(full.output, lines({"Моделей (.mdx) записано в версии 800: 0, оставлено как есть: 1",
                                             "Оставлены как есть: Units\\New.mdx — эту версию не читает ни 1.26, "
                                             "ни --full"})))
        << full.output;
    EXPECT_EQ(mapbuilder::readArchive(ws.path("m_CONVERTED.w3x")).at("Units\\New.mdx"), left);
}

// Builds the bytes of a war3map.imp: two 32-bit numbers, the second being the count, then for each
// import a flag byte, the path and a closing zero. A single import of Doodads\Tree.mdx takes 4 + 4
// + 1 + 16 + 1 = 26 bytes.
std::string importList(const std::vector<std::pair<std::uint8_t, std::string>>& imports) {
    std::string bytes;
    // Appends the lowest byte first whatever the host's byte order: 4 becomes 04 00 00 00.
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    };
    u32(1);
    u32(static_cast<std::uint32_t>(imports.size()));
    for (const auto& [flag, path] : imports) {
        bytes.push_back(static_cast<char>(flag));
        bytes += path;
        bytes.push_back('\0');
    }
    return bytes;
}

// The archive's own spelling is what comes back: an import of doodads\tree.mdx adds no second name
// beside the listed Doodads\Tree.mdx, and an extension in capitals still counts as a model.
TEST(ModelEntryNames, AreTheListedAndImportedModelEntriesEachOnce) {
    const std::string model = classicTree();
    struct Case {
        const char* name;
        bool listFile;
        std::vector<std::pair<std::uint8_t, std::string>> imports;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"listed", true, {}, {"Doodads\\Tree.mdx", "war3mapImported\\Prop.MDX"}},
        {"listed and imported", true, {{10, "doodads\\tree.mdx"}}, {"Doodads\\Tree.mdx", "war3mapImported\\Prop.MDX"}},
        // Without a list, only war3map.imp names them: a custom path as it
        // is, a standard one under war3mapImported\; a path that is no entry
        // and a texture are not models of the archive.
        {"imported only", false, {{13, "Doodads\\Tree.mdx"}, {5, "Prop.MDX"}, {10, "Gone.mdx"}, {10, "T.blp"}},
         {"Doodads\\Tree.mdx", "war3mapImported\\Prop.MDX"}},
        {"neither", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workspace for each case keeps the maps apart. It is declared before the archive
        // handle, so the handle is destroyed first and the workspace after it.
        Workspace ws;
        // The same three entries go into every map, so the cases differ only in the list file and
        // war3map.imp.
        std::vector<mapbuilder::ArchiveEntry> entries = {{"Doodads\\Tree.mdx", model},
                                                         {"war3mapImported\\Prop.MDX", model},
                                                         {"T.blp", "BLP1"}};
        // Without imports the entry is left out altogether, so "listed" and "neither" test a map
        // that has no war3map.imp, not one with an empty list.
        if (!c.imports.empty()) entries.push_back({"war3map.imp", importList(c.imports)});
        mapbuilder::ArchiveOptions options;
        options.listFile = c.listFile;
        ws.buildMap("m.w3x", entries, options);
        const ArchiveHandle archive = openMapArchiveReadOnly(ws.path("m.w3x"));
        std::vector<std::string> names = modelEntryNames(archive);
        // Sorting keeps the order in which the names were found out of the comparison. The
        // expected lists are therefore written in byte order, where the capital D comes before the
        // small w.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected);
    }
}

}  // namespace
}  // namespace w3x::testing
