#include "driver/stream_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace w3x {
namespace {

using namespace std::string_literals;

struct Flags {
    bool eof;
    bool fail;
};

// One step of a read script and what the stream must show after it.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::function<std::string(CStreamReader&)> steps;  // returns what was read, rendered
    std::string expected;
    Flags after;
};

std::string hex(const std::string& s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// A text between brackets, so that an empty one shows. Built by appending:
// GCC 12 at -O3 reports a false -Wrestrict overlap for `"[" + text`, whose
// inlined insert at the front it cannot prove disjoint.
std::string bracketed(const std::string& text) {
    std::string out = "[";
    out += text;
    out += ']';
    return out;
}

class StreamReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StreamReadTable, ReadsAndFlags) {
    const ReadCase& c = GetParam();
    CStreamReader stream(c.bytes);
    EXPECT_EQ(c.steps(stream), c.expected);
    EXPECT_EQ(stream.eof(), c.after.eof);
    EXPECT_EQ(stream.fail(), c.after.fail);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, StreamReadTable,
    ::testing::Values(
        ReadCase{"StringThenByte", "AB\0C"s,
                 [](CStreamReader& s) {
                     const std::string t = s.readString();
                     return t + "|" + std::to_string(s.readByte());
                 },
                 "AB|67", {false, false}},
        ReadCase{"EmptyStringAtZero", "\0"s, [](CStreamReader& s) { return bracketed(s.readString()); }, "[]",
                 {false, false}},
        // A final text without its zero byte is whole, with only end-of-data set...
        ReadCase{"FinalTextWithoutZero", "AB", [](CStreamReader& s) { return s.readString(); }, "AB",
                 {true, false}},
        // ...and the read after it fails and delivers nothing.
        ReadCase{"ReadAfterFinalText", "AB",
                 [](CStreamReader& s) {
                     s.readString();
                     return bracketed(s.readString());
                 },
                 "[]", {true, true}},
        ReadCase{"StringAtEnd", "", [](CStreamReader& s) { return bracketed(s.readString()); }, "[]",
                 {true, true}},
        ReadCase{"IntExactlyAtEnd", "\x01\x02\x03\x04"s, [](CStreamReader& s) { return std::to_string(s.readInt()); },
                 "67305985", {false, false}},
        ReadCase{"IntPastEnd", "\x01\x02\x03\x04"s,
                 [](CStreamReader& s) {
                     s.readInt();
                     return std::to_string(s.readInt());
                 },
                 "0", {true, true}},
        ReadCase{"MinusOne", "\xff\xff\xff\xff"s, [](CStreamReader& s) { return std::to_string(s.readInt()); }, "-1",
                 {false, false}},
        ReadCase{"TreeMarkerIsNegative", "\x04\x00\x00\x80"s,
                 [](CStreamReader& s) { return std::to_string(s.readInt()); }, "-2147483644", {false, false}},
        // Missing bytes of a short fixed-size read read as zero.
        ReadCase{"ShortIntZeroFilled", "\x01\x02"s, [](CStreamReader& s) { return std::to_string(s.readInt()); },
                 "513", {true, true}},
        ReadCase{"ShortIdZeroFilled", "AB", [](CStreamReader& s) { return hex(s.readId()); }, "41420000",
                 {true, true}},
        ReadCase{"IdKeepsZeroBytes", "\0\0\0\0"s, [](CStreamReader& s) { return hex(s.readId()); }, "00000000",
                 {false, false}},
        ReadCase{"ByteAtEnd", "", [](CStreamReader& s) { return std::to_string(s.readByte()); }, "0", {true, true}},
        // Once a read ran short, later reads take nothing even if bytes remain.
        ReadCase{"NothingAfterFailure", "\x01\x02\x03\x04\x05"s,
                 [](CStreamReader& s) {
                     s.skip(2);
                     s.readInt();
                     return std::to_string(s.readByte());
                 },
                 "0", {true, true}},
        ReadCase{"SkipToExactEnd", "abcd",
                 [](CStreamReader& s) {
                     s.skip(4);
                     return std::to_string(s.bytesLeft());
                 },
                 "0", {false, false}},
        // A skip past the end sets only the failed flag and leaves the position.
        ReadCase{"SkipPastEnd", "abcd",
                 [](CStreamReader& s) {
                     s.skip(5);
                     return std::to_string(s.bytesLeft());
                 },
                 "4", {false, true}},
        ReadCase{"SkipDoesNothingAfterFailure", "abcdef",
                 [](CStreamReader& s) {
                     s.skip(7);
                     s.skip(1);
                     return std::to_string(s.bytesLeft());
                 },
                 "6", {false, true}},
        ReadCase{"HugeSkip", "abcd",
                 [](CStreamReader& s) {
                     s.skip(0xFFFFFFFFu);
                     return std::to_string(s.bytesLeft());
                 },
                 "4", {false, true}},
        // Rewinding clears both flags, and the bytes read the same again...
        ReadCase{"RewindAfterRunningPast", "\x01\x00\x00\x00\x02\x00\x00\x00"s,
                 [](CStreamReader& s) {
                     s.readInt();
                     s.readInt();
                     s.readInt();
                     s.rewindTo(4);
                     const std::string value = std::to_string(s.readInt());
                     return value + "|" + std::to_string(s.bytesLeft());
                 },
                 "2|0", {false, false}},
        ReadCase{"RewindToEnd", "abcd",
                 [](CStreamReader& s) {
                     s.rewindTo(4);
                     return std::to_string(s.bytesLeft());
                 },
                 "0", {false, false}},
        // ...but a position beyond the end sets the failed flag and leaves
        // the position where it was.
        ReadCase{"RewindPastEnd", "abcd",
                 [](CStreamReader& s) {
                     s.skip(1);
                     s.rewindTo(5);
                     return std::to_string(s.bytesLeft());
                 },
                 "3", {false, true}},
        // A run of bytes is taken whole, zero bytes and all, or not at all.
        ReadCase{"BytesKeepZeroBytes", "a\0\0bc"s,
                 [](CStreamReader& s) {
                     std::string bytes = "old contents";
                     s.readBytes(4, bytes);
                     return hex(bytes) + "|" + std::to_string(s.bytesLeft());
                 },
                 "61000062|1", {false, false}},
        ReadCase{"BytesPastEnd", "abc",
                 [](CStreamReader& s) {
                     std::string bytes = "old contents";
                     s.readBytes(4, bytes);
                     return bracketed(bytes) + std::to_string(s.bytesLeft());
                 },
                 "[]3", {false, true}},
        // Reading into a text replaces what it held, on every path: the
        // usual one, a final text without its zero byte, and a read that
        // takes nothing.
        ReadCase{"IntoTextReplacesIt", "AB\0"s,
                 [](CStreamReader& s) {
                     std::string text = "old contents";
                     s.readString(text);
                     return bracketed(text);
                 },
                 "[AB]", {false, false}},
        ReadCase{"IntoTextAtFinalText", "AB",
                 [](CStreamReader& s) {
                     std::string text = "old contents";
                     s.readString(text);
                     return bracketed(text);
                 },
                 "[AB]", {true, false}},
        ReadCase{"IntoTextAfterFailure", "AB",
                 [](CStreamReader& s) {
                     s.readInt();
                     std::string text = "old contents";
                     s.readString(text);
                     return bracketed(text);
                 },
                 "[]", {true, true}}),
    [](const auto& info) { return info.param.name; });

