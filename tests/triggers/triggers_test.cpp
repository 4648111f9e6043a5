// war3map.wtg in process: whole files from both layouts, the rules that make
// entries loadable by 1.26, and the ways a damaged file stops the run.

#include "triggers/triggers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/stream_reader.h"
#include "mapinfo/map_versions_set.h"
#include "trigger_fixtures.h"
#include "triggers/catalogue.h"
#include "triggers/trigger_entries.h"
#include "triggers/trigger_model.h"

namespace w3x::testing {
namespace {

constexpr std::uint32_t kTreeMarker = 0x80000004u;
constexpr std::int32_t kEditor132 = 6072;  // an editor with 24 player slots

std::string converted(const std::string& bytes) { return runConverter(convertTriggers, bytes); }

// ---------------------------------------------------------------------------
// Whole files

// A 1.32 tree file. Categories A (id 10) and B (id 11, inside A); trigger T in
// B; a comment element in B; a variable element; an element of an unknown
// kind; a script element whose parent is no category; trigger U under the
// root. Sub-version 4 lacks the comment flags, the array size, the nested
// entries and the value after every call.
std::string treeFile(std::int32_t v) {
    const bool v7 = v == 7;
    ByteWriter w;
    const auto only7 = [&](std::int32_t value) {
        if (v7) w.i32(value);
    };
    w.raw("WTG!").u32(kTreeMarker).i32(v);
    w.i32(1).i32(2).i32(3).i32(4);          // skipped
    w.i32(9).i32(2).i32(100).i32(101);      // header block of two values
    w.i32(9).i32(0);                        // empty block
    w.i32(9).i32(-3);                       // negative count: no values
    w.i32(9).i32(1).i32(102);               //
    w.i32(9).i32(0);                        //
    w.i32(5).i32(6).i32(7);                 // ignored
    w.i32(2);                               // variables
    w.text("count").text("integer").i32(1).i32(0);
    only7(1);
    w.i32(1).text("5").i32(70).i32(80);
    w.text("frames").text("framehandle").i32(1).i32(1);
    only7(4);
    w.i32(0).text("").i32(70).i32(80);

    w.i32(9);  // elements, the root included
    w.i32(1).i32(0).text("root").i32(0).i32(0);
    only7(0);

    w.i32(4).i32(10).text("A");
    only7(0);
    w.i32(0).i32(0);
    w.i32(4).i32(11).text("B");
    only7(1);
    w.i32(10).i32(0);

    w.i32(8).text("T").text("desc");
    only7(0);
    w.i32(77).i32(1).i32(0).i32(0).i32(1).i32(11).i32(3);
    // event: one plain parameter
    w.i32(0).text("TriggerRegisterTimerEventSingle").i32(1);
    w.i32(3).text("2.00").i32(0).i32(0);
    only7(0);
    // action: a call with an argument (the preset of slot 17), and a variable
    // indexed by a call without arguments
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1);
    w.i32(0).text("Player17").i32(0).i32(0);
    only7(5);
    w.i32(0);
    w.i32(1).text("messages").i32(0).i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForLoopIndexA").i32(0);
    only7(6);
    w.i32(0);
    only7(0);
    // action holding nested entries
    w.i32(2).text("IfThenElseMultiple").i32(1);
    if (v7) {
        w.i32(2);
        // an action 1.26 lacks: both parameters read, then dropped
        w.i32(2).i32(1).text("BlzFrameSetVisible").i32(1);
        w.i32(1).text("frames").i32(0).i32(1).i32(3).text("0").i32(0).i32(0);
        w.i32(3).text("true").i32(0).i32(0);
        w.i32(0);
        // a preset 1.26 lacks: this nested entry is disabled, its parent not
        w.i32(2).i32(2).text("DisplayTextToForce").i32(1);
        w.i32(0).text("FrameEventClick").i32(0).i32(0);
        w.i32(3).text("hello").i32(0).i32(0);
        w.i32(0);
    }

    w.i32(16).text("Note").text("a note");
    only7(1);
    w.i32(77).i32(1).i32(0).i32(0).i32(0).i32(11).i32(0);

    w.i32(64).i32(0).text("count").i32(0);
    w.i32(2);  // unknown kind: nothing follows

    w.i32(32).text("Script").text("");
    only7(0);
    w.i32(77).i32(1).i32(1).i32(0).i32(0).i32(999).i32(0);

