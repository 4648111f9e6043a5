#include "triggers/trigger_entries.h"

#include <cassert>
#include <string_view>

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasPrefix(const std::string& value, std::string_view prefix) {
    return value.compare(0, prefix.size(), prefix) == 0;
}

// The preset names that carry a player slot number in their last two
// characters: Player00..Player23, Force01.., Color00...
bool isNumberedPreset(const std::string& value) {
    if (value.size() == 8 && hasPrefix(value, "Player")) return true;
    if (value.size() == 7 && hasPrefix(value, "Force")) return true;
    if (value.size() == 7 && hasPrefix(value, "Color")) return true;
    return false;
}

// What stands in the converted map for a function 1.26 does not know.
std::string replacementText(const std::string& triggerName, const std::string& functionName) {
    std::string text(messages::kReplacedTrigger.view());
    text += triggerName;
    text += messages::kReplacedFunction.view();
    text += functionName;
    return text;
}

// The number of parameters the 1.32 editor gives the function; the file cannot
// be walked past a function it does not know.
std::int32_t parametersOf(const std::string& functionName) {
    const std::int32_t count = parameterCount(catalogue132(), functionName);
    if (count < 0) {
        std::string message(messages::kMissingFunction.view());
        message += functionName;
        fatalError(message);
    }
    return count;
}

bool knownTo126(const std::string& name) { return parameterCount(catalogue126(), name) != -1; }

void recordDisabled(const std::string& triggerName, const std::string& name) {
    triggerModel().disabledEntries.push_back(DisabledEntry{triggerName, name});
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

}  // namespace

std::size_t minEcaBytes(std::int32_t v, bool nested) {
    // kind, function name (its zero byte), isEnabled
    std::size_t bytes = 4 + 1 + 4;
    if (nested) bytes += 4;             // groupIndex
    if (v == kWtgVersion7) bytes += 4;  // childCount
    return bytes;
}

void readEca(CStreamReader& stream, const std::string& triggerName, Eca& eca, std::int32_t v, bool nested,
             int depth) {
    startRecord(stream, depth);
    eca.kind = stream.readInt();
    eca.isChild = nested;
    eca.groupIndex = nested ? stream.readInt() : 0;
    stream.readString(eca.functionName);
    requireWholeName(stream);
    eca.isEnabled = stream.readInt();

    eca.parameters.resize(static_cast<std::size_t>(parametersOf(eca.functionName)));
    for (Parameter& parameter : eca.parameters) {
        readParameter(stream, triggerName, eca, parameter, v, depth + 1);
    }
    if (!knownTo126(eca.functionName)) {
        recordDisabled(triggerName, eca.functionName);
        eca.parameters.clear();
        eca.isEnabled = 0;
        eca.functionName = replacementText(triggerName, eca.functionName);
    }

    if (v == kWtgVersion7) {
        eca.childCount = readRecordCount(stream, minEcaBytes(v, true), messages::kWtgEnd);
        eca.children.resize(static_cast<std::size_t>(eca.childCount));
        for (Eca& child : eca.children) readEca(stream, triggerName, child, v, true, depth + 1);
    } else {
        eca.childCount = 0;
    }
}

void readParameter(CStreamReader& stream, const std::string& triggerName, Eca& eca, Parameter& parameter,
                   std::int32_t v, int depth) {
    startRecord(stream, depth);
    parameter.kind = stream.readInt();
    stream.readString(parameter.value);
    if (parameter.kind == kPresetParameter) {
        if (mapEditorVersion() >= kEditorVersion24Players && isNumberedPreset(parameter.value)) {
            renumberPreset(parameter.value);
        }
        if (!knownTo126(parameter.value)) {
            recordDisabled(triggerName, parameter.value);
            eca.isEnabled = 0;
        }
    }

    parameter.hasCall = stream.readInt();
    if (parameter.hasCall != 0) {
        parameter.callKind = stream.readInt();
        stream.readString(parameter.callName);
        requireWholeName(stream);
        parameter.hasArguments = stream.readInt();
        // A call without arguments is never looked up, whatever its name.
        if (parameter.hasArguments != 0) {
            parameter.arguments.resize(static_cast<std::size_t>(parametersOf(parameter.callName)));
            for (Parameter& argument : parameter.arguments) {
                readParameter(stream, triggerName, eca, argument, v, depth + 1);
            }
            if (!knownTo126(parameter.callName)) {
                recordDisabled(triggerName, parameter.callName);
                parameter.arguments.clear();
                parameter.callName = replacementText(triggerName, parameter.callName);
                eca.isEnabled = 0;
            }
        }
        parameter.callTrailer = v == kWtgVersion7 ? stream.readInt() : 0;
    }

    parameter.hasIndex = stream.readInt();
    if (parameter.hasIndex != 0) {
        parameter.arrayIndex = std::make_unique<Parameter>();
        readParameter(stream, triggerName, eca, *parameter.arrayIndex, v, depth + 1);
    }
}

void renumberPreset(std::string& value) {
    if (value.size() < 2 || !isDigit(value[value.size() - 2])) return;
    const char first = value[value.size() - 2];
    const char second = value[value.size() - 1];
    int number = first - '0';
    if (isDigit(second)) number = number * 10 + (second - '0');
    value.resize(value.size() - 2);
    if (number >= 12) number -= 12;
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
