// The object data files of format 3 and their skin files, brought to format
// 2: each kind merged with its skin file and read back (by the object data
// reader and, for units, by the plain run's reader) to its last byte; the
// formats a pair may mix; every damaged or unpaired file, and every cut.

#include "objects/object_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapinfo/unit_object_data.h"
#include "support/bytes_match.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;

const std::string kZeroId(4, '\0');

// One modification's bytes. The level and data column are written for the
// kinds that have them; `value` is the value's bytes as the type needs them.
std::string mod(ObjectDataKind kind, std::string_view field, std::int32_t type, const std::string& value,
                std::int32_t level = 0, std::int32_t column = 0, std::string_view end = "\0\0\0\0") {
    ByteWriter w;
    w.id(field).i32(type);
    if (hasLevelAndColumn(kind)) w.i32(level).i32(column);
    w.raw(value).id(end);
    return w.bytes();
}

std::string intValue(std::int32_t v) { return ByteWriter().i32(v).bytes(); }
std::string realBits(std::uint32_t bits) { return ByteWriter().f32bits(bits).bytes(); }
std::string textValue(std::string_view v) { return ByteWriter().text(v).bytes(); }

struct Object {
    std::string baseId;
    std::string newId;
    std::vector<std::string> mods;
};

struct Tables {
    std::vector<Object> original;
    std::vector<Object> custom;
};

// A file of `format`: format 3 objects carry set count 1 and set flag 0.
std::string objectFile(std::int32_t format, const Tables& tables, const std::string& behind = "") {
    ByteWriter w;
    w.i32(format);
    for (const std::vector<Object>* table : {&tables.original, &tables.custom}) {
        w.i32(static_cast<std::int32_t>(table->size()));
        for (const Object& o : *table) {
            w.id(o.baseId).id(o.newId);
            if (format == 3) w.i32(1).i32(0);
            w.i32(static_cast<std::int32_t>(o.mods.size()));
            for (const std::string& m : o.mods) w.raw(m);
        }
    }
    w.raw(behind);
    return w.bytes();
}

// The main file's objects with the skin file's modifications appended.
Tables merged(const Tables& main, const Tables& skin) {
    Tables out = main;
    for (std::size_t i = 0; i < out.original.size(); ++i) {
        for (const std::string& m : skin.original[i].mods) out.original[i].mods.push_back(m);
    }
    for (std::size_t i = 0; i < out.custom.size(); ++i) {
        for (const std::string& m : skin.custom[i].mods) out.custom[i].mods.push_back(m);
    }
    return out;
}

