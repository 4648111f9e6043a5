// war3map.wct in process: both layouts to classic version 1, and the files
// that stop the run.

#include "triggers/custom_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "trigger_fixtures.h"
#include "triggers/trigger_model.h"

namespace w3x::testing {
namespace {

constexpr std::uint32_t kNewerMarker = 0x80000004u;

struct CustomTextCase {
    const char* name;
    std::vector<std::int32_t> commentFlags;
    ByteWriter input;
    std::string expected;  // bytes, or the message the run stops with
};

void PrintTo(const CustomTextCase& c, std::ostream* os) { *os << c.name; }

class CustomTextFiles : public ::testing::TestWithParam<CustomTextCase> {};

TEST_P(CustomTextFiles, ConvertToClassicVersion1) {
    const CustomTextCase& c = GetParam();
    setTriggers(c.commentFlags);
    EXPECT_EQ(runConverter(convertCustomTextTriggers, c.input.bytes()), c.expected);
}

const std::string kUnknownVersion = "Неизвестная версия war3map.wct!";

INSTANTIATE_TEST_SUITE_P(
    Layouts, CustomTextFiles,
    ::testing::Values(
        // The comment trigger in the middle has no entry in the file.
        CustomTextCase{"NewerSubVersion0",
                       {0, 1, 0},
                       ByteWriter().u32(kNewerMarker).i32(0).i32(0).i32(5).text("abc"),
                       ByteWriter().i32(1).text("").i32(0).i32(3).i32(0).i32(0).i32(5).text("abc").bytes()},
        CustomTextCase{"NewerSubVersion1",
                       {0, 1, 0},
                       ByteWriter().u32(kNewerMarker).i32(1).text("note").i32(12).text("// header").i32(3).text(
                           "x=1").i32(0),
                       ByteWriter().i32(1).text("note").i32(12).text("// header").i32(3).i32(3).text("x=1").i32(0).i32(
                           0).bytes()},
        CustomTextCase{"NewerWithoutTriggers", {}, ByteWriter().u32(kNewerMarker).i32(0),
                       ByteWriter().i32(1).text("").i32(0).i32(0).bytes()},
        // Sizes are copied, never compared with their texts.
        CustomTextCase{"Classic1ComesBackUnchanged",
                       {},
                       ByteWriter().i32(1).text("c").i32(4).text("text").i32(2).i32(0).i32(99).text("function"),
                       ByteWriter()
                           .i32(1).text("c").i32(4).text("text").i32(2).i32(0).i32(99).text("function")
                           .bytes()},
        CustomTextCase{"Classic0GainsEmptyHeader",
                       {},
                       ByteWriter().i32(0).i32(2).i32(0).i32(3).text("abc"),
                       ByteWriter().i32(1).text("").i32(0).i32(2).i32(0).i32(3).text("abc").bytes()},
        CustomTextCase{"HeaderSizeZeroHasNoText",
                       {},
                       ByteWriter().i32(1).text("comment").i32(0).i32(1).i32(0),
                       ByteWriter().i32(1).text("comment").i32(0).i32(1).i32(0).bytes()},
        // A last text that only lacks its zero byte was read whole.
        CustomTextCase{"LastTextWithoutZero",
                       {},
                       ByteWriter().i32(1).text("").i32(0).i32(1).i32(5).raw("abcde"),
                       ByteWriter().i32(1).text("").i32(0).i32(1).i32(5).text("abcde").bytes()},
        CustomTextCase{"UnknownVersion", {}, ByteWriter().i32(2).i32(0), stoppedWith(kUnknownVersion)},
        CustomTextCase{"UnknownSubVersion", {}, ByteWriter().u32(kNewerMarker).i32(2), stoppedWith(kUnknownVersion)},
        CustomTextCase{"EmptyFile", {}, ByteWriter(), stoppedWith(kGeneralFailure)},
        CustomTextCase{"ClassicCutOff", {}, ByteWriter().i32(1).text("").i32(0).i32(2).i32(0).i32(3),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NewerCutOff", {0, 0, 0}, ByteWriter().u32(kNewerMarker).i32(0).i32(0).i32(0),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NegativeCount", {}, ByteWriter().i32(0).i32(-1), stoppedWith(kGeneralFailure)},
        CustomTextCase{"CountLargerThanFile", {}, ByteWriter().i32(0).i32(3).i32(0).i32(0),
                       stoppedWith(kGeneralFailure)}),
    [](const auto& info) { return info.param.name; });

// The custom text converter frees the trigger model once it has written, but
// the record of disabled entries stays for the report.
TEST(CustomTextModels, FreedExceptDisabledEntries) {
    setTriggers({0});
    triggerModel().disabledEntries.push_back(DisabledEntry{"T", "BlzGetFrameText"});
    ASSERT_EQ(runConverter(convertCustomTextTriggers, ByteWriter().u32(kNewerMarker).i32(0).i32(0).bytes()),
              ByteWriter().i32(1).text("").i32(0).i32(1).i32(0).bytes());
    EXPECT_TRUE(triggerModel().triggers.empty());
    ASSERT_EQ(triggerModel().disabledEntries.size(), 1u);
    EXPECT_EQ(triggerModel().disabledEntries[0].triggerName, "T");
    EXPECT_EQ(triggerModel().disabledEntries[0].name, "BlzGetFrameText");
}

}  // namespace
}  // namespace w3x::testing
