// war3map.doo in-process: each input layout against the exact 1.26 bytes, and
// damaged files.

#include "placement/doodads.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "support/byte_difference.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;
using DropSets = std::vector<std::vector<std::pair<std::string, std::int32_t>>>;

// Builds doodad files in memory, runs convertDoodads on them through runConverter and compares the
// output with bytes made by the same ByteWriter. One list of Doodad values serves both sides:
// appendDoodad writes it in the input layout and again as format 8 without skin ids, after the
// fields that the conversion changes have been replaced. The damage cases instead put a header and
// a partial record together by hand and expect the run to stop with the general message. The field
// order therefore lives in both appendDoodad and recordStart, and a change to it has to reach
// both.
constexpr std::uint32_t kOneAndHalf = 0x3fc00000u;

// One doodad record, field by field; the defaults are a plain tree.
struct Doodad {
    std::string typeId = "LTlt";
    std::int32_t variation = 0;
    // Held as bit patterns rather than floats, so that a NaN or a negative zero reaches the input
    // and the expected bytes unchanged. The default 0x3fc00000 is 1.5.
    std::array<std::uint32_t, 7> floatBits = {kOneAndHalf, 0, 0, 0, kOneAndHalf, kOneAndHalf, kOneAndHalf};
    std::uint8_t flags = 2;
    std::uint8_t life = 100;
    std::uint8_t writtenLife = 100;  // what the converted record holds
    std::int32_t itemTable = -1;
    DropSets dropSets = {};
    std::int32_t creation = 0;
};

// Negative zero compares equal to zero, and loading a signalling NaN as a float can set its quiet
// bit on some processors, turning 0x7f800001 into 0x7fc00001. A converter that does not keep the
// exact bits shows up through these values.
constexpr std::uint32_t kNegativeZero = 0x80000000u;
constexpr std::uint32_t kQuietNanPayload = 0x7fc12345u;
constexpr std::uint32_t kSignallingNan = 0x7f800001u;

// `skinId` empty: the record has none. `itemData` false: a format 7 record.
void appendDoodad(ByteWriter& w, const Doodad& d, const std::string& skinId, bool itemData) {
    // The smallest format 8 record takes 50 bytes: 8 for id and variation, 28 for the floats, 2
    // for flags and life, 8 for item table and set count, 4 for the creation number. A skin id
    // adds 4 between floats and flags; format 7 lacks the 8 bytes of item data, which leaves 42.
    w.id(d.typeId).i32(d.variation);
    for (std::uint32_t bits : d.floatBits) w.f32bits(bits);
    if (!skinId.empty()) w.id(skinId);
    w.u8(d.flags).u8(d.life);
    if (itemData) {
        w.i32(d.itemTable).i32(static_cast<std::int32_t>(d.dropSets.size()));
        // An empty set still writes its own count, so it takes 4 bytes and must be read as a set,
        // not skipped.
        for (const auto& set : d.dropSets) {
            w.i32(static_cast<std::int32_t>(set.size()));
            for (const auto& [itemId, chance] : set) w.id(itemId).i32(chance);
        }
    }
    w.i32(d.creation);
}

void appendSpecials(ByteWriter& w, std::int32_t version, bool withRecords) {
    w.i32(version);
    if (!withRecords) {
        w.i32(0);
        return;
    }
    // Each special record is an id and three integers, 16 bytes. The negative and the largest
    // value have to come out as they went in.
    w.i32(2).id("D00a").i32(7).i32(-3).i32(0x7fffffff).id("YOlb").i32(0).i32(1).i32(2);
}

struct LifeByte {
    std::uint8_t stored;
    std::uint8_t written;
};

// One doodad per life byte. The first also carries two drop sets (one of
// them empty) and the odd floats; the others are the smallest records of
// their layout.
std::vector<Doodad> withLives(const std::vector<LifeByte>& lives) {
    std::vector<Doodad> doodads;
    for (std::size_t i = 0; i < lives.size(); ++i) {
        // Variation and creation number follow the index, so a lost, repeated or swapped record
        // changes the bytes.
        Doodad d{.variation = static_cast<std::int32_t>(i),
                 .life = lives[i].stored,
                 .writtenLife = lives[i].written,
                 .creation = 100 + static_cast<std::int32_t>(i)};
        // The long record comes first on purpose of position: the next one is read from the right
        // offset only if both drop sets, the empty one included, were consumed in full.
        if (i == 0) {
            d.floatBits = {kNegativeZero, kQuietNanPayload, kSignallingNan, 0xbf800000u, 0x00000001u, kOneAndHalf,
                           0xffffffffu};
            d.itemTable = 3;
            d.dropSets = {{{"ratf", 40}, {"rde1", 60}}, {}};
        }
        doodads.push_back(d);
    }
    return doodads;
}

