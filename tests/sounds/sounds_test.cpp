// war3map.w3s in-process: each format version against its exact version 1
// bytes, the two orders of the version 2 tail, the model the check report
// reads, damaged files, and the 1.32 asset path test.

#include "sounds/sounds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/description.h"
#include "mapbuilder/manifest.h"
#include "support/bytes_match.h"
#include "support/console_texts.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;

// Fields 1-20 of one sound: the three texts and the seventeen four-byte
// values, integers and float bit patterns alike, in file order.
struct Sound {
    std::string name;
    std::string path;
    std::string eax;
    std::array<std::uint32_t, 17> values;
};

// The float fields (pitch, variance, distances, cone) carry the default
// marker 2^32, NaNs with payloads (quiet and signalling), negative zero and
// the smallest denormal: a conversion through a float value or a double
// would change some of them.
const std::vector<Sound> kSounds = {
    {"gg_snd_QuestNew",
     "Sound/Interface/QuestNew.flac",
     "DefaultEAXON",
     {0x12, 10, 10, 0xffffffffu, 0x4f800000u, 0x4f800000u, 0, 0xffffffffu, 0x7fa00001u, 0xffc12345u, 0x80000000u,
      0x00000001u, 0x43b40000u, 0xffffffffu, 0x7f800000u, 0xff800000u, 0x7fbfffffu}},
    // Empty texts: the smallest record.
    {"", "", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"gg_snd_Drums",
     "war3mapImported\\drums.mp3",
     "",
     {1, 2, 3, 127, 0x3f800000u, 0, 7, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
};

ByteWriter& commonFields(ByteWriter& w, const Sound& s) {
    w.text(s.name).text(s.path).text(s.eax);
    for (std::uint32_t v : s.values) w.u32(v);
    return w;
}

// Fields 21-33 after the common ones: fields 24-32 given as bytes, so that a
// fixture can lay them out in either order.
std::string tail(const Sound& s, std::string_view label, std::string_view fields24To32, std::int32_t version) {
    ByteWriter w;
    w.text(s.name).text(label).text(s.path).raw(fields24To32);
    if (version == 3) w.i32(1);
    return w.bytes();
}

// What every real file holds in fields 24-32, which both orders read alike.
const std::string kDefaultFields24To32 =
    ByteWriter().i32(-1).text("").i32(-1).i32(0).text("").text("").text("").text("").text("").bytes();

// Fields 24-32 that only the IntFirst order reads: field 27 is not 0, so a
// text follows it.
const std::string kIntFirstFields24To32 = ByteWriter()
                                              .i32(17)
                                              .text("u25")
                                              .i32(18)
                                              .i32(5)
                                              .text("after 27")
                                              .text("u28")
                                              .text("u29")
                                              .text("Talk")
                                              .text("Group")
                                              .text("Faces/Set.fsx")
                                              .bytes();

// Fields 24-32 that only the TextFirst order reads: field 27 a text, field
// 28 an int32.
const std::string kTextFirstFields24To32 = ByteWriter()
                                               .i32(17)
                                               .text("u25")
                                               .i32(18)
                                               .text("t27")
                                               .i32(9)
                                               .text("u29")
                                               .text("Talk")
                                               .text("Group")
                                               .text("Faces/Set.fsx")
                                               .bytes();

// A file of `version` holding `sounds`, each record followed by its tail
// from `fields24To32` (versions 2 and 3 only).
std::string soundsFile(std::int32_t version, const std::vector<Sound>& sounds,
                       const std::string& fields24To32 = kDefaultFields24To32) {
    ByteWriter w;
    w.i32(version).i32(static_cast<std::int32_t>(sounds.size()));
    for (const Sound& s : sounds) {
        commonFields(w, s);
        if (version >= 2) w.raw(tail(s, s.path.ends_with(".flac") ? "QuestNew" : "", fields24To32, version));
    }
    return w.bytes();
}

std::string generalMessage() { return win1251(kGeneralMessage); }

struct VersionCase {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class SoundVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SoundVersions, WritesVersionOneExactly) {
    const Conversion result = convertInProcess(convertSounds, GetParam().input);
    EXPECT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundVersions,
    ::testing::Values(
        VersionCase{"Version1Unchanged", soundsFile(1, kSounds), soundsFile(1, kSounds)},
        VersionCase{"Version1NoSounds", soundsFile(1, {}), soundsFile(1, {})},
        VersionCase{"Version1BytesBehindLastSoundIgnored", soundsFile(1, kSounds) + "xyz", soundsFile(1, kSounds)},
        VersionCase{"Version2DefaultTail", soundsFile(2, kSounds), soundsFile(1, kSounds)},
        VersionCase{"Version2NoSounds", soundsFile(2, {}), soundsFile(1, {})},
        VersionCase{"Version3DefaultTail", soundsFile(3, kSounds), soundsFile(1, kSounds)},
        VersionCase{"Version2IntFirstTail", soundsFile(2, kSounds, kIntFirstFields24To32), soundsFile(1, kSounds)},
        VersionCase{"Version3IntFirstTail", soundsFile(3, kSounds, kIntFirstFields24To32), soundsFile(1, kSounds)},
        VersionCase{"Version2TextFirstTail", soundsFile(2, kSounds, kTextFirstFields24To32), soundsFile(1, kSounds)},
        VersionCase{"Version3TextFirstTail", soundsFile(3, kSounds, kTextFirstFields24To32), soundsFile(1, kSounds)}),
    [](const auto& info) { return info.param.name; });

// The sample's version 3 sound list against the version 1 bytes written by
// hand for its full conversion.
TEST(Sounds, SampleConvertsToItsExpectedVersion1) {
    const std::string sample = std::string(W3X126_SOURCE_DIR) + "/samples/sample132";
    const std::string input = mapbuilder::encodeDescription(mapbuilder::readFileBytes(sample + "/map/war3map.w3s.desc"));
    const std::string expected =
        mapbuilder::encodeDescription(mapbuilder::readFileBytes(sample + "/expected-full/war3map.w3s.desc"));
    const Conversion result = convertInProcess(convertSounds, input);
    EXPECT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, expected));
}

