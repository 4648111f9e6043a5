// The object data of a large 1.36 map: abilities of format 3 and their skin
// file, merged and written as format 2. About the size of the largest real
// pair seen (some 99,000 ability modifications, a quarter of them in the
// skin file).

#include <cstdint>
#include <string>

#include "bench_support.h"
#include "mapbuilder/byte_writer.h"
#include "objects/object_data.h"

namespace w3x::bench {
namespace {

using mapbuilder::ByteWriter;

// `objects` custom abilities of format 3, each with `mods` modifications:
// levelled integers and reals, and a text every fourth (the skin file's
// tooltips and art, the main file's other fields).
std::string synthesizeAbilities(int objects, int mods, const char* field, const std::string& text) {
    ByteWriter w;
    w.i32(kObjectDataFormat3).i32(0).i32(objects);
    for (int o = 0; o < objects; ++o) {
        std::string newId = "A000";
        newId[1] = static_cast<char>('0' + o / 100 % 10);
        newId[2] = static_cast<char>('0' + o / 10 % 10);
        newId[3] = static_cast<char>('0' + o % 10);
        w.id("AHbz").id(newId).i32(1).i32(0).i32(mods);
        for (int m = 0; m < mods; ++m) {
            w.id(field).i32(m % 4 == 3 ? 3 : m % 2).i32(m % 10).i32(m % 3);
            if (m % 4 == 3) {
                w.text(text);
            } else {
                w.i32(m * 7);
            }
            w.id(newId);
        }
    }
    return w.bytes();
}

void AbilityObjectsWithSkin(benchmark::State& state) {
    const std::string main = synthesizeAbilities(2000, 36, "Hbz1", "Abilities\\Spells\\Human\\Blizzard");
    const std::string skin = synthesizeAbilities(2000, 14, "atp1", "Blizzard |cffffcc00(Level 1)|r");
    runConverter(state, main, [&](CStreamReader& stream) {
        convertObjectDataToFormat2(stream, &skin, ObjectDataKind::Abilities);
    });
}
BENCHMARK(AbilityObjectsWithSkin)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace w3x::bench