    w.i32(8).text("U").text("");
    only7(0);
    w.i32(77).i32(1).i32(0).i32(1).i32(0).i32(0).i32(1);
    // action with a call that 1.26 lacks
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1);
    w.i32(0).text("Player05").i32(0).i32(0);
    only7(0);
    w.i32(0);
    w.i32(2).text("").i32(1).i32(3).text("BlzGetFrameText").i32(1);
    w.i32(1).text("frames").i32(0).i32(1).i32(3).text("1").i32(0).i32(0);
    only7(0);
    w.i32(0);
    only7(0);
    return w.bytes();
}

// The same map in the classic layout, version 7, after the 1.26 rules.
std::string treeFileConverted(std::int32_t v) {
    const bool v7 = v == 7;
    ByteWriter w;
    w.raw("WTG!").i32(7);
    w.i32(2).i32(0).text("A").i32(0).i32(1).text("B").i32(v7 ? 1 : 0);
    w.i32(2);
    w.i32(2);
    w.text("count").text("integer").i32(1).i32(0).i32(1).i32(1).text("5");
    w.text("frames").text("framehandle").i32(0).i32(1).i32(v7 ? 4 : 1).i32(0).text("");
    w.i32(4);

    w.text("T").text("desc").i32(0).i32(1).i32(0).i32(0).i32(1).i32(1).i32(3);
    w.i32(0).text("TriggerRegisterTimerEventSingle").i32(1).i32(3).text("2.00").i32(0).i32(0).i32(0);
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1);
    w.i32(0).text("Player05").i32(0).i32(0).i32(v7 ? 5 : 0).i32(0);
    w.i32(1).text("messages").i32(0).i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForLoopIndexA").i32(0).i32(v7 ? 6 : 0).i32(0);
    w.i32(0);
    w.i32(2).text("IfThenElseMultiple").i32(1);
    if (v7) {
        w.i32(2);
        w.i32(2).i32(1).text("\nTrigger: T\nFunction: BlzFrameSetVisible").i32(0).i32(0);
        w.i32(2).i32(2).text("DisplayTextToForce").i32(0);
        w.i32(0).text("FrameEventClick").i32(0).i32(0).i32(3).text("hello").i32(0).i32(0).i32(0);
    } else {
        w.i32(0);
    }

    w.text("Note").text("a note").i32(v7 ? 1 : 0).i32(1).i32(0).i32(0).i32(0).i32(1).i32(0);
    w.text("Script").text("").i32(0).i32(1).i32(1).i32(0).i32(0).i32(0).i32(0);

    w.text("U").text("").i32(0).i32(1).i32(0).i32(1).i32(0).i32(0).i32(1);
    w.i32(2).text("DisplayTextToForce").i32(0);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1);
    w.i32(0).text("Player05").i32(0).i32(0).i32(0).i32(0);
    w.i32(2).text("").i32(1).i32(3).text("\nTrigger: U\nFunction: BlzGetFrameText").i32(1).i32(0).i32(0);
    w.i32(0);
    return w.bytes();
}

// A classic version 7 file in which 1.26 knows every name: categories with
// their own numbering, a nested entry, a call with and one without
// arguments, an array index, a comment trigger.
std::string classic7File() {
    ByteWriter w;
    w.raw("WTG!").i32(7);
    w.i32(2).i32(5).text("Setup").i32(0).i32(3).text("Notes").i32(1);
    w.i32(2);
    w.i32(1).text("scores").text("integer").i32(1).i32(1).i32(12).i32(0).text("");
    w.i32(2);
    w.text("Init").text("").i32(0).i32(1).i32(0).i32(0).i32(1).i32(5).i32(2);
    w.i32(0).text("TriggerRegisterTimerEventSingle").i32(1).i32(3).text("0.00").i32(0).i32(0).i32(0);
    w.i32(2).text("IfThenElseMultiple").i32(1).i32(1);
    w.i32(2).i32(1).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1).i32(0).text("Player03").i32(0).i32(0).i32(9).i32(0);
    w.i32(1).text("scores").i32(0).i32(1).i32(2).text("").i32(1).i32(3).text("GetForLoopIndexA").i32(0).i32(0).i32(0);
    w.i32(0);
    w.text("Comment").text("text").i32(1).i32(1).i32(0).i32(0).i32(0).i32(3).i32(0);
    return w.bytes();
}

