#include "triggers/custom_text.h"

#include <cstddef>
#include <utility>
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

// The header of versions 0 and 1 (classic) or sub-versions 0 and 1 (newer),
// which are alike.
void readHeader(CStreamReader& stream, std::int32_t version) {
    if (version == kWctVersion0) return;
    if (version != kWctVersion1) fatalError(messages::kWctUnknownVersion);
    stream.readString(model.headerComment);
    model.headerTextSize = stream.readInt();
    if (model.headerTextSize != 0) stream.readString(model.headerText);
}

// One trigger's text: its size, and the text when the size is not 0.
void readEntry(CStreamReader& stream, CustomTextEntry& entry) {
    entry.size = stream.readInt();
    if (entry.size != 0) stream.readString(entry.text);
}

}  // namespace

CustomTextModel& customTextModel() { return model; }

void readCustomTextTriggers(CStreamReader& stream) {
    model = CustomTextModel{};
    const std::int32_t version = stream.readInt();
    if (version == kNewerLayoutMarker) {
        readHeader(stream, stream.readInt());
        const std::vector<Trigger>& triggers = triggerModel().triggers;
        model.entries.resize(triggers.size());
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            // A comment trigger has no entry in the file.
            if (triggers[i].isComment == 0) readEntry(stream, model.entries[i]);
        }
    } else {
        readHeader(stream, version);
        readCountedList(stream, kMinEntryBytes, model.entries,
                        [&](CustomTextEntry& entry) { readEntry(stream, entry); });
    }
    requireCompleteRead(stream);
}

void writeCustomTextTriggers(CStreamReader& stream) {
    stream.writeInt(kWctVersion1);
    stream.writeString(model.headerComment);
    stream.writeInt(model.headerTextSize);
    if (model.headerTextSize != 0) stream.writeString(model.headerText);
    stream.writeInt(static_cast<std::int32_t>(model.entries.size()));
    for (const CustomTextEntry& entry : model.entries) {
        stream.writeInt(entry.size);
        if (entry.size != 0) stream.writeString(entry.text);
    }
}

void convertCustomTextTriggers(CStreamReader& stream) {
    readCustomTextTriggers(stream);
    stream.resetForWriting();
    writeCustomTextTriggers(stream);
    // Written: nothing reads either model again in this run, and the trigger
    // model of a large map holds several times its file's size. The record
    // of disabled entries is small and the report still needs it.
    model = CustomTextModel{};
    TriggerModel& triggers = triggerModel();
    std::vector<DisabledEntry> disabled = std::move(triggers.disabledEntries);
    triggers = TriggerModel{};
    triggers.disabledEntries = std::move(disabled);
}

}  // namespace w3x