// The model that the check report reads after readSounds: the version as
// read, the sounds, and which order read the tails.
struct ModelCase {
    const char* name;
    std::string input;
    std::int32_t version;
    SoundTailOrder order;
    std::int32_t field27Int;
    std::string field27Or28Text;
    std::string field27Text;  // IntFirst: the text after a field 27 that is not 0
    std::string facialSetPath;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class SoundModelAfterRead : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SoundModelAfterRead, HoldsTheFileUntilConverted) {
    const ModelCase& c = GetParam();
    CStreamReader stream(c.input);
    readSounds(stream);
    const SoundModel& m = soundModel();
    EXPECT_EQ(m.formatVersion, c.version);
    EXPECT_EQ(m.tailOrder, c.order);
    ASSERT_EQ(m.sounds.size(), kSounds.size());
    EXPECT_EQ(m.sounds[0].filePath, "Sound/Interface/QuestNew.flac");
    EXPECT_EQ(m.sounds[2].name, "gg_snd_Drums");
    if (c.version >= 2) {
        const SoundTail& t = m.sounds[0].tail;
        EXPECT_EQ(t.nameAgain, "gg_snd_QuestNew");
        EXPECT_EQ(t.label, "QuestNew");
        EXPECT_EQ(t.filePathAgain, "Sound/Interface/QuestNew.flac");
        EXPECT_EQ(t.unknownInt, c.field27Int);
        EXPECT_EQ(t.unknownText, c.field27Or28Text);
        EXPECT_EQ(t.unknownIntText, c.field27Text);
        EXPECT_EQ(t.facialAnimationSetFilePath, c.facialSetPath);
        EXPECT_EQ(t.unknown33, c.version == 3 ? 1 : 0);
        EXPECT_EQ(m.sounds[2].tail.label, "");
    }

    CStreamReader again(c.input);
    convertSounds(again);
    EXPECT_TRUE(soundModel().sounds.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundModelAfterRead,
    ::testing::Values(ModelCase{"Version1", soundsFile(1, kSounds), 1, SoundTailOrder::IntFirst, 0, "", "", ""},
                      ModelCase{"Version3Default", soundsFile(3, kSounds), 3, SoundTailOrder::IntFirst, 0, "", "", ""},
                      ModelCase{"Version2IntFirst", soundsFile(2, kSounds, kIntFirstFields24To32), 2,
                                SoundTailOrder::IntFirst, 5, "u28", "after 27", "Faces/Set.fsx"},
                      ModelCase{"Version3TextFirst", soundsFile(3, kSounds, kTextFirstFields24To32), 3,
                                SoundTailOrder::TextFirst, 9, "t27", "", "Faces/Set.fsx"}),
    [](const auto& info) { return info.param.name; });

// A damaged file and how it came about.
struct DamageCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SoundDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SoundDamage, StopsWithGeneralMessage) {
    const Conversion result = convertInProcess(convertSounds, GetParam().bytes);
    EXPECT_EQ(result.stopped, generalMessage());
}

std::string withVersion(std::string file, std::int32_t version) {
    return ByteWriter().i32(version).bytes() + file.substr(4);
}

