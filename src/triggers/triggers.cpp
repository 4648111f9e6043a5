#include "triggers/triggers.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"
#include "triggers/catalogue.h"
#include "triggers/trigger_entries.h"

namespace w3x {

namespace {

TriggerModel model;

constexpr std::size_t kInt = CStreamReader::kIntBytes;
constexpr std::size_t kText = CStreamReader::kMinTextBytes;

// The value the classic layout holds between the categories and the
// variables; the readers skip it.
constexpr std::int32_t kValueAfterCategories = 2;

// Element kinds of the tree layout.
constexpr std::int32_t kCategoryElement = 4;
constexpr std::int32_t kTriggerElement = 8;
constexpr std::int32_t kCommentElement = 16;
constexpr std::int32_t kScriptElement = 32;
constexpr std::int32_t kVariableElement = 64;

// The tree header: four values, five blocks of value lists, three values.
constexpr std::uint32_t kTreeLeadingValues = 4;
constexpr int kTreeHeaderBlocks = 5;
constexpr int kTreeValuesAfterBlocks = 3;
// Version 4 has no array size field: every variable has the size 1.
constexpr std::int32_t kArraySizeBefore7 = 1;
// A variable of the tree layout has two values more than the classic record.
constexpr int kTreeVariableExtraValues = 2;

enum class Layout { Classic, Tree };

std::size_t onlyIn7(std::int32_t v, std::size_t bytes) { return v == kWtgVersion7 ? bytes : 0; }

// The fewest bytes each record can occupy (every text at least its zero
// byte), for checking the counts in front of the lists.
std::size_t minCategoryBytes(std::int32_t v) { return kInt + kText + onlyIn7(v, kInt); }
std::size_t minVariableBytes(std::int32_t v, Layout layout) {
    const std::size_t classic = kText + kText + kInt + kInt + onlyIn7(v, kInt) + kInt + kText;
    return classic + (layout == Layout::Tree ? kTreeVariableExtraValues * kInt : 0);
}
// isEnabled, isCustomText, isInitiallyOff, runOnMapInit.
constexpr std::size_t kTriggerFlags = 4;
std::size_t minTriggerBytes(std::int32_t v) {
    // name, description, isComment (v 7), the flags, categoryIndex, ecaCount
    return kText + kText + onlyIn7(v, kInt) + kTriggerFlags * kInt + kInt + kInt;
}

// A variable record, alike in both layouts: name, type, flag, array flag,
// array size (v 7), initialised flag, initial value.
void readVariable(CStreamReader& stream, TriggerVariable& variable, std::int32_t v) {
    stream.readString(variable.name);
    stream.readString(variable.typeName);
    variable.flag = variableFlagFor126(variable.typeName, stream.readInt());
    variable.isArray = stream.readInt();
    variable.arraySize = v == kWtgVersion7 ? stream.readInt() : kArraySizeBefore7;
    variable.isInitialized = stream.readInt();
    stream.readString(variable.initialValue);
}

// A variable of the tree layout: the classic record and two values 1.26 has
// no field for.
void readTreeVariable(CStreamReader& stream, TriggerVariable& variable, std::int32_t v) {
    readVariable(stream, variable, v);
    for (int i = 0; i < kTreeVariableExtraValues; ++i) stream.readInt();  // ignored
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

// A category of the classic layout: its number, name and comment flag (v 7).
void readClassicCategory(CStreamReader& stream, TriggerCategory& category, std::int32_t v) {
    category.index = stream.readInt();
    stream.readString(category.name);
    category.isComment = v == kWtgVersion7 ? stream.readInt() : 0;
}

// The trigger record: name, description, comment flag (v 7), one more value
// in the tree layout, four flags, the category and the entries. In the tree
// layout categoryIndex holds the parent element's id until the elements have
// all been read.
Trigger readTrigger(CStreamReader& stream, const EntryReading& reading, Layout layout) {
    const std::int32_t v = reading.v;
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
    trigger.ecaCount = readCountedList(
        stream, minEcaBytes(v, false), trigger.ecas,
        [&](Eca& eca) { readEca(stream, trigger.name, eca, reading, false); }, messages::kWtgEnd);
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

// The tree header after the sub-version: four values, five blocks (a value,
// a count n, n values) and three values, none of which 1.26 has a use for. A
// block that claims more values than the file holds is damage, not a reason
// to read on; a negative count means no values.
void skipTreeHeader(CStreamReader& stream) {
    stream.skip(kTreeLeadingValues * kInt);
    for (int block = 0; block < kTreeHeaderBlocks; ++block) {
        stream.readInt();  // ignored
        const std::int32_t n = stream.readInt();
        if (stream.fail()) fatalError(messages::kWtgEnd);
        if (n > 0) {
            requireRecordsFit(stream, n, kInt);
            stream.skip(static_cast<std::uint32_t>(n) * kInt);
        }
    }
    for (int i = 0; i < kTreeValuesAfterBlocks; ++i) stream.readInt();  // ignored
}

// The root element, which stands for the map itself and comes before the
// others: two values, the map's name, two values and, in sub-version 7, one
// more. 1.26 keeps none of it.
void skipRootElement(CStreamReader& stream, std::int32_t v) {
    stream.readInt();
    stream.readInt();
    stream.readString();
    stream.readInt();
    stream.readInt();
    if (v == kWtgVersion7) stream.readInt();
}

// Element id of each category to its number in the flat list.
using CategoryNumbers = std::unordered_map<std::int32_t, std::int32_t>;

// A category element: its id, name, comment flag (v 7), the id of its parent
// and one more value. It becomes the next top-level category; a later
// category with the same id takes the id over.
void readTreeCategory(CStreamReader& stream, std::int32_t v, CategoryNumbers& categoryOfElement,
                      std::vector<TriggerCategory>& categories) {
    const std::int32_t id = stream.readInt();
    TriggerCategory category;
    category.index = static_cast<std::int32_t>(categories.size());
    stream.readString(category.name);
    category.isComment = v == kWtgVersion7 ? stream.readInt() : 0;
    stream.readInt();  // the parent: the flat list has none
    stream.readInt();  // ignored
    categoryOfElement[id] = category.index;
    categories.push_back(std::move(category));
}

// A variable element: an id, the name and the parent. The variables
// themselves came before the elements.
void skipVariableElement(CStreamReader& stream) {
    stream.readInt();
    stream.readString();
    stream.readInt();
}

// One element of the tree after the root: its kind, then what the kind
// holds. Trigger, comment and script elements all become triggers; an
// element of a kind not listed holds nothing more.
void readTreeElement(CStreamReader& stream, const EntryReading& reading, CategoryNumbers& categoryOfElement,
                     TriggerModel& triggers) {
    switch (stream.readInt()) {
        case kCategoryElement:
            readTreeCategory(stream, reading.v, categoryOfElement, triggers.categories);
            break;
        case kTriggerElement:
        case kCommentElement:
        case kScriptElement:
            triggers.triggers.push_back(readTrigger(stream, reading, Layout::Tree));
            break;
        case kVariableElement:
            skipVariableElement(stream);
            break;
        default:
            break;
    }
}

}  // namespace

TriggerModel& triggerModel() { return model; }

std::int32_t variableFlagFor126(const std::string& typeName, std::int32_t flag) {
    return parameterCount(catalogue126(), typeName) == -1 ? 0 : flag;
}

std::int32_t flatCategoryIndex(const std::unordered_map<std::int32_t, std::int32_t>& categoryOfElement,
                               std::int32_t parentId) {
    const auto found = categoryOfElement.find(parentId);
    return found == categoryOfElement.end() ? 0 : found->second;
}

namespace {

void readTreeTriggersInto(CStreamReader& stream, const EntryReading& reading, TriggerModel& triggers) {
    const std::int32_t v = reading.v;
    skipTreeHeader(stream);
    readCountedList(stream, minVariableBytes(v, Layout::Tree), triggers.variables,
                    [&](TriggerVariable& variable) { readTreeVariable(stream, variable, v); }, messages::kWtgEnd);

    // The element count includes the root element, which comes first.
    const std::int32_t elementCount = stream.readInt();
    skipRootElement(stream, v);

    CategoryNumbers categoryOfElement;
    for (std::int32_t element = 1; element < elementCount; ++element) {
        if (stream.eof()) fatalError(messages::kWtgEndWhileParsing);
        // A skip past the end fails without reaching the end of the data.
        if (stream.fail()) fatalError(messages::kWtgEnd);
        readTreeElement(stream, reading, categoryOfElement, triggers);
    }

    for (Trigger& trigger : triggers.triggers) {
        trigger.categoryIndex = flatCategoryIndex(categoryOfElement, trigger.categoryIndex);
    }

    requireCompleteRead(stream, messages::kWtgEnd);
}

void readClassicTriggersInto(CStreamReader& stream, const EntryReading& reading, TriggerModel& triggers) {
    const std::int32_t v = reading.v;
    readCountedList(stream, minCategoryBytes(v), triggers.categories,
                    [&](TriggerCategory& category) { readClassicCategory(stream, category, v); }, messages::kWtgEnd);
    stream.readInt();  // the value after the categories
    readCountedList(stream, minVariableBytes(v, Layout::Classic), triggers.variables,
                    [&](TriggerVariable& variable) { readVariable(stream, variable, v); }, messages::kWtgEnd);
    readCountedList(stream, minTriggerBytes(v), triggers.triggers,
                    [&](Trigger& trigger) { trigger = readTrigger(stream, reading, Layout::Classic); },
                    messages::kWtgEnd);
    requireCompleteRead(stream, messages::kWtgEnd);
}

}  // namespace

void readClassicTriggers(CStreamReader& stream, std::int32_t v) {
    model = TriggerModel{};
    readClassicTriggersInto(stream, EntryReading{v, mapEditorVersion(), model.disabledEntries}, model);
}

void writeTriggers(CStreamReader& stream) {
    writeObjectId(stream, kTriggersMagic);
    stream.writeInt(kWtgVersion7);

    writeCountedList(stream, model.categories, [&](const TriggerCategory& category) {
        stream.writeInt(category.index);
        stream.writeString(category.name);
        stream.writeInt(category.isComment);
    });

    stream.writeInt(kValueAfterCategories);

    writeCountedList(stream, model.variables,
                     [&](const TriggerVariable& variable) { writeVariable(stream, variable); });

    writeCountedList(stream, model.triggers, [&](const Trigger& trigger) { writeTrigger(stream, trigger); });
}

bool triggerVersionReadable(Conversion layouts, std::int32_t version, std::int32_t subVersion) {
    if (version == kNewerLayoutMarker) return subVersion == kWtgVersion4 || subVersion == kWtgVersion7;
    // 1.31.0 is known to have written only sub-version 7.
    if (version == kNewerLayoutMarker1310) {
        return layouts == Conversion::Full && subVersion == kWtgVersion7;
    }
    return version == kWtgVersion4 || version == kWtgVersion7;
}

TriggerModel parseTriggers(CStreamReader& stream, Conversion layouts, std::int32_t editorVersion) {
    const auto [version, subVersion] = triggerFileVersion(stream, layouts);
    const bool tree = isNewerLayoutMarker(layouts, version);
    if (!triggerVersionReadable(layouts, version, subVersion)) fatalError(messages::kWtgUnknownVersion);
    TriggerModel triggers;
    if (tree) {
        readTreeTriggersInto(stream, EntryReading{subVersion, editorVersion, triggers.disabledEntries}, triggers);
    } else {
        readClassicTriggersInto(stream, EntryReading{version, editorVersion, triggers.disabledEntries}, triggers);
    }
    return triggers;
}

LayoutVersion triggerFileVersion(CStreamReader& stream, Conversion layouts) {
    stream.skip(CStreamReader::kIntBytes);  // the magic, whatever it says
    return readLayoutVersion(stream, layouts);
}

FileVerdict triggerFileVerdict(const LayoutVersion& file) { return layoutVerdict(triggerVersionReadable, file); }

void readTriggersAccepting(CStreamReader& stream, Conversion layouts) {
    // Emptied first: a large map's model is never held twice.
    model = TriggerModel{};
    model = parseTriggers(stream, layouts, mapEditorVersion());
}

void convertTriggersAccepting(CStreamReader& stream, Conversion layouts) {
    readTriggersAccepting(stream, layouts);
    stream.resetForWriting();
    writeTriggers(stream);
}

void convertTriggers(CStreamReader& stream) { convertTriggersAccepting(stream, Conversion::Plain); }

void reconvertWrittenTriggers(CStreamReader& stream) {
    // The model the file was written from goes before the file is read into
    // its equal, so that a large map never holds two.
    triggerModel() = TriggerModel{};
    convertTriggers(stream);
}

}  // namespace w3x