// Each of these sets is 4 bytes long, just its zero count.
DropSets emptyDropSets(std::size_t n) { return DropSets(n); }
// A single set whose n items take 8 bytes each, an id and a chance.
DropSets oneDropSetOf(std::size_t n) { return {std::vector<std::pair<std::string, std::int32_t>>(n, {"ratf", 5})}; }

struct LayoutCase {
    const char* name;
    std::int32_t gameVersion;
    std::string magic;
    std::int32_t formatVersion;
    std::int32_t subVersion;
    std::int32_t specialVersion;
    std::vector<Doodad> doodads;
    bool specials;
    std::string trailing;  // bytes behind the last record
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class DoodadLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DoodadLayouts, WritesVersion8Layout) {
    const LayoutCase& c = GetParam();
    // Skin ids are present from game version 132 on; 131 and 132 both have cases, so the boundary
    // is covered from either side.
    const bool skins = c.gameVersion >= 132;
    const bool itemData = c.formatVersion == 8;
    const std::vector<Doodad>& doodads = c.doodads;

    ByteWriter input;
    input.raw(c.magic).i32(c.formatVersion).i32(c.subVersion).i32(static_cast<std::int32_t>(doodads.size()));
    for (const Doodad& d : doodads) appendDoodad(input, d, skins ? "skn1" : "", itemData);
    appendSpecials(input, c.specialVersion, c.specials);
    // Nothing matching these bytes is added to the expected file, so the converter has to drop
    // whatever follows the special section.
    input.raw(c.trailing);

    ByteWriter expected;
    expected.raw("W3do").i32(8).i32(11).i32(static_cast<std::int32_t>(doodads.size()));
    // Taken by value, because the fields are overwritten for the expected record while the case
    // itself stays as it is.
    for (Doodad out : doodads) {
        out.life = out.writtenLife;
        // The first doodad of withLives holds item table 3 and two sets, but a format 7 input
        // never contained them. The output must then have table -1 and a set count of 0.
        if (!itemData) {
            out.itemTable = -1;
            out.dropSets.clear();
        }
        appendDoodad(expected, out, "", true);
    }
    // The special version is written as 0 whatever the input held, for example 3, while the
    // special records are kept.
    appendSpecials(expected, 0, c.specials);

    const Conversion result = runConverter(convertDoodads, input.bytes(), c.gameVersion);
    EXPECT_EQ(result.stopped, "");
    EXPECT_EQ(hex(result.output), hex(expected.bytes()));
}

// The rescaled values are stored * 100 / 255 rounded down: 128 gives 50.19 and so 50, 127 gives
// 49.8 and so 49, 101 gives 39.6 and so 39. From 100 down the byte is already a percentage and
// stays.
const std::vector<LifeByte> kRescaled = {{255, 100}, {128, 50}, {127, 49}, {101, 39},
                                         {100, 100}, {50, 50},  {2, 2},    {0, 0}};
const std::vector<LifeByte> kCopied = {{255, 255}, {128, 128}, {127, 127}, {101, 101},
                                       {100, 100}, {50, 50},   {2, 2},     {0, 0}};

// The rule itself, on every byte of the table above.
TEST(DoodadLife, RescalesOnlyAbove100) {
    // The cast makes a failure print the byte as a number; a std::uint8_t would be streamed as a
    // character.
    for (const LifeByte& life : kRescaled) EXPECT_EQ(lifePercent126(life.stored), life.written) << int{life.stored};
}