// A classic version 4 file, and what it becomes: every field version 7 added
// appears with its empty value.
std::string classic4File() {
    ByteWriter w;
    w.raw("WTG!").i32(4);
    w.i32(1).i32(0).text("Main");
    w.i32(1);
    w.i32(2).text("x").text("real").i32(1).i32(0).i32(0).text("1.5");
    w.text("f").text("framehandle").i32(1).i32(1).i32(0).text("");
    w.i32(1);
    w.text("T").text("d").i32(1).i32(0).i32(0).i32(0).i32(0).i32(1);
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1).i32(0).text("Player00").i32(0).i32(0).i32(0);
    w.i32(3).text("hi").i32(0).i32(0);
    return w.bytes();
}

std::string classic4FileConverted() {
    ByteWriter w;
    w.raw("WTG!").i32(7);
    w.i32(1).i32(0).text("Main").i32(0);
    w.i32(2);
    w.i32(2).text("x").text("real").i32(1).i32(0).i32(1).i32(0).text("1.5");
    w.text("f").text("framehandle").i32(0).i32(1).i32(1).i32(0).text("");
    w.i32(1);
    w.text("T").text("d").i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(1);
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1);
    w.i32(0).text("Player00").i32(0).i32(0).i32(0).i32(0);
    w.i32(3).text("hi").i32(0).i32(0);
    w.i32(0);
    return w.bytes();
}

struct FileCase {
    const char* name;
    std::int32_t editorVersion;
    std::function<std::string()> input;
    std::function<std::string()> expected;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class TriggerFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(TriggerFiles, ConvertToClassicVersion7) {
    const FileCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, c.editorVersion);
    EXPECT_EQ(converted(c.input()), c.expected());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TriggerFiles,
    ::testing::Values(FileCase{"Tree7", kEditor132, [] { return treeFile(7); }, [] { return treeFileConverted(7); }},
                      FileCase{"Tree4", kEditor132, [] { return treeFile(4); }, [] { return treeFileConverted(4); }},
                      FileCase{"Classic7ComesBackUnchanged", 6059, classic7File, classic7File},
                      // A converted file holds notes in place of an action and
                      // a call 1.26 lacks; read as functions without
                      // parameters, they convert to themselves.
                      FileCase{"ConvertedTree7ComesBackUnchanged", 6059, [] { return treeFileConverted(7); },
                               [] { return treeFileConverted(7); }},
                      FileCase{"ConvertedTree4ComesBackUnchanged", 6059, [] { return treeFileConverted(4); },
                               [] { return treeFileConverted(4); }},
                      // Bytes behind the last trigger are not carried over.
                      FileCase{"Classic7TrailingBytesDropped", 6059, [] { return classic7File() + "junk"; },
                               classic7File},
                      // Only the marker decides the layout, not the magic.
                      FileCase{"AnyMagic", 6059, [] { return "W3do" + classic7File().substr(4); }, classic7File},
                      FileCase{"Classic4GainsVersion7Fields", 6059, classic4File, classic4FileConverted}),
    [](const auto& info) { return info.param.name; });

// What the reader disabled, for the report: one record per name 1.26 lacks,
// with the trigger it sits in. The tree file holds an action and a call that
// 1.26 lacks and, in the nested entries of version 7, a preset.
struct DisabledCase {
    const char* name;
    std::int32_t version;
    std::vector<std::pair<std::string, std::string>> expected;
};

void PrintTo(const DisabledCase& c, std::ostream* os) { *os << c.name; }

class DisabledRecord : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(DisabledRecord, NamesTriggerAndFunctionOrPreset) {
    const DisabledCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, kEditor132);
    // A record left by an earlier run must not survive into this one.
    triggerModel().disabledEntries.push_back(DisabledEntry{"old", "old"});
    ASSERT_EQ(converted(treeFile(c.version)), treeFileConverted(c.version));
    std::vector<std::pair<std::string, std::string>> recorded;
    for (const DisabledEntry& entry : triggerModel().disabledEntries) {
        recorded.emplace_back(entry.triggerName, entry.name);
    }
    EXPECT_EQ(recorded, c.expected);
}