// A pair as the 1.33+ editors write it, for one kind: an original object
// with fields in both files, one with none in either, and a custom object
// whose fields are all in one file. The values cover every type: integers,
// reals whose bit patterns a float conversion would change (a signalling NaN,
// negative zero), an empty text and a text in another code page.
struct KindCase {
    const char* name;
    ObjectDataKind kind;
    const char* originalId;
    const char* otherOriginalId;
    const char* customBaseId;
    const char* customNewId;
    const char* gameplayField;
    const char* skinField;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

Tables mainTables(const KindCase& c) {
    const ObjectDataKind k = c.kind;
    return {{{c.originalId, kZeroId,
              {mod(k, c.gameplayField, 0, intValue(-7), 1, 2), mod(k, c.gameplayField, 1, realBits(0x7fa00001u), 2),
               mod(k, c.gameplayField, 2, realBits(0x80000000u), 3, 1, c.originalId)}},
             {c.otherOriginalId, kZeroId, {}}},
            {{c.customBaseId, c.customNewId, {mod(k, c.gameplayField, 0, intValue(12), 0, 0, c.customNewId)}}}};
}

Tables skinTables(const KindCase& c) {
    const ObjectDataKind k = c.kind;
    return {{{c.originalId, kZeroId, {mod(k, c.skinField, 3, textValue("\xcf\xe5\xf5\xee\xf2\xe8\xed\xe5\xf6"), 1)}},
             {c.otherOriginalId, kZeroId, {}}},
            {{c.customBaseId, c.customNewId, {mod(k, c.skinField, 3, textValue("")), mod(k, c.skinField, 3,
                                                                                       textValue("Art\\x.blp"), 2, 4)}}}};
}

const KindCase kKinds[] = {
    {"Units", ObjectDataKind::Units, "hfoo", "hpea", "hkni", "h000", "uhpm", "unam"},
    {"Items", ObjectDataKind::Items, "ratf", "ckng", "bspd", "I000", "igol", "ides"},
    {"Destructables", ObjectDataKind::Destructables, "LTlt", "ATtr", "DTrx", "B000", "bhps", "bfil"},
    {"Doodads", ObjectDataKind::Doodads, "LOtr", "ZPsh", "YOsw", "D000", "dmas", "dfil"},
    {"Abilities", ObjectDataKind::Abilities, "AHbz", "AHtb", "AOsh", "A000", "Hbz1", "atp1"},
    {"Buffs", ObjectDataKind::Buffs, "BHbd", "BHtb", "BOsh", "B001", "fefl", "ftip"},
    {"Upgrades", ObjectDataKind::Upgrades, "Rhme", "Rhar", "Rhla", "R000", "gba1", "gnam"},
};

// The reader takes every byte of `bytes` and sees format 2.
void expectReadsWhole(const std::string& bytes, ObjectDataKind kind) {
    CStreamReader stream(bytes);
    const ObjectDataFile file = readObjectData(stream, kind);
    EXPECT_EQ(file.formatVersion, kObjectDataFormat2);
    EXPECT_FALSE(stream.fail());
    EXPECT_EQ(stream.bytesLeft(), 0u);
}

Conversion convert(const std::string& main, const std::optional<std::string>& skin, ObjectDataKind kind) {
    return convertInProcess(
        [&](CStreamReader& stream) { convertObjectDataToFormat2(stream, skin ? &*skin : nullptr, kind); }, main);
}

class ObjectDataKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ObjectDataKinds, SkinFileMergedIntoFormat2) {
    const KindCase& c = GetParam();
    const Conversion result =
        convert(objectFile(3, mainTables(c), "behind the tables"), objectFile(3, skinTables(c)), c.kind);
    ASSERT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, objectFile(2, merged(mainTables(c), skinTables(c)))));
    expectReadsWhole(result.output, c.kind);
}

TEST_P(ObjectDataKinds, WithoutSkinFileSetHeadersDropped) {
    const KindCase& c = GetParam();
    const Conversion result = convert(objectFile(3, mainTables(c)), std::nullopt, c.kind);
    ASSERT_EQ(result.stopped, "");
    EXPECT_TRUE(bytesMatch(result.output, objectFile(2, mainTables(c))));
}

// The one reader and writer of the layout: a file comes back in the format
// it was read in, byte for byte.
TEST_P(ObjectDataKinds, WrittenBackInItsOwnFormat) {
    const KindCase& c = GetParam();
    for (const std::int32_t format : {2, 3}) {
        const std::string file = objectFile(format, merged(mainTables(c), skinTables(c)));
        CStreamReader stream(file + "behind the tables");
        const ObjectDataFile data = readObjectData(stream, c.kind);
        writeObjectData(stream, data);
        EXPECT_TRUE(bytesMatch(stream.contents(), file)) << "format " << format;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectDataKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return info.param.name; });

// The merged unit file is what the plain run's converter reads next.
TEST(ObjectDataUnits, MergedFileReadWholeByUnitReader) {
    const KindCase& c = kKinds[0];
    const Conversion result = convert(objectFile(3, mainTables(c)), objectFile(3, skinTables(c)), c.kind);
    ASSERT_EQ(result.stopped, "");
    CStreamReader stream(result.output);
    readUnitObjectData(stream);
    EXPECT_FALSE(stream.fail());
    EXPECT_EQ(stream.bytesLeft(), 0u);
    ASSERT_EQ(unitObjectData.standardObjects.size(), 2u);
    ASSERT_EQ(unitObjectData.standardObjects[0].modifications.size(), 4u);
    EXPECT_EQ(unitObjectData.standardObjects[0].modifications[3].modId, "unam");
    EXPECT_EQ(unitObjectData.customObjects.at(0).modifications.size(), 3u);
    unitObjectData = UnitObjectData{};
}

