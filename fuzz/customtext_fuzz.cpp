// war3map.wct through the custom script converter. The newer layout takes
// its entries from the trigger model, so the first bytes also describe one:
// byte 1 the number of triggers (0 to 31), bytes 2 to 5 which are comments.

#include "fuzz_support.h"
#include "triggers/custom_text.h"
#include "triggers/trigger_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file = w3x::fuzz::takeVersionsAndFile(data, size);
    if (file.size() < 5) return 0;
    const unsigned count = static_cast<unsigned char>(file[0]) % 32;
    std::uint32_t comments = 0;
    for (int i = 1; i <= 4; ++i) comments = (comments << 8) | static_cast<unsigned char>(file[i]);
    w3x::TriggerModel& model = w3x::triggerModel();
    model = {};
    model.triggers.resize(count);
    for (unsigned t = 0; t < count; ++t) model.triggers[t].isComment = (comments >> t) & 1;
    w3x::fuzz::convertQuietly(file.substr(5), w3x::convertCustomTextTriggers);
    return 0;
}
