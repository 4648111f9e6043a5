#include "triggers/trigger_entries.h"

#include <cassert>
#include <memory>
#include <string_view>
#include <vector>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "driver/record_checks.h"
#include "mapinfo/map_versions.h"
#include "triggers/catalogue.h"

namespace w3x {

namespace {

// A parameter of this kind names a preset (a value from the catalogue's list
// of presets, such as Player00).
constexpr std::int32_t kPresetParameter = 0;

// Entries, calls and array indexes nest inside each other without a bound in
// the format; an editor never goes beyond a few dozen levels.
constexpr int kMaxNestingDepth = 512;

// The numbered presets: a name of exactly this length with this prefix ends
// in a two-digit slot number.
struct NumberedPreset {
    std::string_view prefix;
    std::size_t length;
};
constexpr NumberedPreset kNumberedPresets[] = {{"Player", 8}, {"Force", 7}, {"Color", 7}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNumberedPreset(const std::string& value) {
    for (const NumberedPreset& preset : kNumberedPresets) {
        if (value.size() == preset.length && value.compare(0, preset.prefix.size(), preset.prefix) == 0) return true;
    }
    return false;
}

// The number of parameters the 1.32 editor gives the function; the file cannot
// be walked past a function it does not know. A note this tool wrote in place
// of a function has none.
std::int32_t parametersOf(const std::string& functionName) {
    if (isReplacementText(functionName)) return 0;
    const std::int32_t count = parameterCount(catalogue132(), functionName);
    if (count < 0) {
        std::string message(messages::kMissingFunction.view());
        message += functionName;
        fatalError(message, FailureKind::FunctionNotInCatalogue);
    }
    return count;
}

// A note stays as it is: the entry holding it was disabled when it was written.
bool knownTo126(const std::string& name) {
    return isReplacementText(name) || parameterCount(catalogue126(), name) != -1;
}

// Every entry and parameter starts with a check that the data has not run
// out, and none is read deeper than the nesting limit.
void startRecord(CStreamReader& stream, int depth) {
    if (stream.eof()) fatalError(messages::kWtgEnd);
    if (depth >= kMaxNestingDepth) corruptMapError();
}

// A name read while or after the data ran out is not a name: looking it up
// would report a truncated file as a missing function.
void requireWholeName(CStreamReader& stream) {
    if (!stream.good()) fatalError(messages::kWtgEnd);
}

// The rule for a function or call that 1.26 lacks: its arguments go, its
// name becomes the note, and the entry holding it is disabled.
void replaceUnknownFunction(const std::string& triggerName, std::string& name, std::vector<Parameter>& arguments,
                            Eca& eca, std::vector<DisabledEntry>& disabled) {
    disableEntry(eca, triggerName, name, disabled);
    arguments.clear();
    name = replacementText(triggerName, name);
}

// Reads `count` parameters of `eca` into `list`.
void readParameters(CStreamReader& stream, const std::string& triggerName, Eca& eca, std::vector<Parameter>& list,
                    std::int32_t count, const EntryReading& reading, int depth) {
    list.resize(static_cast<std::size_t>(count));
    for (Parameter& parameter : list) readParameter(stream, triggerName, eca, parameter, reading, depth);
}

// A call inside a parameter: its kind, the function called, whether its
// arguments follow, and the arguments (as many as the 1.32 catalogue says).
void readCall(CStreamReader& stream, const std::string& triggerName, Eca& eca, Parameter& parameter,
              const EntryReading& reading, int depth) {
    parameter.callKind = stream.readInt();
    stream.readString(parameter.callName);
    requireWholeName(stream);
    parameter.hasArguments = stream.readInt();
    // A call without arguments is never looked up, whatever its name.
    if (parameter.hasArguments == 0) return;
    readParameters(stream, triggerName, eca, parameter.arguments, parametersOf(parameter.callName), reading,
                   depth + 1);
    if (!knownTo126(parameter.callName)) {
        replaceUnknownFunction(triggerName, parameter.callName, parameter.arguments, eca, reading.disabled);
    }
}

}  // namespace

std::size_t minEcaBytes(std::int32_t v, bool nested) {
    constexpr std::size_t kInt = CStreamReader::kIntBytes;
    // kind, function name (its zero byte), isEnabled
    std::size_t bytes = kInt + CStreamReader::kMinTextBytes + kInt;
    if (nested) bytes += kInt;             // groupIndex
    if (v == kWtgVersion7) bytes += kInt;  // childCount
    return bytes;
}

std::string replacementText(const std::string& triggerName, const std::string& functionName) {
    std::string text;
    text.reserve(messages::kReplacedTrigger.view().size() + triggerName.size() +
                 messages::kReplacedFunction.view().size() + functionName.size());
    text += messages::kReplacedTrigger.view();
    text += triggerName;
    text += messages::kReplacedFunction.view();
    text += functionName;
    return text;
}

bool isReplacementText(std::string_view name) {
    const std::string_view trigger = messages::kReplacedTrigger.view();
    return name.starts_with(trigger) && name.find(messages::kReplacedFunction.view(), trigger.size()) != name.npos;
}

void disableEntry(Eca& eca, const std::string& triggerName, const std::string& name,
                  std::vector<DisabledEntry>& disabled) {
    eca.isEnabled = 0;
    disabled.push_back(DisabledEntry{triggerName, name});
}

void lowerPresetSlot(std::string& value, std::int32_t editorVersion) {
    if (editorVersion >= kEditorVersion24Players && isNumberedPreset(value)) renumberPreset(value);
}

void readEca(CStreamReader& stream, const std::string& triggerName, Eca& eca, const EntryReading& reading,
             bool nested, int depth) {
    const std::int32_t v = reading.v;
    startRecord(stream, depth);
    eca.kind = stream.readInt();
    eca.isChild = nested;
    eca.groupIndex = nested ? stream.readInt() : 0;
    stream.readString(eca.functionName);
    requireWholeName(stream);
    eca.isEnabled = stream.readInt();

    readParameters(stream, triggerName, eca, eca.parameters, parametersOf(eca.functionName), reading, depth + 1);
    if (!knownTo126(eca.functionName)) {
        replaceUnknownFunction(triggerName, eca.functionName, eca.parameters, eca, reading.disabled);
    }

    if (v == kWtgVersion7) {
        eca.childCount = readCountedList(
            stream, minEcaBytes(v, true), eca.children,
            [&](Eca& child) { readEca(stream, triggerName, child, reading, true, depth + 1); }, messages::kWtgEnd);
    } else {
        eca.childCount = 0;
    }
}

void readParameter(CStreamReader& stream, const std::string& triggerName, Eca& eca, Parameter& parameter,
                   const EntryReading& reading, int depth) {
    startRecord(stream, depth);
    parameter.kind = stream.readInt();
    stream.readString(parameter.value);
    if (parameter.kind == kPresetParameter) {
        lowerPresetSlot(parameter.value, reading.editorVersion);
        if (!knownTo126(parameter.value)) disableEntry(eca, triggerName, parameter.value, reading.disabled);
    }

    parameter.hasCall = stream.readInt();
    if (parameter.hasCall != 0) {
        readCall(stream, triggerName, eca, parameter, reading, depth);
        parameter.callTrailer = reading.v == kWtgVersion7 ? stream.readInt() : 0;
    }

    parameter.hasIndex = stream.readInt();
    if (parameter.hasIndex != 0) {
        parameter.arrayIndex = std::make_unique<Parameter>();
        readParameter(stream, triggerName, eca, *parameter.arrayIndex, reading, depth + 1);
    }
}

void renumberPreset(std::string& value) {
    if (value.size() < 2 || !isDigit(value[value.size() - 2])) return;
    const char first = value[value.size() - 2];
    const char second = value[value.size() - 1];
    int number = first - '0';
    if (isDigit(second)) number = number * 10 + (second - '0');
    value.resize(value.size() - 2);
    if (number >= kPlayerSlots126) number -= kPlayerSlots126;
    if (number < 10) value += '0';
    value += std::to_string(number);
}

void writeEca(CStreamReader& stream, const Eca& eca) {
    stream.writeInt(eca.kind);
    if (eca.isChild) stream.writeInt(eca.groupIndex);
    stream.writeString(eca.functionName);
    stream.writeInt(eca.isEnabled);
    for (const Parameter& parameter : eca.parameters) writeParameter(stream, parameter);
    stream.writeInt(eca.childCount);
    for (const Eca& child : eca.children) writeEca(stream, child);
}

void writeParameter(CStreamReader& stream, const Parameter& parameter) {
    stream.writeInt(parameter.kind);
    stream.writeString(parameter.value);
    stream.writeInt(parameter.hasCall);
    if (parameter.hasCall != 0) {
        stream.writeInt(parameter.callKind);
        stream.writeString(parameter.callName);
        stream.writeInt(parameter.hasArguments);
        if (parameter.hasArguments != 0) {
            for (const Parameter& argument : parameter.arguments) writeParameter(stream, argument);
        }
        stream.writeInt(parameter.callTrailer);
    }
    stream.writeInt(parameter.hasIndex);
    if (parameter.hasIndex != 0) {
        assert(parameter.arrayIndex);
        writeParameter(stream, *parameter.arrayIndex);
    }
}

}  // namespace w3x
