// The trigger files end to end: the real binary on archives holding them,
// with catalogues read from TriggerData files in the working folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mapbuilder/byte_writer.h"
#include "mapbuilder/mpq_builder.h"
#include "support/end_to_end.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ByteWriter;

// Follows the magic in a tree-layout war3map.wtg and opens the newer war3map.wct. The classic
// layouts have a plain version number in its place.
constexpr std::uint32_t kMarker = 0x80000004u;

// The parameter lists fix how many parameters the reader takes from an entry: two for
// DisplayTextToForce, none for IfThenElseMultiple. Changing one here shifts every byte read after
// such an entry.
const std::string kCatalogue126 =
    "[TriggerTypes]\n"
    "integer=0,1,1,WESTRING_TRIGTYPE_integer\n"
    "string=0,1,1,WESTRING_TRIGTYPE_string\n"
    "force=0,1,1,WESTRING_TRIGTYPE_force\n"
    "[TriggerEvents]\n"
    "TriggerRegisterTimerEventSingle=0,real\n"
    "[TriggerActions]\n"
    "DisplayTextToForce=0,force,StringExt\n"
    "IfThenElseMultiple=0,nothing\n"
    "[TriggerCalls]\n"
    "GetForceOfPlayer=0,1,force,player\n"
    "[TriggerParams]\n"
    "Player00=0,player,Player(0),WESTRING_PLAYER_00\n";

// Two section headings appear a second time, so the expected conversions hold only if names under
// a repeated heading are read too. Must stay below kCatalogue126, because strings at namespace
// scope are initialized in order of definition.
const std::string kCatalogue132 = kCatalogue126 +
                                  "[TriggerTypes]\n"
                                  "framehandle=1,1,1,WESTRING_TRIGTYPE_framehandle\n"
                                  "[TriggerActions]\n"
                                  "BlzFrameSetVisible=1,framehandle,boolean\n";

// A 1.32 tree file: category Main (element id 7) holding trigger Init and a
// comment; trigger Frames under the root calls an action 1.26 lacks.
std::string treeTriggers() {
    ByteWriter w;
    w.raw("WTG!").u32(kMarker).i32(7).i32(0).i32(0).i32(0).i32(0);
    // Each header block is a value, a count and that many values. A count of 1 makes the reader
    // step over real data, which a count of 0 would not test.
    for (int block = 0; block < 5; ++block) w.i32(0).i32(1).i32(block);
    w.i32(0).i32(0).i32(0);
    // The last two values of a variable exist only in the tree layout and are missing from the
    // converted record.
    w.i32(1).text("count").text("integer").i32(1).i32(0).i32(1).i32(1).text("0").i32(0).i32(0);
    // Five elements: the root written here, Main, Init, Note and Frames. The count has to change
    // with any element added or removed.
    w.i32(5).i32(1).i32(0).text("").i32(0).i32(0).i32(0);
    w.i32(4).i32(7).text("Main").i32(0).i32(0).i32(0);
    // The value after the comment flag is the element id, which the classic layout drops. The 7
    // near the end is the parent id that ties Init to Main, and the final 2 counts its entries.
    w.i32(8).text("Init").text("").i32(0).i32(0).i32(1).i32(0).i32(0).i32(1).i32(7).i32(2);
    w.i32(0).text("TriggerRegisterTimerEventSingle").i32(1).i32(3).text("0.00").i32(0).i32(0).i32(0);
    w.i32(2).text("DisplayTextToForce").i32(1);
    // A parameter inside a parameter: the call GetForceOfPlayer takes the preset Player00 as its
    // argument. Of the four closing zeros, two end the argument, one is the value after the call,
    // and one says that the outer parameter has no array index.
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1).i32(0).text("Player00").i32(0).i32(0).i32(0).i32(0);
    w.i32(3).text("hi").i32(0).i32(0).i32(0);
    w.i32(16).text("Note").text("read me").i32(1).i32(0).i32(1).i32(0).i32(0).i32(0).i32(7).i32(0);
    w.i32(8).text("Frames").text("").i32(0).i32(0).i32(1).i32(1).i32(0).i32(0).i32(0).i32(1);
    w.i32(2).text("BlzFrameSetVisible").i32(1);
    w.i32(1).text("frame").i32(0).i32(0).i32(3).text("true").i32(0).i32(0).i32(0);
    return w.bytes();
}