TEST(StreamWrite, WritesLittleEndianValuesAfterReset) {
    CStreamReader stream("old bytes");
    stream.readInt();
    stream.resetForWriting();
    stream.writeInt(-2);
    stream.writeByte(0xAB);
    stream.writeId("W3doXYZ");  // only the first four bytes
    stream.writeId("abc");      // fewer than four: four zero bytes
    stream.writeId("");
    stream.writeString("");
    stream.writeString("AB");
    EXPECT_EQ(hex(stream.contents()), "feffffff" "ab" "5733646f" "00000000" "00000000" "00" "414200");
}

TEST(StreamWrite, ResetClearsFlagsAndContents) {
    CStreamReader stream("ab");
    stream.readInt();
    ASSERT_TRUE(stream.fail());
    stream.resetForWriting();
    EXPECT_FALSE(stream.fail());
    EXPECT_FALSE(stream.eof());
    EXPECT_EQ(stream.contents(), "");
    stream.writeInt(7);
    EXPECT_EQ(stream.contents(), "\x07\0\0\0"s);
}

// The reset keeps the old bytes' buffer for the new ones: none of the old
// bytes may show through, whether the new contents are shorter than the old,
// as long, or outgrow the buffer.
TEST(StreamWrite, NewContentsAfterResetHoldOnlyWhatWasWritten) {
    const std::string old(1000, 'x');
    for (const std::size_t written : {std::size_t{0}, std::size_t{3}, old.size(), old.size() + 1, 5 * old.size()}) {
        CStreamReader stream(old);
        stream.skip(10);
        stream.resetForWriting();
        std::string expected;
        for (std::size_t i = 0; i < written; ++i) {
            const auto byte = static_cast<std::uint8_t>(i % 251);
            stream.writeByte(byte);
            expected += static_cast<char>(byte);
        }
        EXPECT_EQ(stream.contentsView(), expected) << written;
        EXPECT_EQ(stream.takeContents(), expected) << written;
        EXPECT_EQ(stream.contents(), "") << written;
    }
}

TEST(StreamWrite, UntouchedStreamHandsBackItsBytes) {
    const std::string bytes = "\0\x01\xff rest"s;
    CStreamReader stream(bytes);
    stream.readInt();
    EXPECT_EQ(stream.contents(), bytes);
}

TEST(StreamWrite, TakingTheContentsLeavesTheStreamEmpty) {
    CStreamReader written("old");
    written.resetForWriting();
    written.writeString("new");
    EXPECT_EQ(written.takeContents(), "new\0"s);
    EXPECT_EQ(written.contents(), "");
    CStreamReader untouched("as built"s);
    EXPECT_EQ(untouched.takeContents(), "as built");
}

TEST(StreamWrite, FloatsKeepEveryBit) {
    // Negative zero, a quiet NaN with payload, a signalling NaN, an infinity.
    for (const std::uint32_t bits : {0x80000000u, 0x7fc12345u, 0x7f800001u, 0xff800000u, 0x3f800000u}) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &bits, 4);
        CStreamReader stream(bytes);
        const float value = stream.readFloat();
        stream.resetForWriting();
        stream.writeFloat(value);
        EXPECT_EQ(stream.contents(), bytes) << std::hex << bits;
    }
}

}  // namespace
}  // namespace w3x
