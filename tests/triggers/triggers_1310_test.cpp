// The trigger pair of 1.31.0's editor (marker 0x80000001), which only the
// full conversion takes: a melee map's war3map.wtg (the 1.32 tree) and
// war3map.wct (a header and zeros), each converted to the classic layout and
// read back; the plain converters on the same files; the damaged and unknown
// variants.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/messages.h"
#include "mapinfo/map_versions_set.h"
#include "support/in_process.h"
#include "melee_1310_fixtures.h"
#include "trigger_fixtures.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"
#include "triggers/triggers.h"

namespace w3x::testing {
namespace {

Conversion convertTriggersWith(w3x::Conversion layouts, const std::string& bytes) {
    return runConverter([layouts](CStreamReader& s) { convertTriggersAccepting(s, layouts); }, bytes, kGame131,
                        kEditor1310);
}

Conversion convertCustomTextWith(w3x::Conversion layouts, const std::vector<std::int32_t>& commentFlags,
                                 const std::string& bytes) {
    setTriggers(commentFlags);
    return convertInProcess([layouts](CStreamReader& s) { convertCustomTextTriggersAccepting(s, layouts); },
                            bytes);
}

std::string message(const std::string& utf8) { return win1251(utf8); }

const std::string kWtgUnknown = "Неизвестная версия war3map.wtg!";
const std::string kWctUnknown = "Неизвестная версия war3map.wct!";

// ---------------------------------------------------------------------------
// The melee pair, converted and read back

TEST(Triggers1310, MeleePairConvertsAndReadsBackWhole) {
    installMeleeCatalogues();
    const std::string wct = meleeCustomText();
    ASSERT_EQ(wct.size(), 177u);

    const Conversion wtg = convertTriggersWith(w3x::Conversion::Full, meleeTriggers(kMarker1310));
    ASSERT_EQ(wtg.stopped, "");
    EXPECT_EQ(wtg.output, meleeTriggersConverted());
    // The custom text converter walks the trigger model the trigger converter left.
    const Conversion text = convertInProcess(
        [](CStreamReader& s) { convertCustomTextTriggersAccepting(s, w3x::Conversion::Full); }, wct);
    ASSERT_EQ(text.stopped, "");
    EXPECT_EQ(text.output, meleeCustomTextConverted());

    // Our 1.26-layout readers take both results to their last byte.
    {
        CStreamReader stream(wtg.output);
        stream.skip(4);
        ASSERT_EQ(stream.readInt(), 7);
        readClassicTriggers(stream, 7);
        EXPECT_FALSE(stream.fail());
        EXPECT_EQ(stream.bytesLeft(), 0u);
        const TriggerModel& model = triggerModel();
        ASSERT_EQ(model.categories.size(), 1u);
        EXPECT_EQ(model.categories[0].name, kCategory);
        ASSERT_EQ(model.triggers.size(), 1u);
        EXPECT_EQ(model.triggers[0].name, kTrigger);
        EXPECT_EQ(model.triggers[0].categoryIndex, model.categories[0].index);
        EXPECT_EQ(model.triggers[0].ecas.size(), 1 + kMeleeActions.size());
    }
    {
        CStreamReader stream(text.output);
        readCustomTextTriggers(stream);
        EXPECT_FALSE(stream.fail());
        EXPECT_EQ(stream.bytesLeft(), 0u);
        EXPECT_EQ(customTextModel().headerComment, kHeaderComment);
        ASSERT_EQ(customTextModel().entries.size(), 1u);
        EXPECT_EQ(customTextModel().entries[0].size, 0);
    }
}

// The 1.31.0 tree is read as the 1.32 one: the same file under either
// marker becomes the same bytes, and the choice of layouts changes nothing
// for the 1.32 marker.
struct TreeCase {
    const char* name;
    std::uint32_t marker;
    w3x::Conversion layouts;
    bool converts;  // otherwise: stops with the unknown version message
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class MeleeTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(MeleeTree, ConvertsAsThe132Tree) {
    const TreeCase& c = GetParam();
    installMeleeCatalogues();
    const Conversion result = convertTriggersWith(c.layouts, meleeTriggers(c.marker));
    if (c.converts) {
        EXPECT_EQ(result.stopped, "");
        EXPECT_EQ(result.output, meleeTriggersConverted());
    } else {
        EXPECT_EQ(result.stopped, message(kWtgUnknown));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MeleeTree,
    ::testing::Values(TreeCase{"Marker1310WithNewerEditors", kMarker1310, w3x::Conversion::Full, true},
                      TreeCase{"Marker1310Plain", kMarker1310, w3x::Conversion::Plain, false},
                      TreeCase{"Marker132WithNewerEditors", kMarker132, w3x::Conversion::Full, true},
                      TreeCase{"Marker132Plain", kMarker132, w3x::Conversion::Plain, true}),
    [](const auto& info) { return info.param.name; });

// The plain run's own entry points refuse the pair exactly as before.
TEST(Triggers1310, PlainConvertersRefuseThePair) {
    installMeleeCatalogues();
    EXPECT_EQ(runConverter(convertTriggers, meleeTriggers(kMarker1310)), stoppedWith(kWtgUnknown));
    setTriggers({0});
    EXPECT_EQ(runConverter(convertCustomTextTriggers, meleeCustomText()), stoppedWith(kWctUnknown));
}

// ---------------------------------------------------------------------------
// war3map.wct of 1.31.0: the shapes taken and refused

struct CustomTextCase {
    const char* name;
    std::vector<std::int32_t> commentFlags;  // the triggers of war3map.wtg
    std::string input;
    std::string expected;  // bytes, or "stopped: " and the message
};

void PrintTo(const CustomTextCase& c, std::ostream* os) { *os << c.name; }

class CustomText1310 : public ::testing::TestWithParam<CustomTextCase> {};

TEST_P(CustomText1310, TakesOnlyTheAllZeroShape) {
    const CustomTextCase& c = GetParam();
    const Conversion result = convertCustomTextWith(w3x::Conversion::Full, c.commentFlags, c.input);
    EXPECT_EQ(result.stopped.empty() ? result.output : "stopped: " + result.stopped, c.expected);
}

// The melee file with its values after the header text size replaced.
std::string meleeWithValues(std::vector<std::int32_t> values) {
    ByteWriter w = meleeCustomTextFront();
    for (std::int32_t value : values) w.i32(value);
    return w.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CustomText1310,
    ::testing::Values(
        // A comment trigger has no entry in the count, yet gets an empty one
        // in the classic file, which pairs entries with triggers by position.
        CustomTextCase{"CommentTriggerNotCounted",
                       {0, 1, 0},
                       meleeWithValues({2, 0, 0, 0, 0, 0, 0}),
                       ByteWriter().i32(1).text(kHeaderComment).i32(0).i32(3).i32(0).i32(0).i32(0).bytes()},
        CustomTextCase{"NoTriggers", {}, meleeWithValues({0}),
                       ByteWriter().i32(1).text(kHeaderComment).i32(0).i32(0).bytes()},
        // A header text is read as in the other layouts and kept.
        CustomTextCase{"HeaderTextKept",
                       {0},
                       ByteWriter().u32(kMarker1310).i32(1).text("c").i32(11).text("// globals").i32(1).i32(0).i32(
                           0).i32(0).bytes(),
                       ByteWriter().i32(1).text("c").i32(11).text("// globals").i32(1).i32(0).bytes()},
        CustomTextCase{"FirstValueNotZero", {0}, meleeWithValues({1, 5, 0, 0}), stoppedWith(kGeneralFailure)},
        CustomTextCase{"SecondValueNotZero", {0}, meleeWithValues({1, 0, 1, 0}), stoppedWith(kGeneralFailure)},
        CustomTextCase{"LastValueNotZero", {0}, meleeWithValues({1, 0, 0, -1}), stoppedWith(kGeneralFailure)},
        // A sized text in place of the zeros: custom text this shape cannot hold.
        CustomTextCase{"EntryWithText",
                       {0},
                       meleeCustomTextFront().i32(1).i32(4).text("abc").i32(0).i32(0).bytes(),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"CountAboveTriggers", {0}, meleeWithValues({2, 0, 0, 0, 0, 0, 0}),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"CountBelowTriggers", {0, 0}, meleeWithValues({1, 0, 0, 0}), stoppedWith(kGeneralFailure)},
        CustomTextCase{"CountingCommentTriggers", {0, 1}, meleeWithValues({2, 0, 0, 0, 0, 0, 0}),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NegativeCount", {0}, meleeWithValues({-1, 0, 0, 0}), stoppedWith(kGeneralFailure)},
        // "Count, sized texts, two more values" for two triggers: the other
        // reading of the melee file, which no map has shown.
        CustomTextCase{"TwoValuesPerEntry", {0, 0}, meleeWithValues({2, 0, 0, 0, 0}), stoppedWith(kGeneralFailure)},
        CustomTextCase{"ZeroAfterTheValues", {0}, meleeWithValues({1, 0, 0, 0, 0}), stoppedWith(kGeneralFailure)},
        CustomTextCase{"ByteAfterTheValues", {0}, meleeCustomText() + std::string(1, '\0'),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"SubVersion0", {0}, ByteWriter().u32(kMarker1310).i32(0).i32(1).i32(0).i32(0).i32(0).bytes(),
                       stoppedWith(kWctUnknown)},
        CustomTextCase{"SubVersion2", {0}, ByteWriter().u32(kMarker1310).i32(2).bytes(), stoppedWith(kWctUnknown)}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Truncations: every cut of either file stops the run, with one of the
// file's messages, and writes nothing.

TEST(Triggers1310, EveryCutOfTheTreeStops) {
    installMeleeCatalogues();
    const std::vector<std::string> known = {message(kWtgUnknown), win1251(kGeneralMessage),
                                               message("Достигнут конец war3map.wtg! Невозможно продолжить"),
                                               message("Достигнут конец war3map.wtg! Невозможно продолжить парсинг")};
    const std::string whole = meleeTriggers(kMarker1310);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Conversion result = convertTriggersWith(w3x::Conversion::Full, whole.substr(0, cut));
        EXPECT_NE(std::find(known.begin(), known.end(), result.stopped), known.end())
            << "cut at " << cut << " of " << whole.size() << ": " << (result.stopped.empty() ? "converted" : "");
    }
}

TEST(Triggers1310, EveryCutOfTheCustomTextStops) {
    const std::vector<std::string> known = {message(kWctUnknown), win1251(kGeneralMessage)};
    const std::string whole = meleeCustomText();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Conversion result = convertCustomTextWith(w3x::Conversion::Full, {0}, whole.substr(0, cut));
        EXPECT_NE(std::find(known.begin(), known.end(), result.stopped), known.end())
            << "cut at " << cut << " of " << whole.size() << ": " << (result.stopped.empty() ? "converted" : "");
    }
}

// ---------------------------------------------------------------------------
// The version tables the check report asks, against what the readers do: a
// version is readable exactly when the reader does not stop on it as unknown.

struct VersionCase {
    const char* name;
    std::uint32_t version;
    std::int32_t subVersion;
    w3x::Conversion layouts;
    bool readable;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class TriggerVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(TriggerVersions, TableAgreesWithReader) {
    const VersionCase& c = GetParam();
    installMeleeCatalogues();
    const auto version = static_cast<std::int32_t>(c.version);
    EXPECT_EQ(triggerVersionReadable(c.layouts, version, c.subVersion), c.readable);
    const std::string file = ByteWriter().raw("WTG!").u32(c.version).i32(c.subVersion).bytes();
    EXPECT_EQ(convertTriggersWith(c.layouts, file).stopped == message(kWtgUnknown), !c.readable);
}

constexpr auto kPlain = w3x::Conversion::Plain;
constexpr auto kNewer = w3x::Conversion::Full;

INSTANTIATE_TEST_SUITE_P(
    Versions, TriggerVersions,
    ::testing::Values(VersionCase{"Classic4", 4, 0, kPlain, true}, VersionCase{"Classic7", 7, 0, kNewer, true},
                      VersionCase{"Classic5", 5, 0, kNewer, false},
                      VersionCase{"Tree132Sub4", kMarker132, 4, kNewer, true},
                      VersionCase{"Tree132Sub6", kMarker132, 6, kNewer, false},
                      VersionCase{"Tree1310Sub7Plain", kMarker1310, 7, kPlain, false},
                      VersionCase{"Tree1310Sub7", kMarker1310, 7, kNewer, true},
                      // 1.31.0 is known to have written sub-version 7 only.
                      VersionCase{"Tree1310Sub4", kMarker1310, 4, kNewer, false},
                      VersionCase{"OtherMarker", 0x80000002u, 7, kNewer, false}),
    [](const auto& info) { return info.param.name; });

class CustomTextVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CustomTextVersions, TableAgreesWithReader) {
    const VersionCase& c = GetParam();
    const auto version = static_cast<std::int32_t>(c.version);
    EXPECT_EQ(customTextVersionReadable(c.layouts, version, c.subVersion), c.readable);
    const std::string file = ByteWriter().u32(c.version).i32(c.subVersion).bytes();
    EXPECT_EQ(convertCustomTextWith(c.layouts, {}, file).stopped == message(kWctUnknown), !c.readable);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, CustomTextVersions,
    ::testing::Values(VersionCase{"Classic0", 0, 0, kPlain, true}, VersionCase{"Classic1", 1, 0, kNewer, true},
                      VersionCase{"Classic2", 2, 0, kNewer, false},
                      VersionCase{"Newer132Sub0", kMarker132, 0, kNewer, true},
                      VersionCase{"Newer132Sub2", kMarker132, 2, kPlain, false},
                      VersionCase{"Newer1310Sub1Plain", kMarker1310, 1, kPlain, false},
                      VersionCase{"Newer1310Sub1", kMarker1310, 1, kNewer, true},
                      VersionCase{"Newer1310Sub0", kMarker1310, 0, kNewer, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