std::string withCount(std::string file, std::int32_t count) {
    return file.substr(0, 4) + ByteWriter().i32(count).bytes() + file.substr(8);
}

// A default tail whose field 27 claims a text behind it that is not there:
// the IntFirst order runs out of data, and the TextFirst order reads field 27
// as a text that swallows field 28's bytes.
const std::string kNeitherOrderFields24To32 =
    ByteWriter().i32(-1).text("").i32(-1).i32(3).text("").text("").text("").text("").text("").bytes();

// One version 3 record whose field 21 is not its name.
std::string nameNotRepeated() {
    ByteWriter w;
    w.i32(3).i32(1);
    commonFields(w, kSounds[2]).text("gg_snd_Other").text("").text(kSounds[2].path).raw(kDefaultFields24To32).i32(1);
    return w.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundDamage,
    ::testing::Values(DamageCase{"Empty", ""}, DamageCase{"VersionOnly", ByteWriter().i32(1).bytes()},
                      DamageCase{"CutInsideVersion", "\x01\x00"},
                      DamageCase{"Version0", withVersion(soundsFile(1, kSounds), 0)},
                      DamageCase{"Version4", withVersion(soundsFile(3, kSounds), 4)},
                      DamageCase{"VersionMinus1", withVersion(soundsFile(1, kSounds), -1)},
                      // A version 1 file labelled 2: the first tail reads
                      // into the next record.
                      DamageCase{"Version1LabelledVersion2", withVersion(soundsFile(1, kSounds), 2)},
                      DamageCase{"Version3LabelledVersion2", withVersion(soundsFile(3, kSounds), 2)},
                      DamageCase{"NegativeCount", withCount(soundsFile(1, kSounds), -1)},
                      DamageCase{"HugeCount", withCount(soundsFile(2, kSounds), 2000000000)},
                      // Three records' bytes, four claimed: the count passes
                      // the size test, the fourth record is missing.
                      DamageCase{"CountOneTooMany", withCount(soundsFile(1, kSounds), 4)},
                      DamageCase{"Version3CountOneTooMany", withCount(soundsFile(3, kSounds), 4)},
                      // Version 2 and 3 records are read to the exact end.
                      DamageCase{"Version2BytesBehindLastSound", soundsFile(2, kSounds) + std::string(1, '\0')},
                      DamageCase{"Version3BytesBehindLastSound", soundsFile(3, kSounds) + "xyz"},
                      DamageCase{"Version2NeitherOrderFits", soundsFile(2, kSounds, kNeitherOrderFields24To32)},
                      DamageCase{"Version3NameNotRepeated", nameNotRepeated()}),
    [](const auto& info) { return info.param.name; });

// Every cut of a file of each version stops the run: inside the header, the
// common fields, a text, the tail, field 33, and a final text without its
// zero byte. With tails other than the usual one, some cuts of a version 2 or
// 3 file are read to their exact end by the other order; the repeated name
// and path of the record after a misread tail are what reject them.
TEST(Sounds, EveryCutStopsTheRun) {
    for (std::int32_t version : {1, 2, 3}) {
        for (const std::string& fields : {kDefaultFields24To32, kIntFirstFields24To32, kTextFirstFields24To32}) {
            const std::string file = soundsFile(version, {kSounds[0], kSounds[2]}, fields);
            for (std::size_t cut = 1; cut <= file.size(); ++cut) {
                SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(cut) + " bytes cut of " +
                             std::to_string(file.size()));
                const Conversion result = convertInProcess(convertSounds, file.substr(0, file.size() - cut));
                EXPECT_EQ(result.stopped, generalMessage());
            }
            if (version == 1) break;  // the tail bytes play no part
        }
    }
}

struct PathCase {
    const char* path;
    bool builtIn;
};

TEST(Sounds, BuiltIn132AssetPaths) {
    const PathCase cases[] = {
        {"Sound/Interface/QuestNew.flac", true},
        {"Buildings/Human/AltarOfKings/AltarOfKingsWhat1.flac", true},
        {"Sound/Music/mp3Music/Credits.FLAC", true},
        {"Sound\\Interface\\QuestNew.wav", false},
        {"Sound/Interface/QuestNew.wav", false},
        {"Sound\\Interface\\QuestNew.flac", false},
        {"war3mapImported\\voice/line.flac", false},
        {"QuestNew.flac", false},
        {"Sound/Interface/QuestNew.flac.wav", false},
        {"Sound/Interface/QuestNewflac", false},
        {".flac", false},
        {"", false},
    };
    for (const PathCase& c : cases) EXPECT_EQ(isBuiltIn132AssetPath(c.path), c.builtIn) << c.path;
}

}  // namespace
}  // namespace w3x::testing