std::string treeTriggersConverted() {
    ByteWriter w;
    w.raw("WTG!").i32(7);
    // Categories are numbered from 0 in file order, so element id 7 becomes category 0.
    w.i32(1).i32(0).text("Main").i32(0);
    w.i32(2);
    w.i32(1).text("count").text("integer").i32(1).i32(0).i32(1).i32(1).text("0");
    w.i32(3);
    w.text("Init").text("").i32(0).i32(1).i32(0).i32(0).i32(1).i32(0).i32(2);
    w.i32(0).text("TriggerRegisterTimerEventSingle").i32(1).i32(3).text("0.00").i32(0).i32(0).i32(0);
    w.i32(2).text("DisplayTextToForce").i32(1);
    w.i32(2).text("").i32(1).i32(3).text("GetForceOfPlayer").i32(1).i32(0).text("Player00").i32(0).i32(0).i32(0).i32(0);
    w.i32(3).text("hi").i32(0).i32(0).i32(0);
    w.text("Note").text("read me").i32(1).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
    // Frames sat under the root, which is no category, so it falls back to category 0 and ends up
    // beside Init and Note.
    w.text("Frames").text("").i32(0).i32(1).i32(1).i32(0).i32(0).i32(0).i32(1);
    // The action is replaced by a disabled note naming trigger and function. Both parameters are
    // gone, since 1.26 has no parameter list to read them by; the last zero is the nested entry
    // count.
    w.i32(2).text("\nTrigger: Frames\nFunction: BlzFrameSetVisible").i32(0).i32(0);
    return w.bytes();
}

// The newer custom text layout for the triggers above: Note, a comment, has
// no entry.
std::string newerCustomText() {
    // Lengths include the terminating zero: "call Foo()" has 10 characters and is stored as 11.
    // The 0 is the empty text of Init.
    return ByteWriter().u32(kMarker).i32(1).text("map").i32(11).text("// globals").i32(0).i32(11).text(
        "call Foo()").bytes();
}

std::string newerCustomTextConverted() {
    // The classic layout states the number of triggers, 3, and matches texts by position, so Note
    // gets a zero length of its own between Init and Frames.
    return ByteWriter().i32(1).text("map").i32(11).text("// globals").i32(3).i32(0).i32(0).i32(11).text(
        "call Foo()").bytes();
}

std::vector<ArchiveEntry> mapWith(const std::string& triggers, const std::string& customText) {
    std::vector<ArchiveEntry> entries = minimalMapEntries();
    setEntry(entries, "war3map.wtg", triggers);
    setEntry(entries, "war3map.wct", customText);
    return entries;
}

void prepare(const Workspace& ws, const std::vector<ArchiveEntry>& entries) {
    // The 1.32 catalogue comes first. Both arguments are strings, so swapping them would still
    // compile.
    ws.writeCatalogues(kCatalogue132, kCatalogue126);
    ws.buildMap("m.w3x", entries);
}

TEST(TriggersEndToEnd, TreeTriggersAndNewerCustomTextConvert) {
    Workspace ws;
    prepare(ws, mapWith(treeTriggers(), newerCustomText()));
    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, completeTranscript({"war3map.w3i", "war3map.wtg", "war3map.wct", "war3mapUnits.doo",
                                              "war3map.doo", "war3map.w3c", "war3map.w3u"}));
    const auto converted = mapbuilder::readArchive(ws.path("m_CONVERTED.w3x"));
    EXPECT_EQ(converted.at("war3map.wtg"), treeTriggersConverted());
    // The custom text has no trigger names, so this result also depends on the triggers having
    // been converted first: only they show which one is a comment.
    EXPECT_EQ(converted.at("war3map.wct"), newerCustomTextConverted());
}

// A trigger whose one action has a first parameter with `levels` array
// indexes one inside the other.
std::string deeplyNestedTriggers(int levels) {
    ByteWriter w;
    w.raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(1);
    w.text("Deep").text("").i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(1);
    w.i32(2).text("DisplayTextToForce").i32(1);
    // Each round writes a variable parameter without a call but with an index, and the next
    // parameter written is that index. The bytes are well formed at any depth, so only the nesting
    // itself can stop the run.
    for (int i = 0; i < levels; ++i) w.i32(1).text("v").i32(0).i32(1);
    w.i32(3).text("0").i32(0).i32(0);
    w.i32(3).text("x").i32(0).i32(0).i32(0);
    return w.bytes();
}

std::string classicWithEntry(const ByteWriter& entry) {
    ByteWriter w;
    w.raw("WTG!").i32(7).i32(0).i32(2).i32(0).i32(1);
    w.text("T").text("").i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(1);
    // The trigger header promises exactly one entry, and the entry goes in unchecked, so callers
    // can pass one that is cut short.
    return w.append(entry).bytes();
}

