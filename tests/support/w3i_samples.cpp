/*
 * Builds map information files as byte strings, from one small writer per section, for tests that
 * compare a conversion byte for byte. Each whole map comes as a pair: the input in a newer format,
 * and the expected output put together from the same section writers. The expected side has format
 * 25, editor version 6059 and the input's save count, and leaves out the sections that format
 * lacks. A changed section writer therefore alters input and expectation together. The last
 * function checks the opposite case, a format the converter must refuse.
 */
#include "support/w3i_samples.h"

#include <gtest/gtest.h>

#include "driver/fatal_error.h"
#include "mapbuilder/byte_writer.h"
#include "mapinfo/map_versions.h"
#include "mapinfo/map_versions_set.h"
#include "support/console_texts.h"

namespace w3x::w3i {

using mapbuilder::ByteWriter;

std::string head(std::int32_t format, std::int32_t saveCount, std::int32_t editorVersion) {
    return ByteWriter().i32(format).i32(saveCount).i32(editorVersion).bytes();
}

// Sixteen bytes directly behind the head. The samples of format 27 and up carry them; format 26
// and the converted form go straight from the head to the map area.
std::string gameVersion(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build) {
    return ByteWriter().i32(major).i32(minor).i32(patch).i32(build).bytes();
}

std::string mapArea(std::uint32_t flags) {
    ByteWriter w;
    w.text("TRIGSTR_001").text("Mapper").text("Two rivers\r\nand a bridge").text("1-24");
    w.f32(-3328.0f).f32(-3584.0f).f32(3328.0f).f32(3072.0f);  // camera bounds
    // Written as raw bits: a NaN with payload 0x1234 and a negative zero. A converter that
    // compared or recomputed these floats, instead of copying their bits, could change them
    // unnoticed with ordinary numbers.
    w.f32bits(0x7fc01234u).f32bits(0x80000000u).f32(3328.0f).f32(-3584.0f);
    w.i32(4).i32(4).i32(8).i32(6);                      // complements
    w.i32(200).i32(184).u32(flags).u8('L');              // playable area, flags, ground
    return w.bytes();
}

std::string longPresentation(std::int32_t gameDataSet) {
    ByteWriter w;
    w.i32(-1).text("Load\\Screen.mdx").text("Loading...").text("Rivers").text("of old");
    w.i32(gameDataSet).text("Prologue\\Path.mdx").text("Long ago").text("Prologue").text("part one");
    w.i32(2).f32(1000.0f).f32(4000.0f).f32(0.25f);     // fog style, start, end, density
    w.u8(10).u8(20).u8(30).u8(200);                     // fog colour
    w.id("RAhr").text("Lordaeron").u8('W');             // weather, sound, light
    w.u8(40).u8(50).u8(60).u8(128);                     // water tint
    return w.bytes();
}

std::string shortPresentation() {
    ByteWriter w;
    w.i32(3).text("Loading...").text("Rivers").text("of old");
    w.i32(0).text("Long ago").text("Prologue").text("part one");
    return w.bytes();
}

// The fields of shortPresentation in the long layout: an empty text goes in before "Loading..."
// and another before "Long ago", and the fog-to-water block is appended with default values. The
// texts must stay equal to those of shortPresentation, or the two no longer describe one map.
std::string shortPresentationAsLong() {
    ByteWriter w;
    w.i32(3).text("").text("Loading...").text("Rivers").text("of old");
    w.i32(0).text("").text("Long ago").text("Prologue").text("part one");
    w.i32(0).f32(3000.0f).f32(5000.0f).f32(0.5f);      // fog style, start, end, density
    w.u8(0).u8(0).u8(0).u8(255);                        // fog colour
    // The id is four real zero bytes, so the string needs its explicit length; a "\0" literal
    // would convert to an empty string.
    w.id(std::string(4, '\0')).text("").u8(0);         // weather, sound, light
    w.u8(255).u8(255).u8(255).u8(255);                  // water tint
    return w.bytes();
}

std::string scriptLanguage() { return ByteWriter().i32(1).bytes(); }

std::string reforgedModes() { return ByteWriter().i32(3).i32(1).bytes(); }

// Writes no count, so the reader must know from the format how many values follow: two in the
// format 32 sample, three in the format 33 one.
std::string cameraZoom(const std::vector<std::int32_t>& values) {
    ByteWriter w;
    for (const std::int32_t v : values) w.i32(v);
    return w.bytes();
}

// Closes the samples of formats 26 and 27, behind the random item tables. The expected outputs end
// without it.
std::string trailingInt(std::int32_t value) { return ByteWriter().i32(value).bytes(); }

// The count comes first, then one record per number in the given order. Each field depends on the
// slot number alone, not on its position in the list, so a player who survives conversion has the
// same bytes in input and expectation. With `reforged`, each record is eight bytes longer.
std::string players(const std::vector<std::int32_t>& numbers, bool reforged) {
    ByteWriter w;
    w.i32(static_cast<std::int32_t>(numbers.size()));
    for (const std::int32_t n : numbers) {
        // Slot type and race vary with the slot; slot 5 starts at a NaN and
        // slot 7 at a negative zero, which must come back bit for bit.
        w.i32(n).i32(n % 3 == 2 ? 2 : 1).i32(n % 4 + 1).i32(n % 2);
        w.text(n == 3 ? "" : "Player " + std::to_string(n));
        w.f32(-2048.0f + 160.0f * static_cast<float>(n));
        if (n == 5) {
            w.f32bits(0xffc00005u);
        } else if (n == 7) {
            w.f32bits(0x80000000u);
        } else {
            w.f32(1024.0f - 96.0f * static_cast<float>(n));
        }
        // Slot 2 names slots 12 to 23 in its second mask. The expected outputs keep that mask
        // whole, although those players are dropped.
        w.u32(1u << (n & 31)).u32(n == 2 ? 0x00fff000u : 0u);  // ally priorities
        // All 24 slots but the player's own: slot 0 gives 0x00fffffe.
        if (reforged) w.u32(0x00ffffffu & ~(1u << (n & 31))).u32(0);  // enemy priorities
    }
    return w.bytes();
}

// Goes unchanged into both sides of each pair, so masks that name slots above 11 must survive: the
// upgrade for slot 23 alone and the tech for slot 12 alone stay, even where the conversion drops
// those players.
std::string forcesToUnitTables() {
    ByteWriter w;
    w.i32(2);                                           // forces
    w.i32(0x1b).u32(0x00000fffu).text("Force 1");
    w.i32(0x00).u32(0x00fff000u).text("");
    w.i32(3);                                           // upgrades
    w.u32(0x00ffffffu).id("Rhme").i32(1).i32(0);
    w.u32(0x00000001u).id("Rhar").i32(2).i32(1);
    w.u32(0x00800000u).id("Rume").i32(0).i32(2);
    w.i32(2);                                           // techs
    w.u32(0x00ffffffu).id("hpea");
    w.u32(0x00001000u).id("AHbz");
    w.i32(2);                                           // random unit tables
    w.i32(0).text("Creeps").i32(3).i32(0).i32(1).i32(2);  // number, name, position types
    w.i32(2);                                           // rows: chance, one id per position
    // Each row holds as many ids as the table has positions, here three. The second row leaves its
    // middle position empty with a zero id.
    w.i32(60).id("hfoo").id("hkni").id("ratc");
    w.i32(40).id("nogr").id(std::string(4, '\0')).id("rde1");
    w.i32(1).text("Empty").i32(0).i32(3).i32(10).i32(20).i32(70);  // no positions: chances only
    return w.bytes();
}

std::string randomItemTables() {
    ByteWriter w;
    w.i32(2);
    w.i32(0).text("Drops").i32(3);                      // number, name, sets
    w.i32(2).i32(75).id("ratc").i32(25).id("rde1");
    // A set without items, between two filled ones, so a reader must accept a zero count and carry
    // on at the next set.
    w.i32(0);
    w.i32(1).i32(100).id("YiI1");                       // a random item class
    w.i32(1).text("").i32(1);
    w.i32(1).i32(-1).id("pghe");
    return w.bytes();
}

namespace {

std::vector<std::int32_t> slots(std::int32_t count) {
    std::vector<std::int32_t> numbers;
    for (std::int32_t n = 0; n < count; ++n) numbers.push_back(n);
    return numbers;
}

}  // namespace

std::string map132() {
    return head(31, 17, 6112) + gameVersion(1, 32, 10, 18820) + mapArea() + longPresentation() + scriptLanguage() +
           reforgedModes() + players(slots(24), true) + forcesToUnitTables() + randomItemTables();
}

// Of the 24 players only slots 0 to 11 remain, without their enemy priorities; game version,
// script language and modes are gone.
std::string map132Converted() {
    return head(25, 17, 6059) + mapArea() + longPresentation() + players(slots(12), false) + forcesToUnitTables() +
           randomItemTables();
}

namespace {

// Everything behind the players of every sample: the same in every format.
std::string behindPlayers() { return forcesToUnitTables() + randomItemTables(); }

// The disable-deny-icon bit and the forced default and maximum zoom bits of
// 2.0.3's maps; 2.0.4's adds the forced minimum zoom.
constexpr std::uint32_t kFlags203 = kMapFlags | 0x00280000u;
constexpr std::uint32_t kFlags204 = kMapFlags | 0x00780000u;

}  // namespace

std::string map131Tft() {
    return head(26, 3, 6071) + mapArea() + longPresentation(0) + players({0, 1, 2, 3}, false) + behindPlayers() +
           trailingInt();
}

std::string map131TftConverted() {
    return head(25, 3, 6059) + mapArea() + longPresentation(0) + players({0, 1, 2, 3}, false) + behindPlayers();
}

// Differs from the other 1.31 samples in its game data set of -1, which must come through as it is
// and not become 0.
std::string map131Roc() {
    return head(26, 1, 6071) + mapArea() + longPresentation(-1) + players({0, 1}, false) + behindPlayers() +
           trailingInt();
}

std::string map131RocConverted() {
    return head(25, 1, 6059) + mapArea() + longPresentation(-1) + players({0, 1}, false) + behindPlayers();
}

std::string map131GameVersion() {
    return head(27, 8, 6071) + gameVersion(1, 31, 0, 11527) + mapArea() + longPresentation(0) +
           players({0, 1, 2, 3, 4, 5}, false) + behindPlayers() + trailingInt();
}

std::string map131GameVersionConverted() {
    return head(25, 8, 6059) + mapArea() + longPresentation(0) + players({0, 1, 2, 3, 4, 5}, false) +
           behindPlayers();
}

std::string map203Ptr() {
    return head(32, 6, 6116) + gameVersion(2, 0, 3, 22904) + mapArea(kFlags203) + longPresentation(0) +
           scriptLanguage() + reforgedModes() + cameraZoom({1512, 3000}) + players(slots(24), true) + behindPlayers();
}

// The newer flag bits stay in the expected flags; only the sections behind the presentation are
// cut.
std::string map203PtrConverted() {
    return head(25, 6, 6059) + mapArea(kFlags203) + longPresentation(0) + players(slots(12), false) +
           behindPlayers();
}

// The slots are deliberately out of order. Players must be dropped by number: keeping the first
// two records would leave 0 and 12, where 0 and 1 are expected.
std::string map204() {
    return head(33, 11, 6117) + gameVersion(2, 0, 4, 23745) + mapArea(kFlags204) + longPresentation(0) +
           scriptLanguage() + reforgedModes() + cameraZoom({1600, 3000, 1300}) + players({0, 12, 1, 23}, true) +
           behindPlayers();
}

std::string map204Converted() {
    return head(25, 11, 6059) + mapArea(kFlags204) + longPresentation(0) + players({0, 1}, false) + behindPlayers();
}

void expectRefusedAsTooNew(const std::function<void(CStreamReader&)>& convert, std::int32_t format,
                           std::size_t padding) {
    // A mark to recognise afterwards: if the converter stored any versions before refusing, the
    // checks at the end no longer find 5. The versions are still 5 when this function returns.
    setMapVersions(5, 5);
    // With a padding of 0 the file is just its four format bytes, so the refusal must come before
    // anything further is read.
    const std::string input = mapbuilder::ByteWriter().i32(format).bytes() + std::string(padding, '\0');
    CStreamReader stream(input);
    try {
        convert(stream);
        ADD_FAILURE() << format << " converted";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message(), testing::win1251("Версия карты выше 1.32 не поддерживается!")) << format;
    }
    // The input must be left as it was, with nothing partly written.
    EXPECT_EQ(stream.contents(), input) << format;
    EXPECT_EQ(mapGameVersion(), 5) << format;
    EXPECT_EQ(mapEditorVersion(), 5) << format;
}

}  // namespace w3x::w3i