// The output, converted once more as the run reads it back, gives the same
// bytes: its notes read as functions without arguments. The custom text
// converter then walks the same triggers.
TEST_P(DisabledRecord, OutputReadsBackLeavingTheModel) {
    const DisabledCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, kEditor132);
    const std::string output = converted(treeFile(c.version));
    std::vector<std::int32_t> comments;
    for (const Trigger& trigger : triggerModel().triggers) comments.push_back(trigger.isComment);
    setMapVersions(0, 6059);
    EXPECT_EQ(runConverter(reconvertWrittenTriggers, output), output);
    std::vector<std::int32_t> commentsAfter;
    for (const Trigger& trigger : triggerModel().triggers) commentsAfter.push_back(trigger.isComment);
    EXPECT_EQ(commentsAfter, comments);
}

INSTANTIATE_TEST_SUITE_P(
    TreeFiles, DisabledRecord,
    ::testing::Values(DisabledCase{"Tree7",
                                   7,
                                   {{"T", "BlzFrameSetVisible"}, {"T", "FrameEventClick"}, {"U", "BlzGetFrameText"}}},
                      DisabledCase{"Tree4", 4, {{"U", "BlzGetFrameText"}}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// One entry of trigger "T" in a classic version 7 file

std::string fileWithEntry(const ByteWriter& entry) {
    ByteWriter w;
    w.raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(1);
    w.text("T").text("").i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(1);
    return w.append(entry).bytes();
}

struct EntryCase {
    const char* name;
    ByteWriter input;
    ByteWriter expected;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryRules : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryRules, MakeEntriesLoadableBy126) {
    const EntryCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, 6059);
    EXPECT_EQ(converted(fileWithEntry(c.input)), fileWithEntry(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, EntryRules,
    ::testing::Values(
        // The parameters are read by the 1.32 count and dropped; the nested
        // entry stays and is checked on its own.
        EntryCase{"FunctionUnknownTo126",
                  ByteWriter()
                      .i32(2).text("BlzFrameSetVisible").i32(1)
                      .i32(1).text("frames").i32(0).i32(0)
                      .i32(3).text("true").i32(0).i32(0)
                      .i32(1)
                      .i32(2).i32(0).text("DisplayTextToForce").i32(1)
                      .i32(3).text("a").i32(0).i32(0).i32(3).text("b").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("\nTrigger: T\nFunction: BlzFrameSetVisible").i32(0)
                      .i32(1)
                      .i32(2).i32(0).text("DisplayTextToForce").i32(1)
                      .i32(3).text("a").i32(0).i32(0).i32(3).text("b").i32(0).i32(0).i32(0)},
        EntryCase{"CallUnknownTo126",
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(1)
                      .i32(2).text("").i32(1).i32(3).text("BlzGetFrameText").i32(1)
                      .i32(1).text("frames").i32(0).i32(0).i32(4).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(0)
                      .i32(2).text("").i32(1).i32(3).text("\nTrigger: T\nFunction: BlzGetFrameText").i32(1)
                      .i32(4).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0)},
        // Without arguments the call is never looked up, whatever its name.
        EntryCase{"CallWithoutArgumentsNotLookedUp",
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(1)
                      .i32(2).text("").i32(1).i32(3).text("NoSuchCall").i32(0).i32(7).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(1)
                      .i32(2).text("").i32(1).i32(3).text("NoSuchCall").i32(0).i32(7).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0)},
        EntryCase{"UnknownPresetDisablesAndStays",
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(1)
                      .i32(0).text("FrameEventClick").i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(0)
                      .i32(0).text("FrameEventClick").i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0)},
        // A preset deep inside an argument's array index still disables the
        // entry that holds it all.
        EntryCase{"UnknownPresetInsideIndexOfArgument",
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(1)
                      .i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1)
                      .i32(1).text("players").i32(0).i32(1).i32(0).text("FrameEventClick").i32(0).i32(0)
                      .i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("DisplayTextToForce").i32(0)
                      .i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1)
                      .i32(1).text("players").i32(0).i32(1).i32(0).text("FrameEventClick").i32(0).i32(0)
                      .i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0)},
        // A nested entry's call 1.26 lacks disables the nested entry only.
        EntryCase{"NestedEntryDisabledNotItsParent",
                  ByteWriter()
                      .i32(2).text("IfThenElseMultiple").i32(1).i32(1)
                      .i32(2).i32(3).text("DisplayTextToForce").i32(1)
                      .i32(2).text("").i32(1).i32(3).text("BlzGetFrameText").i32(1)
                      .i32(3).text("f").i32(0).i32(0).i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0),
                  ByteWriter()
                      .i32(2).text("IfThenElseMultiple").i32(1).i32(1)
                      .i32(2).i32(3).text("DisplayTextToForce").i32(0)
                      .i32(2).text("").i32(1).i32(3).text("\nTrigger: T\nFunction: BlzGetFrameText").i32(1)
                      .i32(0).i32(0)
                      .i32(3).text("x").i32(0).i32(0).i32(0)}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Preset renumbering for maps from editors with 24 player slots

