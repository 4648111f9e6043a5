// The fuzz targets' oracle (fuzz/fuzz_support.h) aborts on each kind of fault
// it is there to catch, and lets a correct converter through, with the
// versions of a 1.26 map set between the two conversions.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fuzz_support.h"
#include "mapbuilder/byte_writer.h"
#include "placement/doodads.h"

namespace w3x::fuzz {
namespace {

using mapbuilder::ByteWriter;
using Step = std::function<void(CStreamReader&)>;

std::string allBytes(CStreamReader& stream) {
    std::string bytes;
    while (stream.bytesLeft() > 0) bytes += static_cast<char>(stream.readByte());
    return bytes;
}

void writeAll(CStreamReader& stream, const std::string& bytes) {
    stream.resetForWriting();
    for (char c : bytes) stream.writeByte(static_cast<std::uint8_t>(c));
}

// Copies the file: a fixed point, read exactly.
void copy(CStreamReader& stream) { writeAll(stream, allBytes(stream)); }

struct OracleCase {
    const char* name;
    Step convert;
    Step read;
    // What the oracle's message holds, nullptr when it passes; a fact on the
    // message's second line follows a line feed, as GoogleTest's own regular
    // expressions (on Windows) match no line end with ".".
    const char* abortsWith;
    std::int32_t gameVersion = 0;  // of the first conversion
};

void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

class FuzzOracle : public ::testing::TestWithParam<OracleCase> {};

TEST_P(FuzzOracle, AbortsOnlyOnItsFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const OracleCase& c = GetParam();
    const std::string file = "file";
    setMapVersions(c.gameVersion, 0);
    if (c.abortsWith == nullptr) {
        checkConversion(file, c.convert, c.read);
    } else {
        EXPECT_DEATH(checkConversion(file, c.convert, c.read), c.abortsWith);
    }
    setMapVersions(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FuzzOracle,
    ::testing::Values(
        OracleCase{"FixedPoint", copy, allBytes, nullptr},
        // A file the converter rejects at first is a normal outcome.
        OracleCase{"RejectedInput", [](CStreamReader&) { corruptMapError(); }, allBytes, nullptr},
        OracleCase{"WritesNothing", [](CStreamReader& s) { s.resetForWriting(); }, allBytes, "wrote nothing"},
        OracleCase{"GrowsEachTime", [](CStreamReader& s) { writeAll(s, allBytes(s) + "+"); },
                   allBytes, "converting the output again changes it\n.*first difference at byte 5"},
        OracleCase{"RejectsOwnOutput",
                   [](CStreamReader& s) {
                       const std::string bytes = allBytes(s);
                       if (bytes.starts_with("out:")) corruptMapError();
                       writeAll(s, "out:" + bytes);
                   },
                   allBytes, "rejects its own output"},
        OracleCase{"ReaderStopsShort", copy, [](CStreamReader& s) { s.readByte(); },
                   "stopped before the end.*\n.*3 of 4 bytes left"},
        OracleCase{"ReaderRunsPast", copy, [](CStreamReader& s) { s.readInt(), s.readInt(); },
                   "ran past the end"},
        OracleCase{"ReaderRejects", copy, [](CStreamReader&) { corruptMapError(); }, "reader rejects"},
        // Versions of a 1.26 map for the second conversion: a converter that
        // drops what a newer game version added is then a fixed point.
        OracleCase{"VersionsOf126MapSecondTime",
                   [](CStreamReader& s) {
                       const std::string bytes = allBytes(s);
                       writeAll(s, mapGameVersion() > 0 ? bytes.substr(1) : bytes);
                   },
                   allBytes, nullptr, 132}),
    [](const auto& info) { return std::string(info.param.name); });

// A real converter through the whole oracle: a doodad of game version 1.32
// loses its skin id and has its life rescaled, and the output reads and
// converts to itself at the versions of a 1.26 map.
TEST(FuzzOracle, DoodadOf132PassesAt126) {
    ByteWriter w;
    w.raw("W3do").i32(8).i32(11).i32(1);
    w.id("LTlt").i32(0);
    for (int i = 0; i < 7; ++i) w.f32(1.0f);
    w.id("LTlt").u8(2).u8(255).i32(-1).i32(0).i32(7);
    w.i32(0).i32(0);
    setMapVersions(132, 6112);
    checkConversion(w.bytes(), convertDoodads, readDoodads);
    setMapVersions(0, 0);
}

}  // namespace
}  // namespace w3x::fuzz
