#pragma once

// The model of war3map.wtg: a map's trigger categories, global variables and
// triggers, each trigger with its events, conditions and actions. The trigger
// converter fills it from either layout of the file and writes it in the
// classic layout; the custom text converter, which runs next, walks the same
// trigger list, because a newer war3map.wct has no entry count of its own.
//
// All integers are int32 and all texts byte strings; flags that the tool does
// not interpret pass through unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "driver/file_verdict.h"
#include "driver/stream_reader.h"

namespace w3x {

// The 1.32 editor writes this value where the classic layouts of war3map.wtg
// and war3map.wct have their format version.
inline constexpr std::int32_t kNewerLayoutMarker = static_cast<std::int32_t>(0x80000004u);
// 1.31.0's editor, the first to write the newer layouts, marked them with this.
inline constexpr std::int32_t kNewerLayoutMarker1310 = static_cast<std::int32_t>(0x80000001u);

// The layouts the trigger readers take, by the conversion (driver/conversion.h).
// Plain: those a plain run has always read (the classic layouts and the newer
// ones marked kNewerLayoutMarker). Full: also 1.31.0's, marked
// kNewerLayoutMarker1310, of which war3map.wtg is the 1.32 tree and
// war3map.wct is known from a single map (custom_text.h).

// Whether `layouts` read `version` as a marker of the newer layouts, after
// which comes a sub-version.
inline bool isNewerLayoutMarker(Conversion layouts, std::int32_t version) {
    return version == kNewerLayoutMarker ||
           (layouts == Conversion::Full && version == kNewerLayoutMarker1310);
}

// The version of a trigger file and, behind a marker of the newer layouts,
// its sub-version (0 otherwise).
struct LayoutVersion {
    std::int32_t version = 0;
    std::int32_t subVersion = 0;
};

// Reads the version and, behind a marker that `layouts` read as one, the
// sub-version.
inline LayoutVersion readLayoutVersion(CStreamReader& stream, Conversion layouts) {
    LayoutVersion file;
    file.version = stream.readInt();
    if (isNewerLayoutMarker(layouts, file.version)) file.subVersion = stream.readInt();
    return file;
}

// Which conversion takes a trigger file of `file`'s version, by `readable`,
// its reader's answer for each of the layouts: 1.26 reads the classic ones
// the plain run reads, the plain run converts the newer one, and the full
// conversion alone 1.31.0's.
inline FileVerdict layoutVerdict(bool (*readable)(Conversion, std::int32_t, std::int32_t),
                                 const LayoutVersion& file) {
    if (readable(Conversion::Plain, file.version, file.subVersion)) {
        return file.version == kNewerLayoutMarker ? FileVerdict::ConvertedByRun : FileVerdict::ReadBy126;
    }
    if (readable(Conversion::Full, file.version, file.subVersion)) {
        return FileVerdict::ConvertedByFull;
    }
    return FileVerdict::TakenByNeither;
}

// Reign of Chaos's editor wrote format version 4 (in the tree layout of 1.32,
// sub-version 4 has the same fields).
inline constexpr std::int32_t kWtgVersion4 = 4;
// The Frozen Throne's editor (format version 7) added comment flags, array
// sizes, nested entries and a trailing value after every call.
inline constexpr std::int32_t kWtgVersion7 = 7;

// One parameter of an entry or of a call. A parameter can call a function
// with arguments of its own and can carry an array index, itself a parameter.
struct Parameter {
    std::int32_t kind = 0;  // 0 marks a preset; other values are copied
    std::string value;      // for a preset, its name
    std::int32_t hasCall = 0;
    // The call, only when hasCall is not 0.
    std::int32_t callKind = 0;
    std::string callName;  // function called, or the replacement text
    std::int32_t hasArguments = 0;
    std::vector<Parameter> arguments;
    std::int32_t callTrailer = 0;  // version 7 only; 0 otherwise
    std::int32_t hasIndex = 0;
    std::unique_ptr<Parameter> arrayIndex;  // present exactly when hasIndex is not 0
};

// One event, condition or action: a call of a named trigger function.
struct Eca {
    std::int32_t kind = 0;
    bool isChild = false;         // a nested entry has a group index in the file
    std::int32_t groupIndex = 0;  // 0 for a top-level entry
    std::string functionName;     // function called, or the replacement text
    std::int32_t isEnabled = 0;
    std::vector<Parameter> parameters;
    std::int32_t childCount = 0;  // version 7 only; 0 otherwise
    std::vector<Eca> children;
};

struct TriggerCategory {
    std::int32_t index = 0;  // what Trigger::categoryIndex refers to
    std::string name;
    std::int32_t isComment = 0;
};

struct TriggerVariable {
    std::string name;
    std::string typeName;
    std::int32_t flag = 0;  // 0 when 1.26 does not know typeName
    std::int32_t isArray = 0;
    std::int32_t arraySize = 1;
    std::int32_t isInitialized = 0;
    std::string initialValue;
};

struct Trigger {
    std::string name;
    std::string description;
    std::int32_t isComment = 0;
    std::int32_t isEnabled = 0;
    std::int32_t isCustomText = 0;
    std::int32_t isInitiallyOff = 0;
    std::int32_t runOnMapInit = 0;
    std::int32_t categoryIndex = 0;
    std::int32_t ecaCount = 0;
    std::vector<Eca> ecas;
};

// An entry the reader disabled for 1.26: the trigger it belongs to and the
// name 1.26 does not know, a function or call (replaced by the note) or a
// preset (kept, after any renumbering). One record per name, in file order.
struct DisabledEntry {
    std::string triggerName;
    std::string name;
};

struct TriggerModel {
    std::vector<TriggerCategory> categories;
    std::vector<TriggerVariable> variables;
    std::vector<Trigger> triggers;
    // Not written to the file: the entries the reader disabled for 1.26, in
    // file order. The survey takes them from the model parseTriggers returns,
    // for the check report; the run's own model keeps them unread.
    std::vector<DisabledEntry> disabledEntries;
};

// The one trigger model of a run: filled by convertTriggers, read afterwards
// by convertCustomTextTriggers, which empties it when done.
TriggerModel& triggerModel();

}  // namespace w3x