struct PresetCase {
    const char* name;
    std::int32_t editorVersion;
    std::int32_t kind;
    const char* before;
    const char* after;
    std::int32_t enabled;  // whether 1.26 knows what the value became
};

void PrintTo(const PresetCase& c, std::ostream* os) { *os << c.name; }

class PresetNumbers : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetNumbers, RenumberSlotsAbove11) {
    const PresetCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, c.editorVersion);
    const std::string result = converted(fileWithEntry(ByteWriter()
                                                           .i32(2).text("DisplayTextToForce").i32(1)
                                                           .i32(c.kind).text(c.before).i32(0).i32(0)
                                                           .i32(3).text("x").i32(0).i32(0).i32(0)));
    ASSERT_EQ(result.substr(0, 4), "WTG!");
    const Eca& eca = triggerModel().triggers.at(0).ecas.at(0);
    EXPECT_EQ(eca.parameters.at(0).value, c.after);
    EXPECT_EQ(eca.isEnabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Presets, PresetNumbers,
    ::testing::Values(PresetCase{"Player00", 6060, 0, "Player00", "Player00", 1},
                      PresetCase{"Player11", 6060, 0, "Player11", "Player11", 1},
                      PresetCase{"Player12", 6060, 0, "Player12", "Player00", 1},
                      PresetCase{"Player23", 6060, 0, "Player23", "Player11", 1},
                      PresetCase{"Force13", 6060, 0, "Force13", "Force01", 1},
                      PresetCase{"Color20", 6060, 0, "Color20", "Color08", 1},
                      PresetCase{"OneDigitThenLetter", 6060, 0, "Player5x", "Player05", 1},
                      PresetCase{"NoDigit", 6060, 0, "PlayerNA", "PlayerNA", 0},
                      PresetCase{"Player99", 6060, 0, "Player99", "Player87", 0},
                      // The length must match exactly.
                      PresetCase{"ShortPlayer", 6060, 0, "Player1", "Player1", 0},
                      PresetCase{"LongForce", 6060, 0, "Force123", "Force123", 0},
                      PresetCase{"LongColor", 6060, 0, "Color123", "Color123", 0},
                      // Only presets: another kind is neither renumbered nor looked up.
                      PresetCase{"NotAPreset", 6060, 3, "Player12", "Player12", 1},
                      // The 1.26 editor's own maps and maps without an editor version.
                      PresetCase{"Editor6059", 6059, 0, "Player12", "Player12", 0},
                      PresetCase{"NoEditorVersion", 0, 0, "Player12", "Player12", 0},
                      PresetCase{"NegativeEditorVersion", -1, 0, "Player12", "Player12", 0}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The value rules on their own

struct FlagCase {
    const char* name;
    const char* typeName;
    std::int32_t flag;
    std::int32_t expected;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class VariableFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(VariableFlags, ClearedWhen126LacksTheType) {
    const FlagCase& c = GetParam();
    installTestCatalogues();
    EXPECT_EQ(variableFlagFor126(c.typeName, c.flag), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Types, VariableFlags,
                         ::testing::Values(FlagCase{"KnownTypeKeepsFlag", "integer", 1, 1},
                                           FlagCase{"KnownTypeKeepsAnyValue", "real", -7, -7},
                                           FlagCase{"NewTypeLosesFlag", "framehandle", 1, 0},
                                           FlagCase{"UnknownTypeLosesFlag", "nosuchtype", 5, 0},
                                           // Names are exact bytes: case counts.
                                           FlagCase{"CaseMatters", "Integer", 1, 0},
                                           FlagCase{"EmptyType", "", 1, 0}),
                         [](const auto& info) { return info.param.name; });

struct ParentCase {
    const char* name;
    std::int32_t parentId;
    std::int32_t expected;
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class FlatCategories : public ::testing::TestWithParam<ParentCase> {};

TEST_P(FlatCategories, TriggerJoinsItsParentCategory) {
    // Category elements 10 and 11 became categories 0 and 1; the id 12 was
    // taken over by a later category, number 3.
    const std::unordered_map<std::int32_t, std::int32_t> categoryOfElement = {{10, 0}, {11, 1}, {12, 3}};
    EXPECT_EQ(flatCategoryIndex(categoryOfElement, GetParam().parentId), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Parents, FlatCategories,
                         ::testing::Values(ParentCase{"FirstCategory", 10, 0}, ParentCase{"NestedCategory", 11, 1},
                                           ParentCase{"IdTakenOver", 12, 3},
                                           // The root and any id no category has: category 0.
                                           ParentCase{"Root", 0, 0}, ParentCase{"MissingId", 999, 0},
                                           ParentCase{"NegativeId", -1, 0}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Damaged and unknown files

// The front of a tree file, sub-version 7, with no variables, up to and
// including the element count and the root element.
ByteWriter treeFront(std::int32_t elementCount) {
    ByteWriter w;
    w.raw("WTG!").u32(kTreeMarker).i32(7).i32(0).i32(0).i32(0).i32(0);
    for (int block = 0; block < 5; ++block) w.i32(0).i32(0);
    w.i32(0).i32(0).i32(0).i32(0);
    w.i32(elementCount).i32(0).i32(0).text("").i32(0).i32(0).i32(0);
    return w;
}

// An entry whose first parameter carries `levels` array indexes one inside
// the other.
ByteWriter entryWithNestedIndexes(int levels) {
    ByteWriter w;
    w.i32(2).text("DisplayTextToForce").i32(1);
    for (int i = 0; i < levels; ++i) w.i32(1).text("v").i32(0).i32(1);
    w.i32(3).text("0").i32(0).i32(0);
    w.i32(3).text("x").i32(0).i32(0).i32(0);
    return w;
}

struct FailureCase {
    const char* name;
    std::function<std::string()> input;
    std::string message;  // UTF-8
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TriggerFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TriggerFailures, StopWithMessage) {
    const FailureCase& c = GetParam();
    installTestCatalogues();
    setMapVersions(0, 6059);
    EXPECT_EQ(converted(c.input()), stoppedWith(c.message));
}

const std::string kUnknownVersion = "Неизвестная версия war3map.wtg!";
const std::string kEndWhileParsing = "Достигнут конец war3map.wtg! Невозможно продолжить парсинг";
const std::string kEnd = "Достигнут конец war3map.wtg! Невозможно продолжить";

INSTANTIATE_TEST_SUITE_P(
    Messages, TriggerFailures,
    ::testing::Values(
        FailureCase{"UnknownVersion", [] { return ByteWriter().raw("WTG!").i32(5).i32(0).bytes(); }, kUnknownVersion},
        FailureCase{"UnknownTreeSubVersion",
                    [] { return ByteWriter().raw("WTG!").u32(kTreeMarker).i32(6).bytes(); }, kUnknownVersion},
        FailureCase{"EmptyFile", [] { return std::string(); }, kUnknownVersion},
        FailureCase{"MissingFunction",
                    [] { return fileWithEntry(ByteWriter().i32(2).text("NoSuchAction").i32(1).i32(0)); },
                    "Отсутствуют данные о функции: NoSuchAction"},
        FailureCase{"MissingCallFunction",
                    [] {
                        return fileWithEntry(ByteWriter()
                                                 .i32(2).text("DisplayTextToForce").i32(1)
                                                 .i32(2).text("").i32(1).i32(3).text("NoSuchCall").i32(1)
                                                 .i32(0).i32(0).i32(3).text("x").i32(0).i32(0).i32(0));
                    },
                    "Отсутствуют данные о функции: NoSuchCall"},
        // Three elements promised; the second one ends inside its name.
        FailureCase{"ElementLoopRunsOut",
                    [] { return treeFront(3).i32(4).i32(10).raw("Categ").bytes(); }, kEndWhileParsing},
        // The data ends inside the first parameter; the second finds nothing.
        FailureCase{"EntryRunsOut",
                    [] {
                        return fileWithEntry(ByteWriter().i32(2).text("DisplayTextToForce").i32(1).i32(3).raw("ab"));
                    },
                    kEnd},
        // A cut-off name is no missing function.
        FailureCase{"FunctionNameCutOff",
                    [] { return fileWithEntry(ByteWriter().i32(2).raw("DisplayText")); }, kEnd},
        FailureCase{"CallNameCutOff",
                    [] {
                        return fileWithEntry(
                            ByteWriter().i32(2).text("DisplayTextToForce").i32(1).i32(2).text("").i32(1).i32(3).raw(
                                "GetForce"));
                    },
                    kEnd},
        FailureCase{"CountAfterTheEnd", [] { return ByteWriter().raw("WTG!").i32(7).bytes(); }, kEnd},
        // Trigger records cut off after a long name: too short for the fields
        // that follow, long enough for the count to fit.
        FailureCase{"TriggerFieldsCutOff",
                    [] {
                        return ByteWriter()
                            .raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(1)
                            .text(std::string(40, 'n')).text("").i32(0)
                            .bytes();
                    },
                    kEnd},
        // A tree file too short for the values skipped at its start.
        FailureCase{"TreeHeaderCutOff",
                    [] { return ByteWriter().raw("WTG!").u32(kTreeMarker).i32(7).i32(0).i32(0).bytes(); }, kEnd},
        // The last element ends inside its name: no check follows in the
        // loop, but a reader that ran past the end never writes.
        FailureCase{"LastElementCutOff", [] { return treeFront(2).i32(4).i32(10).raw("Categ").bytes(); }, kEnd},
        FailureCase{"NegativeCount", [] { return ByteWriter().raw("WTG!").i32(7).i32(-1).bytes(); }, kGeneralFailure},
        FailureCase{"CountLargerThanFile",
                    [] { return ByteWriter().raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(1000).i32(0).bytes(); },
                    kGeneralFailure},
        FailureCase{"NestedEntryCountLargerThanFile",
                    [] { return fileWithEntry(ByteWriter().i32(2).text("IfThenElseMultiple").i32(1).i32(50)); },
                    kGeneralFailure},
        FailureCase{"HeaderBlockLargerThanFile",
                    [] {
                        return ByteWriter().raw("WTG!").u32(kTreeMarker).i32(7).i32(0).i32(0).i32(0).i32(0)
                            .i32(0).i32(0x7fffffff).i32(0).i32(0).bytes();
                    },
                    kGeneralFailure},
        FailureCase{"NestingTooDeep", [] { return fileWithEntry(entryWithNestedIndexes(600)); }, kGeneralFailure}),
    [](const auto& info) { return info.param.name; });

// The survey records a function the catalogue lacks as what the run would
// stop on and stops on anything else: it tells them apart by the failure's
// kind, which only the missing function has.
struct KindCase {
    const char* name;
    std::function<std::string()> input;
    FailureKind kind;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TriggerFailureKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(TriggerFailureKinds, OnlyAFunctionTheCatalogueLacksHasItsOwnKind) {
    const KindCase& c = GetParam();
    installTestCatalogues();
    CStreamReader stream(c.input());
    try {
        parseTriggers(stream, w3x::Conversion::Full, 6059);
        ADD_FAILURE() << "the reader did not stop";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.kind(), c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerFailureKinds,
    ::testing::Values(
        KindCase{"MissingFunction",
                 [] { return fileWithEntry(ByteWriter().i32(2).text("NoSuchAction").i32(1).i32(0)); },
                 FailureKind::FunctionNotInCatalogue},
        KindCase{"MissingCallFunction",
                 [] {
                     return fileWithEntry(ByteWriter()
                                              .i32(2).text("DisplayTextToForce").i32(1)
                                              .i32(2).text("").i32(1).i32(3).text("NoSuchCall").i32(1)
                                              .i32(0).i32(0).i32(3).text("x").i32(0).i32(0).i32(0));
                 },
                 FailureKind::FunctionNotInCatalogue},
        KindCase{"FunctionNameCutOff", [] { return fileWithEntry(ByteWriter().i32(2).raw("DisplayText")); },
                 FailureKind::General},
        KindCase{"UnknownVersion", [] { return ByteWriter().raw("WTG!").i32(5).i32(0).bytes(); },
                 FailureKind::General},
        KindCase{"NegativeCount", [] { return ByteWriter().raw("WTG!").i32(7).i32(-1).bytes(); },
                 FailureKind::General}),
    [](const auto& info) { return info.param.name; });

TEST(TriggerNesting, DeepButReasonableNestingConverts) {
    installTestCatalogues();
    setMapVersions(0, 6059);
    const std::string file = fileWithEntry(entryWithNestedIndexes(500));
    EXPECT_EQ(converted(file), file);
}

}  // namespace
}  // namespace w3x::testing
