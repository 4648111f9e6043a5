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
                       ByteWriter().u32(kNewerMarker).i32(0).i32(0).i32(4).text("abc"),
                       ByteWriter().i32(1).text("").i32(0).i32(3).i32(0).i32(0).i32(4).text("abc").bytes()},
        CustomTextCase{"NewerSubVersion1",
                       {0, 1, 0},
                       ByteWriter().u32(kNewerMarker).i32(1).text("note").i32(10).text("// header").i32(4).text(
                           "x=1").i32(0),
                       ByteWriter().i32(1).text("note").i32(10).text("// header").i32(3).i32(4).text("x=1").i32(0).i32(
                           0).bytes()},
        CustomTextCase{"NewerWithoutTriggers", {}, ByteWriter().u32(kNewerMarker).i32(0),
                       ByteWriter().i32(1).text("").i32(0).i32(0).bytes()},
        CustomTextCase{"Classic1ComesBackUnchanged",
                       {},
                       ByteWriter().i32(1).text("c").i32(5).text("text").i32(2).i32(0).i32(9).text("function"),
                       ByteWriter()
                           .i32(1).text("c").i32(5).text("text").i32(2).i32(0).i32(9).text("function")
                           .bytes()},
        CustomTextCase{"Classic0GainsEmptyHeader",
                       {},
                       ByteWriter().i32(0).i32(2).i32(0).i32(4).text("abc"),
                       ByteWriter().i32(1).text("").i32(0).i32(2).i32(0).i32(4).text("abc").bytes()},
        CustomTextCase{"HeaderSizeZeroHasNoText",
                       {},
                       ByteWriter().i32(1).text("comment").i32(0).i32(1).i32(0),
                       ByteWriter().i32(1).text("comment").i32(0).i32(1).i32(0).bytes()},
        // A size that counts no zero byte: the text is those bytes, and
        // gains no zero.
        CustomTextCase{"TextWithoutZero",
                       {},
                       ByteWriter().i32(1).text("").i32(0).i32(2).i32(5).raw("abcde").i32(2).text("x"),
                       ByteWriter().i32(1).text("").i32(0).i32(2).i32(5).raw("abcde").i32(2).text("x").bytes()},
        CustomTextCase{"UnknownVersion", {}, ByteWriter().i32(2).i32(0), stoppedWith(kUnknownVersion)},
        CustomTextCase{"UnknownSubVersion", {}, ByteWriter().u32(kNewerMarker).i32(2), stoppedWith(kUnknownVersion)},
        CustomTextCase{"EmptyFile", {}, ByteWriter(), stoppedWith(kGeneralFailure)},
        CustomTextCase{"ClassicCutOff", {}, ByteWriter().i32(1).text("").i32(0).i32(2).i32(0).i32(3),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NewerCutOff", {0, 0, 0}, ByteWriter().u32(kNewerMarker).i32(0).i32(0).i32(0),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NegativeCount", {}, ByteWriter().i32(0).i32(-1), stoppedWith(kGeneralFailure)},
        // A text sized past the end of the file, in an entry and in the
        // header, and a negative size.
        CustomTextCase{"SizePastEnd", {}, ByteWriter().i32(0).i32(1).i32(7).text("abcde"),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"HeaderSizePastEnd", {0}, ByteWriter().u32(kNewerMarker).i32(1).text("").i32(50).text("x").i32(0),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"NegativeSize", {}, ByteWriter().i32(0).i32(1).i32(-2).text("abc"),
                       stoppedWith(kGeneralFailure)},
        CustomTextCase{"CountLargerThanFile", {}, ByteWriter().i32(0).i32(3).i32(0).i32(0),
                       stoppedWith(kGeneralFailure)}),
    [](const auto& info) { return info.param.name; });

// Texts whose size counts bytes after their first zero byte, as editors
// wrote them (the size of a buffer): the text is all of those bytes, and the
// entry after it is read from where its size says it starts. Each is the
// header's text and the texts of two entries, one before another entry.
struct SizedTextCase {
    const char* name;
    std::string bytes;  // exactly what the size counts
};

void PrintTo(const SizedTextCase& c, std::ostream* os) { *os << c.name; }

class TextsBySize : public ::testing::TestWithParam<SizedTextCase> {
protected:
    static std::int32_t size() { return static_cast<std::int32_t>(GetParam().bytes.size()); }
    // The header and the two entries, as the classic layout holds them.
    static ByteWriter header() { return ByteWriter().text("note").i32(size()).raw(GetParam().bytes); }
    static ByteWriter entries() { return ByteWriter().i32(size()).raw(GetParam().bytes).i32(5).text("next"); }
};

TEST_P(TextsBySize, ClassicComesBackUnchanged) {
    setTriggers({});
    const std::string classic = ByteWriter().i32(1).append(header()).i32(2).append(entries()).bytes();
    const std::string converted = runConverter(convertCustomTextTriggers, classic);
    EXPECT_EQ(converted, classic);
    // Read back as 1.26 reads it, the output is the same once more.
    EXPECT_EQ(runConverter(convertCustomTextTriggers, converted), classic);
}

TEST_P(TextsBySize, NewerLayoutKeepsEveryByte) {
    setTriggers({0, 0});
    const std::string newer = ByteWriter().u32(kNewerMarker).i32(1).append(header()).append(entries()).bytes();
    const std::string classic = ByteWriter().i32(1).append(header()).i32(2).append(entries()).bytes();
    const std::string converted = runConverter(convertCustomTextTriggers, newer);
    EXPECT_EQ(converted, classic);
    setTriggers({});
    EXPECT_EQ(runConverter(convertCustomTextTriggers, converted), classic);
}

INSTANTIATE_TEST_SUITE_P(
    ExtraBytes, TextsBySize,
    ::testing::Values(
        // The shape of the real maps: the text, its zero, and one more zero
        // byte; their next texts began with the TESH editor's lines.
        SizedTextCase{"OneMoreZero", std::string("//TESH.scrollpos=0\nfunction F takes nothing returns nothing\n"
                                                 "endfunction\n\0\0", 74)},
        SizedTextCase{"SeveralZeros", std::string("call DoNothing()\n\0\0\0\0", 21)},
        SizedTextCase{"OtherBytesAfterZero", std::string("abc\0xy\0z", 8)},
        SizedTextCase{"EmptyTextAndAZero", std::string("\0\0", 2)}),
    [](const auto& info) { return info.param.name; });

// The custom text converter frees the trigger model, its record of disabled
// entries included, once it has written: nothing reads them afterwards.
TEST(CustomTextModels, FreedOnceWritten) {
    setTriggers({0});
    triggerModel().disabledEntries.push_back(DisabledEntry{"T", "BlzGetFrameText"});
    ASSERT_EQ(runConverter(convertCustomTextTriggers, ByteWriter().u32(kNewerMarker).i32(0).i32(0).bytes()),
              ByteWriter().i32(1).text("").i32(0).i32(1).i32(0).bytes());
    EXPECT_EQ(triggerModel().triggers.capacity(), 0u);
    EXPECT_EQ(triggerModel().disabledEntries.capacity(), 0u);
    EXPECT_TRUE(customTextModel().entries.empty());
}

}  // namespace
}  // namespace w3x::testing
