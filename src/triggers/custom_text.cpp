#include "triggers/custom_text.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "triggers/trigger_model.h"

namespace w3x {

namespace {

CustomTextModel model;

// The classic layout's versions: 0 has no header text, 1 has one.
constexpr std::int32_t kWctVersion0 = 0;
constexpr std::int32_t kWctVersion1 = 1;

// An entry without text is its size alone.
constexpr std::size_t kMinEntryBytes = CStreamReader::kIntBytes;

// 1.31.0's layout: the one sub-version seen, and the values that follow the
// count for each trigger that is not a comment.
constexpr std::int32_t kWct1310SubVersion = 1;
constexpr std::int32_t kWct1310ValuesPerEntry = 3;

// A size and the text it sizes: that many bytes, whatever they hold. The
// size itself cut short, a negative one or one past the end of the data
// stops the run.
void readSizedText(CStreamReader& stream, std::int32_t& size, std::string& text) {
    size = stream.readInt();
    if (stream.fail() || size < 0) corruptMapError();
    stream.readBytes(static_cast<std::size_t>(size), text);
    requireCompleteRead(stream);
}

void writeSizedText(CStreamReader& stream, std::int32_t size, const std::string& text) {
    assert(text.size() == static_cast<std::size_t>(size));
    stream.writeInt(size);
    stream.writeBytes(text);
}

// The header of versions 0 and 1 (classic) or sub-versions 0 and 1 (newer),
// which are alike.
void readHeader(CStreamReader& stream, std::int32_t version, CustomTextModel& text) {
    if (version == kWctVersion0) return;
    if (version != kWctVersion1) fatalError(messages::kWctUnknownVersion);
    stream.readString(text.headerComment);
    readSizedText(stream, text.headerTextSize, text.headerText);
}

// One trigger's text: its size, and the text when the size is not 0.
void readEntry(CStreamReader& stream, CustomTextEntry& entry) { readSizedText(stream, entry.size, entry.text); }

// The entries of 1.31.0's layout after its header: the count and the values,
// in the only shape known (custom_text.h). Every trigger gets an empty entry.
void read1310Entries(CStreamReader& stream, const std::vector<Trigger>& triggers, CustomTextModel& text) {
    const auto notComments = std::count_if(triggers.begin(), triggers.end(),
                                           [](const Trigger& trigger) { return trigger.isComment == 0; });
    const std::int32_t count = stream.readInt();
    if (stream.fail() || count != notComments) corruptMapError();
    for (std::int64_t i = 0; i < std::int64_t{count} * kWct1310ValuesPerEntry; ++i) {
        if (stream.readInt() != 0 || stream.fail()) corruptMapError();
    }
    if (stream.bytesLeft() != 0) corruptMapError();
    text.entries.resize(triggers.size());
}

}  // namespace

CustomTextModel& customTextModel() { return model; }

bool customTextVersionReadable(Conversion layouts, std::int32_t version, std::int32_t subVersion) {
    if (version == kNewerLayoutMarker1310) {
        return layouts == Conversion::Full && subVersion == kWct1310SubVersion;
    }
    const std::int32_t v = version == kNewerLayoutMarker ? subVersion : version;
    return v == kWctVersion0 || v == kWctVersion1;
}

CustomTextModel parseCustomText(CStreamReader& stream, Conversion layouts, const TriggerModel& triggerFile) {
    CustomTextModel text;
    const auto [version, subVersion] = readLayoutVersion(stream, layouts);
    if (isNewerLayoutMarker(layouts, version)) {
        if (!customTextVersionReadable(layouts, version, subVersion)) fatalError(messages::kWctUnknownVersion);
        readHeader(stream, subVersion, text);
        const std::vector<Trigger>& triggers = triggerFile.triggers;
        if (version == kNewerLayoutMarker1310) {
            read1310Entries(stream, triggers, text);
        } else {
            text.entries.resize(triggers.size());
            for (std::size_t i = 0; i < triggers.size(); ++i) {
                // A comment trigger has no entry in the file.
                if (triggers[i].isComment == 0) readEntry(stream, text.entries[i]);
            }
        }
    } else {
        readHeader(stream, version, text);
        readCountedList(stream, kMinEntryBytes, text.entries,
                        [&](CustomTextEntry& entry) { readEntry(stream, entry); });
    }
    requireCompleteRead(stream);
    return text;
}

FileVerdict customTextVerdict(const LayoutVersion& file) { return layoutVerdict(customTextVersionReadable, file); }

void readCustomTextTriggersAccepting(CStreamReader& stream, Conversion layouts) {
    model = CustomTextModel{};
    model = parseCustomText(stream, layouts, triggerModel());
}

void readCustomTextTriggers(CStreamReader& stream) { readCustomTextTriggersAccepting(stream, Conversion::Plain); }

void writeCustomTextTriggers(CStreamReader& stream) {
    stream.writeInt(kWctVersion1);
    stream.writeString(model.headerComment);
    writeSizedText(stream, model.headerTextSize, model.headerText);
    writeCountedList(stream, model.entries,
                     [&](const CustomTextEntry& entry) { writeSizedText(stream, entry.size, entry.text); });
}

void convertCustomTextTriggersAccepting(CStreamReader& stream, Conversion layouts) {
    readCustomTextTriggersAccepting(stream, layouts);
    stream.resetForWriting();
    writeCustomTextTriggers(stream);
    // Written: nothing reads either model again in this run, and the trigger
    // model of a large map holds several times its file's size.
    model = CustomTextModel{};
    triggerModel() = TriggerModel{};
}

void convertCustomTextTriggers(CStreamReader& stream) {
    convertCustomTextTriggersAccepting(stream, Conversion::Plain);
}

}  // namespace w3x