// The tree file cut inside the name of the function of its second entry.
std::string truncatedTreeTriggers() {
    const std::string whole = treeTriggers();
    // Keeps "Display" without its terminating zero. The name must occur in the file: if find
    // failed, npos + 7 would wrap round to 6 and leave just the first six bytes.
    return whole.substr(0, whole.find("DisplayTextToForce") + 7);
}

struct FailureCase {
    const char* name;
    std::string triggers;
    std::string customText;
    const char* failingEntry;
    std::string message;
};

// Without this, GoogleTest would print a failing parameter as raw bytes. It is found through the
// namespace of FailureCase and has to stay there.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TriggerRunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TriggerRunFailures, PrintMessageAndLeaveNoCopy) {
    const FailureCase& c = GetParam();
    Workspace ws;
    prepare(ws, mapWith(c.triggers, c.customText));
    const RunResult run = runOnMap(ws, "m.w3x");
    EXPECT_EQ(run.output, failedTranscript(linesUntilConverting(c.failingEntry), c.message));
    // Compares the whole folder, so a partly written m_CONVERTED.w3x or a leftover temporary file
    // fails the test as well.
    EXPECT_EQ(ws.files(), (std::set<std::string>{"m.w3x", "TriggerData_JNGP_26.txt", "TriggerData_JNGP_32.txt"}));
}

const std::string& kGeneral = kGeneralMessage;
// The element loop has a longer message, with one more word, for data that ends while elements are
// still due. This shorter one covers the other places where the file runs out.
const std::string kWtgEnd = "Достигнут конец war3map.wtg! Невозможно продолжить";

// TruncatedTriggers also has elements left, but its cut lies inside an entry, where the shorter
// message comes first. EntryRunsOut ends in the first of two parameters. TruncatedCustomText drops
// 15 bytes, the 4-byte length and the 11 bytes of text of the last entry, so nothing of it
// remains. The custom text failure cases need triggers that convert, or the run would stop before
// reaching war3map.wct.
INSTANTIATE_TEST_SUITE_P(
    Messages, TriggerRunFailures,
    ::testing::Values(
        FailureCase{"UnknownTriggerVersion", ByteWriter().raw("WTG!").i32(5).bytes(), minimalCustomText(),
                    "war3map.wtg", "Неизвестная версия war3map.wtg!"},
        FailureCase{"UnknownTreeSubVersion", ByteWriter().raw("WTG!").u32(kMarker).i32(6).bytes(),
                    minimalCustomText(), "war3map.wtg", "Неизвестная версия war3map.wtg!"},
        FailureCase{"MissingFunction", classicWithEntry(ByteWriter().i32(2).text("NoSuchAction").i32(1).i32(0)),
                    minimalCustomText(), "war3map.wtg", "Отсутствуют данные о функции: NoSuchAction"},
        // Three elements promised, the second cut off inside its name.
        FailureCase{"ElementLoopRunsOut",
                    ByteWriter()
                        .raw("WTG!").u32(kMarker).i32(7).i32(0).i32(0).i32(0).i32(0)
                        .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                        .i32(0).i32(0).i32(0).i32(0)
                        .i32(3).i32(0).i32(0).text("").i32(0).i32(0).i32(0)
                        .i32(4).i32(1).raw("Mai")
                        .bytes(),
                    minimalCustomText(), "war3map.wtg", "Достигнут конец war3map.wtg! Невозможно продолжить парсинг"},
        FailureCase{"EntryRunsOut",
                    classicWithEntry(ByteWriter().i32(2).text("DisplayTextToForce").i32(1).i32(3).raw("h")),
                    minimalCustomText(), "war3map.wtg", kWtgEnd},
        FailureCase{"TruncatedTriggers", truncatedTreeTriggers(), minimalCustomText(), "war3map.wtg", kWtgEnd},
        FailureCase{"DeepNesting", deeplyNestedTriggers(100000), minimalCustomText(), "war3map.wtg", kGeneral},
        FailureCase{"UnknownCustomTextVersion", minimalTriggers(), ByteWriter().i32(2).bytes(), "war3map.wct",
                    "Неизвестная версия war3map.wct!"},
        // The entry of Frames, the last trigger that is no comment, is cut off.
        FailureCase{"TruncatedCustomText", treeTriggers(), newerCustomText().substr(0, newerCustomText().size() - 15),
                    "war3map.wct", kGeneral}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace w3x::testing
