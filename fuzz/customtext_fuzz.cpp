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

#include "fuzz_support.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w3x::fuzz;
    std::string file = takeVersionsAndFile(data, size);
    if (file.size() < 5) return 0;
    const unsigned count = static_cast<unsigned char>(file[0]) % 32;
    std::uint32_t comments = 0;
    for (int i = 1; i <= 4; ++i) comments = (comments << 8) | static_cast<unsigned char>(file[i]);
    w3x::TriggerModel& model = w3x::triggerModel();
    model = {};
    model.triggers.resize(count);
    for (unsigned t = 0; t < count; ++t) model.triggers[t].isComment = (comments >> t) & 1;
    file.erase(0, 5);

    const Outcome first = convertOnce(file, w3x::convertCustomTextTriggers);
    if (!first.converted) return 0;
    requireOutput(first);
    if (!w3x::triggerModel().triggers.empty()) violated("the converter left the trigger model filled");

    setVersionsOf126Map();
    requireReadsExactly(first.output, w3x::readCustomTextTriggers);
    const bool newerLayout = file.size() >= 4 && file.compare(0, 4, "\x04\x00\x00\x80", 4) == 0;
    if (newerLayout && w3x::customTextModel().entries.size() != count) {
        violated("the converted file does not have one entry per trigger",
                 std::to_string(w3x::customTextModel().entries.size()) + " entries, " + std::to_string(count) +
                     " triggers");
    }
    requireFixedPoint(first.output, w3x::convertCustomTextTriggers);
    return 0;
}
