// war3map.wct through the custom script converter. The newer layout takes
// its entries from the trigger model, so the first bytes also describe one:
// byte 1 the number of triggers (0 to 31), bytes 2 to 5 which are comments.
//
// The output is always the classic layout, version 1, which carries its own
// entry count and needs no trigger model: the converter empties the model
// once it has written, and the output is read and converted again with that
// empty model. Reading it must not depend on the model, and converting it
// again must give the same bytes. When the input was the newer layout, the
// output also has one entry per trigger of the model, comments included,
// since 1.26 pairs the entries with the triggers by position.
//
// The first conversion takes the layouts of the full conversion, which add
// 1.31.0's marker to the plain run's. The plain converter runs on the same
// file and model too: it must refuse that marker as an unknown version and do
// exactly what the full conversion's does (the same bytes or the same
// message) on every other file.

#include <string>

#include "driver/messages.h"
#include "fuzz_support.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"

namespace {

void convertWithNewerEditors(w3x::CStreamReader& stream) {
    w3x::convertCustomTextTriggersAccepting(stream, w3x::Conversion::Full);
}

bool startsWith(const std::string& file, const char (&marker)[5]) {
    return file.size() >= 4 && file.compare(0, 4, marker, 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w3x::fuzz;
    std::string file = takeVersionsAndFile(data, size);
    if (file.size() < 5) return 0;
    const unsigned count = static_cast<unsigned char>(file[0]) % 32;
    std::uint32_t comments = 0;
    for (int i = 1; i <= 4; ++i) comments = (comments << 8) | static_cast<unsigned char>(file[i]);
    const auto setModel = [&] {
        w3x::TriggerModel& model = w3x::triggerModel();
        model = {};
        model.triggers.resize(count);
        for (unsigned t = 0; t < count; ++t) model.triggers[t].isComment = (comments >> t) & 1;
    };
    file.erase(0, 5);

    setModel();
    const Outcome plain = convertOnce(file, w3x::convertCustomTextTriggers);
    setModel();
    const Outcome first = convertOnce(file, convertWithNewerEditors);
    if (startsWith(file, "\x01\x00\x00\x80")) {
        if (plain.converted || plain.message != w3x::messages::kWctUnknownVersion.view()) {
            violated("the plain converter does not refuse 1.31.0's marker");
        }
    } else if (plain.converted != first.converted || plain.output != first.output || plain.message != first.message) {
        violated("the full conversion's layouts change what the plain converter does with this file");
    }
    if (!first.converted) return 0;
    requireOutput(first);
    if (!w3x::triggerModel().triggers.empty()) violated("the converter left the trigger model filled");

    setVersionsOf126Map();
    requireReadsExactly(first.output, w3x::readCustomTextTriggers);
    const bool newerLayout = startsWith(file, "\x04\x00\x00\x80") || startsWith(file, "\x01\x00\x00\x80");
    if (newerLayout && w3x::customTextModel().entries.size() != count) {
        violated("the converted file does not have one entry per trigger",
                 std::to_string(w3x::customTextModel().entries.size()) + " entries, " + std::to_string(count) +
                     " triggers");
    }
    requireFixedPoint(first.output, w3x::convertCustomTextTriggers);
    return 0;
}