// Each file of a pair is read in the format it states; a format 2 file
// alone comes back as it is.
struct FormatCase {
    const char* name;
    std::int32_t mainFormat;
    std::optional<std::int32_t> skinFormat;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class ObjectDataFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ObjectDataFormats, MergedWhateverEachFileStates) {
    const FormatCase& c = GetParam();
    const KindCase& k = kKinds[4];  // abilities: level and column
    std::optional<std::string> skin;
    if (c.skinFormat) skin = objectFile(*c.skinFormat, skinTables(k));
    const Conversion result = convert(objectFile(c.mainFormat, mainTables(k)), skin, k.kind);
    ASSERT_EQ(result.stopped, "");
    const Tables expected = c.skinFormat ? merged(mainTables(k), skinTables(k)) : mainTables(k);
    EXPECT_TRUE(bytesMatch(result.output, objectFile(2, expected)));
}

INSTANTIATE_TEST_SUITE_P(Formats, ObjectDataFormats,
                         ::testing::Values(FormatCase{"Format2MainFormat3Skin", 2, 3},
                                           FormatCase{"Format3MainFormat2Skin", 3, 2},
                                           FormatCase{"Format2BothFiles", 2, 2},
                                           FormatCase{"Format2Alone", 2, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// Files that stop the conversion with the general message.
struct DamageCase {
    const char* name;
    std::string main;
    std::optional<std::string> skin;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const KindCase& kUnitsCase = kKinds[0];

// A format 3 file of one original object with `setCount`, `setFlag` and a
// modification list as given, the custom table empty.
std::string oneObjectFile(std::int32_t setCount, std::int32_t setFlag, std::int32_t modCount,
                          const std::string& mods) {
    return ByteWriter().i32(3).i32(1).id("hfoo").id(kZeroId).i32(setCount).i32(setFlag).i32(modCount).raw(mods)
        .i32(0).bytes();
}

std::vector<DamageCase> damageCases() {
    const ObjectDataKind u = ObjectDataKind::Units;
    const std::string hp = mod(u, "uhpm", 0, intValue(5));
    const std::string main = objectFile(3, mainTables(kUnitsCase));
    const std::string skin = objectFile(3, skinTables(kUnitsCase));
    const std::string padding(64, '\0');

    Tables skinReordered = skinTables(kUnitsCase);
    std::swap(skinReordered.original[0], skinReordered.original[1]);
    Tables skinOtherNewId = skinTables(kUnitsCase);
    skinOtherNewId.custom[0].newId = "h001";
    Tables skinOtherBaseId = skinTables(kUnitsCase);
    skinOtherBaseId.original[1].baseId = "hpeb";
    Tables skinExtraCustom = skinTables(kUnitsCase);
    skinExtraCustom.custom.push_back({"hfoo", "h002", {}});
    Tables skinOneTable = skinTables(kUnitsCase);
    skinOneTable.custom.push_back(skinOneTable.original[1]);
    skinOneTable.original.pop_back();

    return {
        {"SetCountZero", oneObjectFile(0, 0, 1, hp), std::nullopt},
        {"SetCountTwo", oneObjectFile(2, 0, 1, hp + ByteWriter().i32(0).i32(1).bytes() + hp), std::nullopt},
        {"SetCountNegative", oneObjectFile(-1, 0, 1, hp), std::nullopt},
        {"SetFlagOne", oneObjectFile(1, 1, 1, hp), std::nullopt},
        // The first object's set flag: behind the format, the count, two ids
        // and the set count.
        {"SetFlagInSkinFile", main, std::string(skin).replace(20, 4, std::string("\x01\0\0\0", 4))},
        {"FormatOne", ByteWriter().i32(1).i32(0).i32(0).bytes(), std::nullopt},
        {"FormatFour", ByteWriter().i32(4).i32(0).i32(0).bytes(), std::nullopt},
        {"FormatNegative", ByteWriter().i32(-3).i32(0).i32(0).bytes(), std::nullopt},
        {"SkinFormatOne", main, ByteWriter().i32(1).i32(0).i32(0).bytes()},
        {"SkinEmpty", main, ""},
        {"ValueTypeFour", oneObjectFile(1, 0, 1, mod(u, "uhpm", 4, intValue(5))) + padding, std::nullopt},
        {"ValueTypeNegative", oneObjectFile(1, 0, 1, mod(u, "uhpm", -1, intValue(5))) + padding, std::nullopt},
        {"ValueTypeInSkinFile", objectFile(3, {{{"hfoo", kZeroId, {}}}, {}}),
         objectFile(3, {{{"hfoo", kZeroId, {mod(u, "unam", 7, "")}}}, {}}) + padding},
        {"ObjectCountNegative", ByteWriter().i32(3).i32(-1).bytes() + padding, std::nullopt},
        {"ObjectCountTooLarge", ByteWriter().i32(3).i32(4).bytes() + padding, std::nullopt},
        {"CustomCountTooLarge", ByteWriter().i32(3).i32(0).i32(INT32_MAX).bytes() + padding, std::nullopt},
        {"ModCountNegative", oneObjectFile(1, 0, -1, "") + padding, std::nullopt},
        {"ModCountTooLarge", oneObjectFile(1, 0, 6, padding.substr(0, 48)), std::nullopt},
        {"SkinObjectCountTooLarge", main, ByteWriter().i32(3).i32(100).bytes() + padding},
        {"SkinOrderDiffers", main, objectFile(3, skinReordered)},
        {"SkinNewIdDiffers", main, objectFile(3, skinOtherNewId)},
        {"SkinBaseIdDiffers", main, objectFile(3, skinOtherBaseId)},
        {"SkinHasMoreObjects", main, objectFile(3, skinExtraCustom)},
        {"SkinObjectInOtherTable", main, objectFile(3, skinOneTable)},
        {"SkinHasNoObjects", main, objectFile(3, {})},
    };
}

class ObjectDataDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ObjectDataDamage, StopsWithGeneralMessage) {
    const DamageCase& c = GetParam();
    EXPECT_EQ(convert(c.main, c.skin, ObjectDataKind::Units).stopped, generalMessage());
}

INSTANTIATE_TEST_SUITE_P(Damage, ObjectDataDamage, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return info.param.name; });

// Every cut of the main file, and of the skin file beside a whole main file,
// for a kind without and one with level and column.
TEST(ObjectDataCuts, EveryCutStops) {
    for (const KindCase& c : {kKinds[0], kKinds[4]}) {
        const std::string main = objectFile(3, mainTables(c));
        const std::string skin = objectFile(3, skinTables(c));
        for (std::size_t length = 0; length < main.size(); ++length) {
            ASSERT_EQ(convert(main.substr(0, length), skin, c.kind).stopped, generalMessage())
                << c.name << " main cut at " << length;
        }
        for (std::size_t length = 0; length < skin.size(); ++length) {
            ASSERT_EQ(convert(main, skin.substr(0, length), c.kind).stopped, generalMessage())
                << c.name << " skin cut at " << length;
        }
    }
}

TEST(ObjectDataEntries, KindOfEntryName) {
    const struct {
        const char* name;
        std::optional<ObjectDataKind> kind;
    } cases[] = {
        {"war3map.w3u", ObjectDataKind::Units},
        {"war3mapSkin.w3u", ObjectDataKind::Units},
        {"WAR3MAPSKIN.W3T", ObjectDataKind::Items},
        {"War3Map.w3b", ObjectDataKind::Destructables},
        {"war3mapSkin.w3d", ObjectDataKind::Doodads},
        {"war3map.w3a", ObjectDataKind::Abilities},
        {"war3mapskin.w3h", ObjectDataKind::Buffs},
        {"war3map.w3q", ObjectDataKind::Upgrades},
        {"war3mapSkin.txt", std::nullopt},
        {"war3map.w3i", std::nullopt},
        {"war3map.w3", std::nullopt},
        {"war3map.w3uu", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(objectDataKindOf(c.name), c.kind) << c.name;
}

TEST(ObjectDataEntries, StepForWhatTheArchiveHolds) {
    const struct {
        bool mainPresent;
        std::int32_t mainFormat;
        bool skinPresent;
        ObjectDataStep step;
    } cases[] = {
        {false, 0, false, ObjectDataStep::LeaveAsIs},
        {true, 2, false, ObjectDataStep::LeaveAsIs},
        {true, 1, false, ObjectDataStep::LeaveAsIs},
        {true, 3, false, ObjectDataStep::ConvertToFormat2},
        {true, 3, true, ObjectDataStep::ConvertToFormat2},
        {true, 2, true, ObjectDataStep::ConvertToFormat2},
        {false, 0, true, ObjectDataStep::StopLoneSkinFile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(objectDataStepFor(c.mainPresent, c.mainFormat, c.skinPresent), c.step)
            << c.mainPresent << " " << c.mainFormat << " " << c.skinPresent;
    }
    EXPECT_EQ(convertInProcess([](CStreamReader&) { stopForLoneSkinFile(); }, "").stopped, generalMessage());
}

}  // namespace
}  // namespace w3x::testing
