#include "triggers/triggers.h"

#include <cstddef>
#include <string>
#include <unordered_map>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "triggers/catalogue.h"
#include "triggers/trigger_entries.h"

namespace w3x {

namespace {

TriggerModel model;

// The value the classic layout holds between the categories and the
// variables; the readers skip it.
constexpr std::int32_t kValueAfterCategories = 2;

// Element kinds of the tree layout.
constexpr std::int32_t kCategoryElement = 4;
constexpr std::int32_t kTriggerElement = 8;
constexpr std::int32_t kCommentElement = 16;
constexpr std::int32_t kScriptElement = 32;
constexpr std::int32_t kVariableElement = 64;

constexpr int kTreeHeaderBlocks = 5;

enum class Layout { Classic, Tree };

std::size_t onlyIn7(std::int32_t v, std::size_t bytes) { return v == kWtgVersion7 ? bytes : 0; }

// The fewest bytes each record can occupy (every text at least its zero
// byte), for checking the counts in front of the lists.
std::size_t minCategoryBytes(std::int32_t v) { return 4 + 1 + onlyIn7(v, 4); }
std::size_t minVariableBytes(std::int32_t v, Layout layout) {
    return 1 + 1 + 4 + 4 + onlyIn7(v, 4) + 4 + 1 + (layout == Layout::Tree ? 8 : 0);
}
std::size_t minTriggerBytes(std::int32_t v) { return 1 + 1 + onlyIn7(v, 4) + 4 * 4 + 4 + 4; }

// A variable of a type that 1.26 does not know keeps its values, but its
// flag is cleared.
TriggerVariable readVariable(CStreamReader& stream, std::int32_t v) {
    TriggerVariable variable;
    stream.readString(variable.name);
    stream.readString(variable.typeName);
    variable.flag = stream.readInt();
    if (parameterCount(catalogue126(), variable.typeName) == -1) variable.flag = 0;
    variable.isArray = stream.readInt();
    variable.arraySize = v == kWtgVersion7 ? stream.readInt() : 1;
    variable.isInitialized = stream.readInt();
    stream.readString(variable.initialValue);
    return variable;
}

void writeVariable(CStreamReader& stream, const TriggerVariable& variable) {
    stream.writeString(variable.name);
    stream.writeString(variable.typeName);
    stream.writeInt(variable.flag);
    stream.writeInt(variable.isArray);
    stream.writeInt(variable.arraySize);
    stream.writeInt(variable.isInitialized);
    stream.writeString(variable.initialValue);
}

// The trigger record; in the tree layout categoryIndex holds the parent
// element's id until the elements have all been read.
Trigger readTrigger(CStreamReader& stream, std::int32_t v, Layout layout) {
    Trigger trigger;
    stream.readString(trigger.name);
    stream.readString(trigger.description);
    trigger.isComment = v == kWtgVersion7 ? stream.readInt() : 0;
    if (layout == Layout::Tree) stream.readInt();  // ignored
    trigger.isEnabled = stream.readInt();
    trigger.isCustomText = stream.readInt();
    trigger.isInitiallyOff = stream.readInt();
    trigger.runOnMapInit = stream.readInt();
    trigger.categoryIndex = stream.readInt();
    trigger.ecaCount = readRecordCount(stream, minEcaBytes(v, false), messages::kWtgEnd);
    trigger.ecas.resize(static_cast<std::size_t>(trigger.ecaCount));
    for (Eca& eca : trigger.ecas) readEca(stream, trigger.name, eca, v, false);
    return trigger;
}

void writeTrigger(CStreamReader& stream, const Trigger& trigger) {
    stream.writeString(trigger.name);
    stream.writeString(trigger.description);
    stream.writeInt(trigger.isComment);
    stream.writeInt(trigger.isEnabled);
    stream.writeInt(trigger.isCustomText);
    stream.writeInt(trigger.isInitiallyOff);
    stream.writeInt(trigger.runOnMapInit);
    stream.writeInt(trigger.categoryIndex);
    stream.writeInt(trigger.ecaCount);
    for (const Eca& eca : trigger.ecas) writeEca(stream, eca);
}

// Five blocks of int32 lists that 1.26 has no use for. A block that claims
// more values than the file holds is damage, not a reason to read on.
void skipTreeHeaderBlocks(CStreamReader& stream) {
    for (int block = 0; block < kTreeHeaderBlocks; ++block) {
        stream.readInt();  // ignored
        const std::int32_t n = stream.readInt();
        if (stream.fail()) fatalError(messages::kWtgEnd);
        if (n > 0) {
            requireRecordsFit(stream, n, 4);
            stream.skip(static_cast<std::uint32_t>(n) * 4);
        }
    }
}

}  // namespace

TriggerModel& triggerModel() { return model; }

void readTreeTriggers(CStreamReader& stream, std::int32_t v) {
    model = TriggerModel{};
    stream.skip(16);
    skipTreeHeaderBlocks(stream);
    for (int i = 0; i < 3; ++i) stream.readInt();  // ignored

    const std::int32_t variableCount = readRecordCount(stream, minVariableBytes(v, Layout::Tree), messages::kWtgEnd);
    model.variables.reserve(static_cast<std::size_t>(variableCount));
    for (std::int32_t i = 0; i < variableCount; ++i) {
        model.variables.push_back(readVariable(stream, v));
        stream.readInt();  // ignored
        stream.readInt();  // ignored
    }

    // The element count includes the root element, which comes first.
    const std::int32_t elementCount = stream.readInt();
    stream.readInt();
    stream.readInt();
    stream.readString();
    stream.readInt();
    stream.readInt();
    if (v == kWtgVersion7) stream.readInt();

    // Element id of each category to its number in the flat list; a later
    // category with the same id takes the id over.
    std::unordered_map<std::int32_t, std::int32_t> categoryOfElement;
    for (std::int32_t element = 1; element < elementCount; ++element) {
        if (stream.eof()) fatalError(messages::kWtgEndWhileParsing);
        // A skip past the end fails without reaching the end of the data.
        if (stream.fail()) fatalError(messages::kWtgEnd);

        const std::int32_t kind = stream.readInt();
        switch (kind) {
            case kCategoryElement: {
                const std::int32_t id = stream.readInt();
                TriggerCategory category;
                category.index = static_cast<std::int32_t>(model.categories.size());
                category.name = stream.readString();
                category.isComment = v == kWtgVersion7 ? stream.readInt() : 0;
                stream.readInt();  // the parent: the flat list has none
                stream.readInt();  // ignored
                categoryOfElement[id] = category.index;
                model.categories.push_back(std::move(category));
                break;
            }
            case kTriggerElement:
            case kCommentElement:
            case kScriptElement:
                model.triggers.push_back(readTrigger(stream, v, Layout::Tree));
                break;
            case kVariableElement:
                stream.readInt();
                stream.readString();
                stream.readInt();
                break;
            default:
                break;
        }
    }

    // A parent that is no category (the root, a missing id) means category 0.
    for (Trigger& trigger : model.triggers) trigger.categoryIndex = categoryOfElement[trigger.categoryIndex];

    requireCompleteRead(stream, messages::kWtgEnd);
}

void readClassicTriggers(CStreamReader& stream, std::int32_t v) {
    model = TriggerModel{};

    const std::int32_t categoryCount = readRecordCount(stream, minCategoryBytes(v), messages::kWtgEnd);
    model.categories.resize(static_cast<std::size_t>(categoryCount));
    for (TriggerCategory& category : model.categories) {
        category.index = stream.readInt();
        category.name = stream.readString();
        category.isComment = v == kWtgVersion7 ? stream.readInt() : 0;
    }

    stream.readInt();  // the value after the categories

    const std::int32_t variableCount =
        readRecordCount(stream, minVariableBytes(v, Layout::Classic), messages::kWtgEnd);
    model.variables.reserve(static_cast<std::size_t>(variableCount));
    for (std::int32_t i = 0; i < variableCount; ++i) model.variables.push_back(readVariable(stream, v));

    const std::int32_t triggerCount = readRecordCount(stream, minTriggerBytes(v), messages::kWtgEnd);
    model.triggers.reserve(static_cast<std::size_t>(triggerCount));
    for (std::int32_t i = 0; i < triggerCount; ++i) {
        model.triggers.push_back(readTrigger(stream, v, Layout::Classic));
    }

    requireCompleteRead(stream, messages::kWtgEnd);
}

void writeTriggers(CStreamReader& stream) {
    stream.writeId("WTG!");
    stream.writeInt(kWtgVersion7);

    stream.writeInt(static_cast<std::int32_t>(model.categories.size()));
    for (const TriggerCategory& category : model.categories) {
        stream.writeInt(category.index);
        stream.writeString(category.name);
        stream.writeInt(category.isComment);
    }

    stream.writeInt(kValueAfterCategories);

    stream.writeInt(static_cast<std::int32_t>(model.variables.size()));
    for (const TriggerVariable& variable : model.variables) writeVariable(stream, variable);

    stream.writeInt(static_cast<std::int32_t>(model.triggers.size()));
    for (const Trigger& trigger : model.triggers) writeTrigger(stream, trigger);
}

void convertTriggers(CStreamReader& stream) {
    stream.skip(4);  // the magic, whatever it says
    const std::int32_t version = stream.readInt();
    if (version == kNewerLayoutMarker) {
        const std::int32_t subVersion = stream.readInt();
        if (subVersion != kWtgVersion4 && subVersion != kWtgVersion7) fatalError(messages::kWtgUnknownVersion);
        readTreeTriggers(stream, subVersion);
    } else if (version == kWtgVersion4 || version == kWtgVersion7) {
        readClassicTriggers(stream, version);
    } else {
        fatalError(messages::kWtgUnknownVersion);
    }
    stream.resetForWriting();
    writeTriggers(stream);
}

}  // namespace w3x