// The list lengths leave no slack for a size estimate that is too high. With 16 dropped items, 140
// bytes follow the item count: 128 for the items, 4 for the creation number and 8 for the special
// section. Reckoning 9 bytes an item instead of 8 would ask for 144 and refuse a good file.
INSTANTIATE_TEST_SUITE_P(
    Doodads, DoodadLayouts,
    ::testing::Values(
        // Life above 100 is no percentage and is rescaled from 0..255.
        LayoutCase{"Game132DropsSkinsAndRescalesLifeAbove100", 132, "W3do", 8, 11, 0, withLives(kRescaled), true,
                   ""},
        LayoutCase{"Game131HasNoSkinsAndCopiesLife", 131, "W3do", 8, 11, 0, withLives(kCopied), true, ""},
        LayoutCase{"Format7GainsEmptyItemData", 0, "W3do", 7, 9, 0, withLives(kCopied), true, ""},
        LayoutCase{"Format7AtGame132", 132, "W3do", 7, 9, 0, withLives(kRescaled), false, ""},
        LayoutCase{"OtherMagicSubVersionAndSpecialVersionRewritten", 0, "XXXX", 8, 5, 3, withLives(kCopied), true,
                   "trailing bytes"},
        // Lists as long as the bytes left allow at the smallest size of their
        // records: no count may be refused.
        LayoutCase{"SmallestRecordsAtGame132", 132, "W3do", 8, 11, 0, std::vector<Doodad>(10), false, ""},
        LayoutCase{"SmallestFormat7Records", 0, "W3do", 7, 9, 0, std::vector<Doodad>(10), false, ""},
        LayoutCase{"ManyEmptyDropSets", 0, "W3do", 8, 11, 0, {Doodad{.dropSets = emptyDropSets(16)}}, false, ""},
        LayoutCase{"ManyDroppedItems", 0, "W3do", 8, 11, 0, {Doodad{.dropSets = oneDropSetOf(16)}}, false, ""}),
    [](const auto& info) { return info.param.name; });

// No doodads: the 16-byte header, then the special section.
TEST(Doodads, EmptyListsAreHeaderThenSpecialSection) {
    ByteWriter input;
    input.raw("W3do").i32(8).i32(11).i32(0).i32(0).i32(0);
    const Conversion result = runConverter(convertDoodads, input.bytes(), 132);
    // Spelled out as text, so this expectation does not depend on ByteWriter and also pins the
    // little-endian order: 11 is 0b000000. The last two groups are the special version and count.
    EXPECT_EQ(hex(result.output), "5733646f 08000000 0b000000 00000000 00000000 00000000");
}

// Header of a format 8 file with `count` doodads.
ByteWriter header(std::int32_t count) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(count);
    return w;
}

// A complete doodad record at game version 0 up to its item data.
ByteWriter recordStart() {
    // Ends after the item table number, 42 bytes in, so the next integer a case appends is read as
    // the drop set count.
    ByteWriter w;
    w.id("LTlt").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    w.u8(2).u8(100).i32(-1);
    return w;
}

const std::string kEmptySpecials = ByteWriter().i32(0).i32(0).bytes();

class DoodadDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DoodadDamage, StopsWithGeneralMessage) {
    const Conversion result = runConverter(convertDoodads, GetParam().bytes, GetParam().gameVersion);
    EXPECT_EQ(result.stopped, generalMessage());
}

// In ItemCountBeyondData three items need 24 bytes, but only 20 follow the count. NoSpecialSection
// ends right after a complete doodad, and SpecialRecordCut holds 12 of the 16 bytes of its record.
INSTANTIATE_TEST_SUITE_P(
    Doodads, DoodadDamage,
    ::testing::Values(
        DamageCase{"NegativeDoodadCount", 0, header(-1).raw(kEmptySpecials).bytes()},
        DamageCase{"HugeDoodadCount", 0, header(2000000000).raw(kEmptySpecials).bytes()},
        DamageCase{"NoDoodadCount", 0, ByteWriter().raw("W3do").i32(8).i32(11).bytes()},
        // One record of 50 bytes and the special section cannot hold two.
        DamageCase{"CountBeyondRecords", 0,
                   header(2).append(recordStart()).i32(0).i32(7).raw(kEmptySpecials).bytes()},
        DamageCase{"NegativeDropSetCount", 0,
                   header(1).append(recordStart()).i32(-1).i32(7).raw(kEmptySpecials).bytes()},
        DamageCase{"NegativeItemCount", 0,
                   header(1).append(recordStart()).i32(1).i32(-5).i32(7).raw(kEmptySpecials).bytes()},
        DamageCase{"ItemCountBeyondData", 0,
                   header(1).append(recordStart()).i32(1).i32(3).id("ratf").i32(10).i32(7).raw(kEmptySpecials)
                       .bytes()},
        DamageCase{"NoSpecialSection", 0, header(1).append(recordStart()).i32(0).i32(7).bytes()},
        DamageCase{"NegativeSpecialCount", 0, header(0).i32(0).i32(-2).bytes()},
        DamageCase{"SpecialRecordCut", 0, header(0).i32(0).i32(1).id("D00a").i32(1).i32(2).bytes()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
