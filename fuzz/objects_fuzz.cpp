// An object data file and its skin file through the conversion to format 2;
// the oracle of fuzz_support.h. The first byte chooses the kind (of the
// seven, in the order of kObjectDataEntryPairs); then an int32 gives the
// object data file's length: negative, the rest is the object data file and
// there is no skin file; otherwise that many bytes (as many as there are, at
// most) are the object data file and the rest is the skin file.
//
// Whatever converts is a format 2 file that the reader takes to its last
// byte and that converts again, alone, to the same bytes; a units file is
// also read to its last byte by the plain run's unit converter, which takes
// it next.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "mapinfo/unit_object_data.h"
#include "objects/object_data.h"

namespace {

struct Input {
    w3x::ObjectDataKind kind = w3x::ObjectDataKind::Units;
    std::string main;
    std::optional<std::string> skin;
};

Input split(const std::uint8_t* data, std::size_t size) {
    Input input;
    if (size == 0) return input;
    input.kind = w3x::kObjectDataEntryPairs[data[0] % w3x::kObjectDataEntryPairs.size()].kind;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    std::size_t left = size - 1;
    std::int32_t mainLength = -1;
    if (left >= 4) {
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i) bits = (bits << 8) | static_cast<std::uint8_t>(rest[i]);
        std::memcpy(&mainLength, &bits, 4);
        rest += 4;
        left -= 4;
    }
    if (mainLength < 0) {
        input.main.assign(rest, left);
    } else {
        const std::size_t length = std::min(left, static_cast<std::size_t>(mainLength));
        input.main.assign(rest, length);
        input.skin.emplace(rest + length, left - length);
    }
    return input;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = split(data, size);
    const w3x::ObjectDataKind kind = input.kind;
    const std::string* skin = input.skin ? &*input.skin : nullptr;

    const w3x::fuzz::Outcome first = w3x::fuzz::convertOnce(
        input.main, [&](w3x::CStreamReader& stream) { w3x::convertObjectDataToFormat2(stream, skin, kind); });
    if (!first.converted) return 0;
    w3x::fuzz::requireOutput(first);

    w3x::fuzz::requireReadsExactly(first.output, [&](w3x::CStreamReader& stream) {
        if (w3x::readObjectData(stream, kind).formatVersion != w3x::kObjectDataFormat2) {
            w3x::fuzz::violated("the converted file is not of format 2");
        }
    });
    if (kind == w3x::ObjectDataKind::Units) {
        w3x::fuzz::requireReadsExactly(first.output, w3x::readUnitObjectData);
        w3x::unitObjectData = w3x::UnitObjectData{};
    }
    w3x::fuzz::requireFixedPoint(first.output, [&](w3x::CStreamReader& stream) {
        w3x::convertObjectDataToFormat2(stream, nullptr, kind);
    });
    return 0;
}
