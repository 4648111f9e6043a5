// war3mapUnits.doo in-process: player rules, each input layout against the
// exact 1.26 bytes, and damaged files.

#include "placement/units.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "support/byte_difference.h"
#include "support/in_process.h"

namespace w3x::testing {
namespace {

using mapbuilder::ByteWriter;
using DropSets = std::vector<std::vector<std::pair<std::string, std::int32_t>>>;

// Checks convertUnits by writing lists of Unit values to bytes with unitsFile, converting them
// through runConverter and comparing with a second list written in the sub-version 11 layout
// without skin ids. The player tests vary the editor version and edit or leave out records in that
// second list; the layout tests vary game version and sub-version and reset only the fields an
// older input lacks. The damage tests join hand-made pieces of a sub-version 9 record around one
// bad count, or cut bytes off a complete file, and expect the general message. Those pieces repeat
// the field order of appendUnit, so the two have to change together.
constexpr std::uint32_t kOne = 0x3f800000u;
constexpr std::uint32_t kMinusOne = 0xbf800000u;

// One unit record, field by field; the defaults are a plain footman.
struct Unit {
    std::string typeId = "hfoo";
    std::int32_t variation = 0;
    // Bit patterns for 1024, -512, 0, pi and three times 1. Keeping them as integers lets a case
    // hold NaN patterns that must survive bit for bit.
    std::array<std::uint32_t, 7> floatBits = {0x44800000u, 0xc4000000u, 0, 0x40490fdbu, kOne, kOne, kOne};
    std::uint8_t flags = 2;
    std::int32_t player = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::int32_t hitPoints = -1;
    std::int32_t manaPoints = -1;
    std::int32_t itemTable = -1;  // sub-version 11 only
    DropSets dropSets = {};
    std::int32_t gold = 12500;
    std::uint32_t targetAcquisitionBits = kMinusOne;
    std::int32_t heroLevel = 1;
    std::array<std::int32_t, 3> heroAttributes = {0, 0, 0};  // sub-version 11 only
    std::vector<std::pair<std::int32_t, std::string>> inventory = {};
    std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> abilities = {};
    // Selects which of the next four fields appendUnit writes: 0 the four bytes, 1 group and
    // position, 2 the list of choices. The default 3 writes none of them, which gives the shortest
    // record.
    std::int32_t randomKind = 3;
    std::array<std::uint8_t, 4> randomBytes = {0, 0, 0, 0};
    std::int32_t randomGroup = 0;
    std::int32_t randomPosition = 0;
    std::vector<std::pair<std::string, std::int32_t>> randomChoices = {};
    std::int32_t customColor = -1;
    std::int32_t waygate = -1;
    std::int32_t creation = 0;
};

// `skinId` empty: the record has none.
void appendUnit(ByteWriter& w, const Unit& u, const std::string& skinId, bool subVersion11) {
    // With empty lists and random kind 3 a sub-version 9 record takes 91 bytes. Sub-version 11
    // adds 4 for the item table and 12 for the hero attributes, making 107, and a skin id adds 4
    // to either.
    w.id(u.typeId).i32(u.variation);
    for (std::uint32_t bits : u.floatBits) w.f32bits(bits);
    if (!skinId.empty()) w.id(skinId);
    w.u8(u.flags).i32(u.player).u8(u.byte1).u8(u.byte2).i32(u.hitPoints).i32(u.manaPoints);
    // The item table stands before the drop set count. Reading a sub-version 9 record as version
    // 11 would take that count for the table and shift everything after it.
    if (subVersion11) w.i32(u.itemTable);
    w.i32(static_cast<std::int32_t>(u.dropSets.size()));
    for (const auto& set : u.dropSets) {
        w.i32(static_cast<std::int32_t>(set.size()));
        for (const auto& [itemId, chance] : set) w.id(itemId).i32(chance);
    }
    w.i32(u.gold).f32bits(u.targetAcquisitionBits).i32(u.heroLevel);
    if (subVersion11) {
        for (std::int32_t a : u.heroAttributes) w.i32(a);
    }
    w.i32(static_cast<std::int32_t>(u.inventory.size()));
    // Here the number comes before the id, the reverse of drop sets and random choices, though
    // both kinds of entry are 8 bytes long.
    for (const auto& [slot, itemId] : u.inventory) w.i32(slot).id(itemId);
    w.i32(static_cast<std::int32_t>(u.abilities.size()));
    for (const auto& [abilityId, autocast, level] : u.abilities) w.id(abilityId).i32(autocast).i32(level);
    w.i32(u.randomKind);
    // Kinds without a branch, such as 3 and -1, have no data between the kind and the custom
    // colour. Only kind 2 has a length that depends on a count.
    if (u.randomKind == 0) {
        for (std::uint8_t b : u.randomBytes) w.u8(b);
    } else if (u.randomKind == 1) {
        w.i32(u.randomGroup).i32(u.randomPosition);
    } else if (u.randomKind == 2) {
        w.i32(static_cast<std::int32_t>(u.randomChoices.size()));
        for (const auto& [typeId, chance] : u.randomChoices) w.id(typeId).i32(chance);
    }
    w.i32(u.customColor).i32(u.waygate).i32(u.creation);
}

std::string unitsFile(const std::vector<Unit>& units, std::int32_t subVersion, bool skins) {
    ByteWriter w;
    // The count comes from the list, so a converter that removes records must also lower the
    // number in the header to match the expected file.
    w.raw("W3do").i32(8).i32(subVersion).i32(static_cast<std::int32_t>(units.size()));
    for (const Unit& u : units) appendUnit(w, u, skins ? "skn1" : "", subVersion == 11);
    return w.bytes();
}

// ---------------------------------------------------------------------------
// Start locations and player numbers.

constexpr std::int32_t kRemoved = -100;

// One record of a player case, reduced to what the player rules look at; the other fields keep the
// defaults of Unit.
struct Placed {
    const char* typeId;
    std::int32_t player;
    std::int32_t writtenPlayer;  // kRemoved: the record is not written
};

struct PlayerCase {
    const char* name;
    std::int32_t editorVersion;
    std::vector<Placed> records;
};

// GoogleTest prints the parameter of a failing case through this overload, found by its argument's
// namespace; without it the struct would appear as raw bytes.
void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

class UnitPlayers : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(UnitPlayers, PrunesAndRenumbers) {
    const PlayerCase& c = GetParam();
    std::vector<Unit> input;
    std::vector<Unit> expected;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        const Placed& p = c.records[i];
        // The creation number is the index in the input, so the survivors show which records were
        // kept and in what order. In the editor 6060 case 15 records go in and numbers 0, 13 and
        // 14 come out.
        Unit u{.typeId = p.typeId, .player = p.player, .creation = static_cast<std::int32_t>(i)};
        input.push_back(u);
        if (p.writtenPlayer == kRemoved) continue;
        // The input list already holds its own copy with the old number, so this changes the
        // expected record alone.
        u.player = p.writtenPlayer;
        expected.push_back(u);
    }
    // Sub-version 11 at game version 0 is already the output layout, so a difference can come only
    // from the player rules.
    const Conversion result = runConverter(convertUnits, unitsFile(input, 11, false), 0, c.editorVersion);
    EXPECT_EQ(result.stopped, "");
    EXPECT_EQ(hex(result.output), hex(unitsFile(expected, 11, false)));
}

std::vector<Placed> startLocationsOf12To23() {
    std::vector<Placed> records;
    // Twelve neighbouring records that must all go. A loop that removes one and then steps on
    // without looking at the record that moved up would leave every second one in place.
    for (std::int32_t player = 12; player <= 23; ++player) records.push_back({"sloc", player, kRemoved});
    return records;
}

// Joins lists because the generated start locations cannot be spliced into a braced list.
std::vector<Placed> concat(std::vector<std::vector<Placed>> parts) {
    std::vector<Placed> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// From editor version 6060 start locations of players 12 to 23 are removed and other player
// numbers of 12 or more drop by 12, so 13 becomes 1 and 27 becomes 15. The removal has to look at
// the number as read: player 24 becomes 12, and testing that new number would delete a start
// location that stays. The id is matched with its case, so "SLOC" and "Sloc" are renumbered like
// other units.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitPlayers,
    ::testing::Values(
        PlayerCase{"Editor6059KeepsEveryRecordAndNumber",
                   6059,
                   {{"sloc", 12, 12}, {"sloc", 23, 23}, {"hfoo", 13, 13}, {"sloc", 24, 24}, {"nfro", 27, 27}}},
        // Every start location of players 12 to 23, one after the other, so
        // that each moves into the place of the one removed before it.
        PlayerCase{"Editor6060DropsStartLocationsOfPlayers12To23",
                   6060,
                   concat({{{"sloc", 11, 11}}, startLocationsOf12To23(), {{"sloc", 24, 12}, {"hfoo", 0, 0}}})},
        PlayerCase{"LaterEditorLowersEveryOtherPlayerFrom12",
                   6105,
                   {{"hfoo", 13, 1},
                    {"sloc", 24, 12},
                    {"sloc", 0, 0},
                    {"nfro", 27, 15},
                    {"hfoo", 11, 11},
                    {"SLOC", 12, 0},
                    {"Sloc", 20, 8},
                    {"sloc", 22, kRemoved},
                    {"hfoo", 23, 11}}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Layouts.

// A hero that uses every list, with odd floats.
Unit fullUnit() {
    // Two drop sets, one of them empty, two inventory slots, two abilities and two random choices
    // sit ahead of later fields, so a list read at the wrong length spoils the rest. In
    // UnitLayouts a plain unit follows it, which checks that the next record starts at the right
    // offset.
    return Unit{.typeId = "Hpal",
                .variation = 1,
                .floatBits = {0x80000000u, 0x7fc12345u, 0x7f800001u, 0xffffffffu, 0x00000001u, kOne, kMinusOne},
                .flags = 6,
                .player = 3,
                .byte1 = 0xfe,
                .byte2 = 0x01,
                .hitPoints = 650,
                .manaPoints = 255,
                .itemTable = 4,
                .dropSets = {{{"ratf", 40}, {"rde1", 60}}, {}},
                .gold = 0,
                .targetAcquisitionBits = 0x80000000u,
                .heroLevel = 5,
                .heroAttributes = {22, 13, 17},
                .inventory = {{0, "bspd"}, {5, "ankh"}},
                .abilities = {{"AHhb", 1, 2}, {"AHds", 0, 1}},
                .randomKind = 2,
                .randomChoices = {{"hfoo", 30}, {"hkni", 70}},
                .customColor = 7,
                .waygate = 2,
                .creation = 12};
}

Unit randomUnit(std::int32_t kind) {
    // Fills the data of every kind at once, while appendUnit writes only the part that belongs to
    // the given kind. Designated initializers must follow the order of declaration, so moving
    // fields in Unit breaks this function and fullUnit.
    return Unit{.typeId = "uDNR",
                .randomKind = kind,
                .randomBytes = {0x01, 0x02, 0x03, 0xff},
                .randomGroup = 4,
                .randomPosition = 2,
                .randomChoices = {{"hfoo", 100}},
                .creation = kind};
}

// Typed constants let std::vector(40, kDroppedItem) deduce its element type, which a braced pair
// could not. Random choices use the same pair type, so this one serves for them too.
const std::pair<std::string, std::int32_t> kDroppedItem = {"ratf", 5};
const std::pair<std::int32_t, std::string> kInventoryItem = {1, "ankh"};
const std::tuple<std::string, std::int32_t, std::int32_t> kAbility = {"AHhb", 0, 1};

struct LayoutCase {
    const char* name;
    std::int32_t gameVersion;
    std::int32_t subVersion;
    std::vector<Unit> units;
    std::string trailing;  // bytes behind the last record
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UnitLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UnitLayouts, WritesSubVersion11Layout) {
    const LayoutCase& c = GetParam();
    std::vector<Unit> expected = c.units;
    // An older record has neither field, so what the case holds in them never reaches the input;
    // the output must have table -1 and three zeros. For fullUnit that replaces 4 and 22, 13, 17.
    if (c.subVersion != 11) {
        for (Unit& u : expected) {
            u.itemTable = -1;
            u.heroAttributes = {0, 0, 0};
        }
    }
    // The trailing bytes join the input alone, so the converter has to stop after the counted
    // records and leave them out.
    const std::string input = unitsFile(c.units, c.subVersion, c.gameVersion >= 132) + c.trailing;
    // At editor version 6059 the player rules change nothing, which leaves the layout as the only
    // thing under test.
    const Conversion result = runConverter(convertUnits, input, c.gameVersion, 6059);
    EXPECT_EQ(result.stopped, "");
    EXPECT_EQ(hex(result.output), hex(unitsFile(expected, 11, false)));
}

// Forty entries make a minimum size that is one byte too high fail. After the item count of
// ManyDroppedItems come 320 bytes of items and 36 of later fields, 356 in all; at 9 bytes an item
// the check would want 360 and refuse the file.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitLayouts,
    ::testing::Values(LayoutCase{"Game132DropsSkins", 132, 11, {fullUnit(), Unit{}}, ""},
                      LayoutCase{"Game131HasNoSkins", 131, 11, {fullUnit(), Unit{}}, ""},
                      LayoutCase{"SubVersion9GainsItemTableAndAttributes", 0, 9, {fullUnit(), Unit{}}, ""},
                      LayoutCase{"EveryRandomKind",
                                 0,
                                 11,
                                 {randomUnit(0), randomUnit(1), randomUnit(2), randomUnit(3), randomUnit(-1)},
                                 ""},
                      // No drop sets, inventory, abilities or random data: the
                      // smallest records there are.
                      LayoutCase{"SmallestRecordsAtGame132", 132, 9, {Unit{}, Unit{}, Unit{}}, ""},
                      // Lists as long as the bytes left allow at the smallest
                      // size of their records: no count may be refused.
                      LayoutCase{"ManyEmptyDropSets", 0, 9, {Unit{.dropSets = DropSets(40)}}, ""},
                      LayoutCase{"ManyDroppedItems", 0, 9, {Unit{.dropSets = {std::vector(40, kDroppedItem)}}}, ""},
                      LayoutCase{"ManyInventoryItems", 0, 9, {Unit{.inventory = std::vector(40, kInventoryItem)}}, ""},
                      LayoutCase{"ManyAbilities", 0, 9, {Unit{.abilities = std::vector(40, kAbility)}}, ""},
                      LayoutCase{"ManyRandomChoices", 0, 9,
                                 {Unit{.randomKind = 2, .randomChoices = std::vector(40, kDroppedItem)}}, ""},
                      LayoutCase{"BytesBehindLastRecordIgnored", 0, 11, {Unit{}}, "extra"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Damaged files.

ByteWriter header(std::int32_t count) {
    ByteWriter w;
    // Sub-version 9 keeps the pieces below short: no item table and no hero attributes have to be
    // supplied between them.
    w.raw("W3do").i32(8).i32(9).i32(count);
    return w;
}

// A sub-version 9 record at game version 0 up to its drop set count.
ByteWriter recordHead() {
    // These are 51 bytes. A case completes the record with a set count, kMiddle, the inventory and
    // ability counts, the random kind and kTail, in that order.
    ByteWriter w;
    w.id("hfoo").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    w.u8(2).i32(0).u8(0).u8(0).i32(-1).i32(-1);
    return w;
}

// Gold, target acquisition and hero level.
const std::string kMiddle = ByteWriter().i32(0).f32(-1.0f).i32(1).bytes();
// Custom colour, waygate, creation number.
const std::string kTail = ByteWriter().i32(-1).i32(-1).i32(0).bytes();

// n must not be larger than the size: the unsigned subtraction would wrap and substr would return
// the whole string uncut.
std::string withoutLastBytes(std::string bytes, std::size_t n) { return bytes.substr(0, bytes.size() - n); }

class UnitDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(UnitDamage, StopsWithGeneralMessage) {
    // Editor version 6060 turns the player rules on, but the records here belong to players 0 and
    // 3 and none is a start location, so the rules have nothing to change.
    const Conversion result = runConverter(convertUnits, GetParam().bytes, GetParam().gameVersion, 6060);
    EXPECT_EQ(result.stopped, generalMessage());
}

// CountBeyondRecords announces two records, at least 182 bytes, and supplies 91. In
// InventoryCountBeyondData the second item takes up the ability count and the random kind, so the
// custom colour -1 stands where the ability count is read. The two cut files lose 1 and 3 bytes of
// the last creation number, after every count has been read.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitDamage,
    ::testing::Values(
        DamageCase{"NegativeRecordCount", 0, header(-1).bytes()},
        DamageCase{"HugeRecordCount", 0, header(2000000000).bytes()},
        DamageCase{"NoRecordCount", 0, ByteWriter().raw("W3do").i32(8).i32(11).bytes()},
        DamageCase{"CountBeyondRecords", 0,
                   header(2).append(recordHead()).i32(0).raw(kMiddle).i32(0).i32(0).i32(3).raw(kTail).bytes()},
        DamageCase{"NegativeDropSetCount", 0,
                   header(1).append(recordHead()).i32(-1).raw(kMiddle).i32(0).i32(0).i32(3).raw(kTail).bytes()},
        DamageCase{"NegativeInventoryCount", 0,
                   header(1).append(recordHead()).i32(0).raw(kMiddle).i32(-1).i32(0).i32(3).raw(kTail).bytes()},
        DamageCase{"InventoryCountBeyondData", 0,
                   header(1).append(recordHead()).i32(0).raw(kMiddle).i32(2).i32(0).id("ankh").i32(0).i32(3)
                       .raw(kTail).bytes()},
        DamageCase{"NegativeAbilityCount", 0,
                   header(1).append(recordHead()).i32(0).raw(kMiddle).i32(0).i32(-3).i32(3).raw(kTail).bytes()},
        DamageCase{"NegativeChoiceCount", 0,
                   header(1).append(recordHead()).i32(0).raw(kMiddle).i32(0).i32(0).i32(2).i32(-1).raw(kTail)
                       .bytes()},
        // Every count fits, but the record ends one byte early.
        DamageCase{"CutInsideLastRecord", 0, withoutLastBytes(unitsFile({randomUnit(0)}, 9, false), 1)},
        DamageCase{"CutInsideLastRecordAtGame132", 132, withoutLastBytes(unitsFile({fullUnit()}, 11, true), 3)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
