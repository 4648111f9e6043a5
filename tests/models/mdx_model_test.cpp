// Models of versions 900 and 1000 written as version 800: what each kind of
// model keeps and loses, the matrix groups built from SKIN, and the models
// left as they are.

#include "models/mdx_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "support/mdx_builder.h"

namespace w3x {
namespace {

using testing::BuiltGeoset;
using testing::BuiltLayer;
using testing::BuiltMaterial;
using testing::BuiltModel;
using testing::buildModel;

// Builds models in memory with the test builder, runs them through the converter or the examiner,
// and parses the output again to compare it with what went in. Converted models are checked chunk
// by chunk, layer by layer and geoset by geoset, refused ones by their outcome, reason and
// unchanged bytes. The helpers each open a fresh stream, so the tests share no state.
// Parameterised suites take a case with its input and expected result; the plain tests cover the
// groups built from SKIN, the HD texture list and the strict rewrite of version 800.
ModelReadResult parsed(const std::string& bytes) {
    CStreamReader stream(bytes);
    return parseModel(stream);
}

// What the converter reported together with the stream's contents afterwards. The bytes are taken
// whatever the outcome, so a test can also show that a refused model was not touched.
struct Converted {
    ModelConversionResult result;
    std::string bytes;
};

// Converts in the stream itself: the bytes are read from it only after convertModel returns. The
// input string stays as it was, which lets callers compare the two.
Converted converted(const std::string& bytes) {
    CStreamReader stream(bytes);
    Converted c;
    c.result = convertModel(stream);
    c.bytes = stream.contents();
    return c;
}

// Gives the first chunk with the tag, or null if there is none. The pointer leads into the model's
// own chunk list, so the model has to outlive it; don't pass a temporary.
const ModelChunk* chunkOf(const MdxModel& model, std::string_view tag) {
    for (const ModelChunk& chunk : model.chunks) {
        if (chunk.tag == tag) return &chunk;
    }
    return nullptr;
}

// Keeps file order and repeated tags, so comparing two lists catches a moved or doubled chunk as
// well as a lost one.
std::vector<std::string> tagsOf(const MdxModel& model) {
    std::vector<std::string> tags;
    for (const ModelChunk& chunk : model.chunks) tags.push_back(chunk.tag);
    return tags;
}

// An unchanged result from the converter would not show that the reader and writer agree on the
// version 800 layout. That is why the model is also parsed and written directly here, with layer
// tracks and geosets of different make-up.
TEST(ModelVersion800, IsLeftByteForByteAndItsLayoutWritesBackTheSame) {
    BuiltModel m;
    m.version = 800;
    m.textures = {"Textures\\A.blp", "Textures\\B.blp"};
    m.materials = {BuiltMaterial{"", {BuiltLayer{0, {"KMTF", "KMTA"}, 2}, BuiltLayer{1, {}, 1}}}};
    m.geosets = {BuiltGeoset{5, true, false, false, 2, 1}, BuiltGeoset{4}};
    const std::string bytes = buildModel(m);

    const Converted c = converted(bytes);
    EXPECT_EQ(c.result.outcome, ModelConversion::Already800);
    EXPECT_EQ(c.bytes, bytes);

    // The reader takes it whole, and the writer gives back the same bytes:
    // the version-800 sizes agree with the builder's.
    const ModelReadResult read = parsed(bytes);
    ASSERT_EQ(read.status, ModelReadStatus::Read);
    EXPECT_EQ(read.model.materials.at(0).layers.size(), 2u);
    EXPECT_EQ(read.model.geosets.size(), 2u);
    CStreamReader out(bytes);
    writeModel(out, read.model);
    EXPECT_EQ(out.contents(), bytes);
}

// An input model and the number of layers expected in each material after conversion. The list
// needs one entry per material, in order, because its length is compared with the material count:
// {2, 1} stands for two materials keeping two layers and one.
struct ConversionCase {
    const char* name;
    BuiltModel model;
    std::vector<std::size_t> layersKept;  // per material
};

// The fullest model of these tests. Besides being converted, it is cut short for the malformed
// case and serves as the readable but not version 800 input that the strict rewrite must refuse.
BuiltModel withHdContent() {
    BuiltModel m = testing::hdPropModel(6, 2);
    m.popcorn = true;
    m.faceEffects = true;
    return m;
}

// The counterpart of the HD models: without a shader name and with .blp textures, the first
// material keeps both its layers instead of being cut down to one. The texture examination uses it
// too, expecting an empty list.
BuiltModel classic1000() {
    BuiltModel m;  // a Footman.mdx of version 1000: no SKIN, TANG, BPOS, shader
    m.textures = {"Textures\\Footman.blp", "ReplaceableTextures\\TeamColor\\TeamColor00.blp"};
    m.materials = {BuiltMaterial{"", {BuiltLayer{1, {}, 1}, BuiltLayer{0, {}, 1}}}, BuiltMaterial{}};
    m.geosets = {BuiltGeoset{9}, BuiltGeoset{4, true, false, false, 0, 3}};
    return m;
}

// Mixes the two classic tags with the four that must go. The first material should end with KMTF
// and KMTA, the second with KMTA alone; there the kept track stands between two dropped ones, so a
// wrong track length would spoil it.
BuiltModel newTracks() {
    BuiltModel m;
    m.materials = {BuiltMaterial{"", {BuiltLayer{0, {"KMTF", "KMTA", "KMTE", "KFC3", "KFCA", "KFTC"}, 3}}},
                   BuiltMaterial{"", {BuiltLayer{0, {"KFC3", "KMTA", "KFTC"}, 1}}}};
    return m;
}

// With no shader name to go by, the texture paths alone must mark the material as HD. The capital
// .DDS and the .tif make sure that neither letter case nor the second extension is overlooked. Of
// the three layers the first, with texture 0, remains.
BuiltModel layersOfDdsTextures() {
    BuiltModel m;  // no shader name, but every layer an HD map
    m.textures = {"Textures\\A_diffuse.dds", "Textures\\A_normal.DDS", "Textures\\A_orm.tif"};
    m.materials = {BuiltMaterial{"", {BuiltLayer{0, {}, 1}, BuiltLayer{1, {}, 1}, BuiltLayer{2, {}, 1}}}};
    return m;
}

// The same HD content under the older version number, which the result must report back as 900.
BuiltModel version900() {
    BuiltModel m = testing::hdPropModel(4, 1);
    m.version = 900;
    return m;
}

class ModelConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Expected values come from parsing the input before conversion, so an input that can't be read
// ends the test at once. Where both parses could share a mistake, the check goes back to the
// builder's own numbers.
TEST_P(ModelConversionTest, WritesVersion800KeepingWhatTheClassicGameReads) {
    const ConversionCase& param = GetParam();
    const std::string bytes = buildModel(param.model);
    const ModelReadResult before = parsed(bytes);
    ASSERT_EQ(before.status, ModelReadStatus::Read);

    const Converted c = converted(bytes);
    ASSERT_EQ(c.result.outcome, ModelConversion::Written800);
    // The reported version is the one the model had before, not the 800 that was written.
    EXPECT_EQ(c.result.version, param.model.version);

    // Read back as version 800, to its last byte.
    EXPECT_EQ(modelVersion(c.bytes), kModelVersion800);
    const ModelReadResult after = parsed(c.bytes);
    ASSERT_EQ(after.status, ModelReadStatus::Read);
    EXPECT_EQ(after.model.version, kModelVersion800);

    // The chunks in their order, without the three of the newer versions;
    // the ones kept by their size byte for byte (sequences, bones, pivots,
    // textures and the rest).
    std::vector<std::string> expectedTags;
    // Filtering the input's own tags checks the order of the remaining chunks along with the
    // absence of the three.
    for (const std::string& tag : tagsOf(before.model)) {
        if (tag != "CORN" && tag != "FAFX" && tag != "BPOS") expectedTags.push_back(tag);
    }
    EXPECT_EQ(tagsOf(after.model), expectedTags);
    for (const char* tag : {"MODL", "SEQS", "GLBS", "TEXS", "BONE", "PIVT"}) {
        ASSERT_NE(chunkOf(after.model, tag), nullptr) << tag;
        EXPECT_EQ(chunkOf(after.model, tag)->body, chunkOf(before.model, tag)->body) << tag;
    }
    // Equal bodies would not reveal a size misread the same way twice, so the length is also
    // worked out from the builder: 132 bytes for each sequence.
    EXPECT_EQ(chunkOf(after.model, "SEQS")->body.size(), 132u * param.model.sequences);
    EXPECT_EQ(after.model.texturePaths, before.model.texturePaths);

    // Materials: no shader name, the layers kept with their fields and only
    // the classic tracks.
    ASSERT_EQ(after.model.materials.size(), param.layersKept.size());
    for (std::size_t i = 0; i < param.layersKept.size(); ++i) {
        const ModelMaterial& was = before.model.materials[i];
        const ModelMaterial& is = after.model.materials[i];
        EXPECT_TRUE(is.shaderName.empty());
        EXPECT_EQ(is.priorityPlane, was.priorityPlane);
        ASSERT_EQ(is.layers.size(), param.layersKept[i]) << "material " << i;
        // Both sides use the same index, so the layers kept must be the leading ones of the input
        // material.
        for (std::size_t l = 0; l < is.layers.size(); ++l) {
            EXPECT_EQ(is.layers[l].textureId, was.layers[l].textureId);
            EXPECT_EQ(is.layers[l].filterMode, was.layers[l].filterMode);
            std::vector<std::string> classicTracks;
            for (const ModelTrack& t : was.layers[l].tracks) {
                // Tag and key bytes are joined into one string, so a track kept under the right
                // tag but with altered keys still fails.
                if (t.tag == "KMTF" || t.tag == "KMTA") classicTracks.push_back(t.tag + t.keys);
            }
            std::vector<std::string> tracks;
            for (const ModelTrack& t : is.layers[l].tracks) tracks.push_back(t.tag + t.keys);
            EXPECT_EQ(tracks, classicTracks);
        }
    }

    // Geosets: the geometry as it was, no TANG or SKIN.
    ASSERT_EQ(after.model.geosets.size(), before.model.geosets.size());
    // The matrix indices must equal the input's, so models in this suite need matrix groups of
    // their own; groups built from SKIN have a separate test.
    for (std::size_t i = 0; i < after.model.geosets.size(); ++i) {
        const ModelGeoset& was = before.model.geosets[i];
        const ModelGeoset& is = after.model.geosets[i];
        EXPECT_EQ(is.vertices.count, param.model.geosets[i].vertices);
        EXPECT_EQ(is.vertices.bytes, was.vertices.bytes);
        EXPECT_EQ(is.normals.bytes, was.normals.bytes);
        EXPECT_EQ(is.faces.bytes, was.faces.bytes);
        EXPECT_EQ(is.matrixIndices.bytes, was.matrixIndices.bytes);
        EXPECT_EQ(is.extent, was.extent);
        EXPECT_EQ(is.sequenceExtents.bytes, was.sequenceExtents.bytes);
        ASSERT_EQ(is.uvSets.size(), was.uvSets.size());
        for (std::size_t s = 0; s < is.uvSets.size(); ++s) EXPECT_EQ(is.uvSets[s].bytes, was.uvSets[s].bytes);
        EXPECT_FALSE(is.hasTangents);
        EXPECT_FALSE(is.hasSkin);
    }

    // Converting the output again leaves it as it is.
    const Converted again = converted(c.bytes);
    EXPECT_EQ(again.result.outcome, ModelConversion::Already800);
    EXPECT_EQ(again.bytes, c.bytes);
}

// GoogleTest appends the case name to the test name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelConversionTest,
    ::testing::Values(ConversionCase{"HdPropWithSkinTangentsBindPoseAndShader", withHdContent(), {1}},
                      ConversionCase{"Version1000OfClassicContent", classic1000(), {2, 1}},
                      ConversionCase{"LayerTracksOfTheFourNewTags", newTracks(), {1, 1}},
                      ConversionCase{"SeveralLayersOfHdMapsWithoutShader", layersOfDdsTextures(), {1}},
                      ConversionCase{"Version900", version900(), {1}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// Writes each value as four bytes, lowest first, as MDX stores them: 300 becomes 2c 01 00 00.
std::string u32s(std::initializer_list<std::uint32_t> values) {
    std::string bytes;
    for (std::uint32_t v : values) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
    }
    return bytes;
}

// Groups are numbered as vertices first need them: vertex 0 makes group 0, vertex 1 group 1, and
// later vertices reuse them. Group 0 lists nodes 2, 4, 1 for weights 130, 65, 60 and omits node 3,
// which weighs 0. Group 1 holds node 3, giving sizes 3 and 1.
TEST(ModelSkinWithoutMatrixGroups, GetsGroupsOfItsWeightedNodesHeaviestFirst) {
    BuiltModel m;
    m.geosets = {BuiltGeoset{5, false, true, true}, BuiltGeoset{3, true, false, true}};
    const Converted c = converted(buildModel(m));
    ASSERT_EQ(c.result.outcome, ModelConversion::Written800);
    const ModelReadResult after = parsed(c.bytes);
    ASSERT_EQ(after.status, ModelReadStatus::Read);

    // Even vertices: nodes 1-4 weighing 60, 130, 0, 65; odd ones node 3 alone.
    const ModelGeoset& built = after.model.geosets.at(0);
    EXPECT_EQ(built.vertexGroups.count, 5u);
    EXPECT_EQ(built.vertexGroups.bytes, std::string("\0\1\0\1\0", 5));
    EXPECT_EQ(built.matrixGroups.count, 2u);
    EXPECT_EQ(built.matrixGroups.bytes, u32s({3, 1}));
    EXPECT_EQ(built.matrixIndices.count, 4u);
    EXPECT_EQ(built.matrixIndices.bytes, u32s({2, 4, 1, 3}));

    // A geoset that has its groups keeps them.
    const ModelGeoset& kept = after.model.geosets.at(1);
    EXPECT_EQ(kept.matrixGroups.bytes, u32s({1}));
    EXPECT_EQ(kept.matrixIndices.bytes, u32s({0}));
    EXPECT_EQ(kept.vertexGroups.bytes, std::string(3, '\0'));
}

// A file the converter must refuse, with the reason and the version it reports. The version is the
// one the file states even if reading fails later on; input that is not a model reports 0.
struct LeftCase {
    const char* name;
    std::string bytes;
    ModelReadStatus why;
    std::uint32_t version;
};

// The cut is at the end, so the version at the front is still read and reported as 1000.
std::string cutOff() {
    const std::string whole = buildModel(withHdContent());
    return whole.substr(0, whole.size() - 7);
}

std::string version1100() {
    BuiltModel m;
    m.version = 1100;
    return buildModel(m);
}

// The added chunk is well formed, a size of 4 and then four bytes, so its tag is the only reason
// to refuse the model.
std::string withUnknownChunk() {
    std::string bytes = buildModel(BuiltModel{});
    bytes += "XTRA" + u32s({4, 7});
    return bytes;
}

std::string layerSizeTooLarge() {
    std::string bytes = buildModel(BuiltModel{});
    // The first layer's inclusive size, after MTLS's header, the material's
    // size, priority plane, flags, shader name, LAYS and the count.
    const std::size_t mtls = bytes.find("MTLS");
    // This comes to 108 bytes past the start of the MTLS tag.
    const std::size_t layer = mtls + 8 + 12 + 80 + 8;
    // Only the lowest byte of the size changes. The material's size stays as it was, so the layer
    // now claims four bytes beyond it.
    bytes[layer] = static_cast<char>(bytes[layer] + 4);
    return bytes;
}

std::string skinOfTheWrongSize() {
    BuiltModel m;
    m.geosets = {BuiltGeoset{4, false, false, true}};
    std::string bytes = buildModel(m);
    const std::size_t skin = bytes.find("SKIN");
    // The size follows the tag: 4 vertices of 8 bytes make 32, lowered here to 24. The data itself
    // stays in place.
    bytes[skin + 4] = static_cast<char>(bytes[skin + 4] - 8);  // 3 vertices' worth
    return bytes;
}

std::string tooManyGroups() {
    // 300 vertices whose SKIN gives each a group of its own.
    BuiltModel m;
    m.geosets = {BuiltGeoset{300, false, false, true}};
    std::string bytes = buildModel(m);
    const std::size_t skin = bytes.find("SKIN") + 8;
    // Each vertex has four node bytes and then four weight bytes. The first two nodes spell out
    // the vertex number, 299 becoming 43 and 1, and both get weight 100 so that neither is
    // dropped. GNDX has one byte per vertex and can number only 256 groups.
    for (std::size_t v = 0; v < 300; ++v) {
        bytes[skin + 8 * v] = static_cast<char>(v % 256);
        bytes[skin + 8 * v + 1] = static_cast<char>(v / 256);
        bytes[skin + 8 * v + 4] = 100;
        bytes[skin + 8 * v + 5] = 100;
    }
    return bytes;
}

class ModelLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(ModelLeftTest, IsLeftAsItIsAndSaysWhy) {
    const LeftCase& param = GetParam();
    const Converted c = converted(param.bytes);
    EXPECT_EQ(c.result.outcome, ModelConversion::Left);
    EXPECT_EQ(c.result.why, param.why);
    EXPECT_EQ(c.result.version, param.version);
    EXPECT_EQ(c.bytes, param.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelLeftTest,
    ::testing::Values(LeftCase{"CutOff", cutOff(), ModelReadStatus::Malformed, 1000},
                      LeftCase{"Version1100", version1100(), ModelReadStatus::UnknownVersion, 1100},
                      LeftCase{"UnknownChunk", withUnknownChunk(), ModelReadStatus::UnknownChunk, 1000},
                      LeftCase{"LayerSizePastItsMaterial", layerSizeTooLarge(), ModelReadStatus::Malformed, 1000},
                      LeftCase{"SkinNotEightBytesAVertex", skinOfTheWrongSize(), ModelReadStatus::Malformed, 1000},
                      LeftCase{"SkinMakingMoreGroupsThanGndxNumbers", tooManyGroups(),
                               ModelReadStatus::TooManyMatrixGroups, 1000},
                      LeftCase{"NotAModel", std::string("MDLXVERS\4\0\0"), ModelReadStatus::NotAModel, 0},
                      LeftCase{"Empty", std::string(), ModelReadStatus::NotAModel, 0}),
    [](const ::testing::TestParamInfo<LeftCase>& info) { return std::string(info.param.name); });

// The list follows the layers, not the texture chunk: the extra .dds path is left out because no
// layer uses it.
TEST(ModelHdTextures, AreTheDdsAndTifPathsTheLayersName) {
    BuiltModel m = testing::hdPropModel(3, 1);
    m.textures.push_back("Textures\\Other.dds");  // named by no layer
    const std::string bytes = buildModel(m);
    const ModelExamination before = examineModel(bytes);
    EXPECT_EQ(before.conversion.outcome, ModelConversion::Written800);
    ASSERT_EQ(before.hdTextures.size(), 6u);
    EXPECT_EQ(before.hdTextures.front(), "Textures\\Prop_Diffuse.dds");

    // Written as 800, the HD material keeps its diffuse layer alone.
    const std::string written = converted(bytes).bytes;
    // Conversion leaves the texture chunk whole, so the list shrinks only because the other layers
    // are gone.
    EXPECT_EQ(examineModel(written).hdTextures, std::vector<std::string>{"Textures\\Prop_Diffuse.dds"});

    // A classic model of two .blp layers names none.
    EXPECT_TRUE(examineModel(buildModel(classic1000())).hdTextures.empty());
}

// Where convertModel reports a model as left, this function throws. The two bad inputs are a sound
// model of version 1000 and a version 800 model short of its last byte.
TEST(ModelReadBack, RewritesAVersion800ModelAndStopsOnAnyOther) {
    const std::string written = converted(buildModel(withHdContent())).bytes;
    CStreamReader stream(written);
    rewriteVersion800Model(stream);
    EXPECT_EQ(stream.contents(), written);

    for (const std::string& bad : {buildModel(withHdContent()), written.substr(0, written.size() - 1)}) {
        CStreamReader other(bad);
        EXPECT_THROW(rewriteVersion800Model(other), FatalError);
    }
}

}  // namespace
}  // namespace w3x
