#pragma once

// war3map.wtg, the trigger file, read in either of its two layouts into
// TriggerModel and written in the classic layout, format version 7.
//
// Classic layout (format version v, 4 or 7; the writer always writes 7):
//
//   magic "WTG!", version v
//   category count; each: index int32, name text, isComment int32 (v 7)
//   one int32 (written as 2)
//   variable count; each: name text, typeName text, flag int32, isArray
//     int32, arraySize int32 (v 7), isInitialized int32, initialValue text
//   trigger count; each: name text, description text, isComment int32 (v 7),
//     isEnabled, isCustomText, isInitiallyOff, runOnMapInit, categoryIndex,
//     ecaCount int32, then ecaCount entries (trigger_entries.h)
//
// Tree layout of the 1.32 editor (sub-version v, 4 or 7):
//
//   magic, marker 0x80000004, sub-version v, four int32 (skipped)
//   five blocks: int32, count n, n int32 (all ignored)
//   three int32 (ignored)
//   variable count; each: the classic variable record, then two int32
//   element count E (the root element included), the root element: int32,
//     int32, text, int32, int32, and one more int32 with v 7
//   E - 1 elements, each an int32 kind and then
//     4   category: id int32, name text, isComment int32 (v 7), two int32
//     8   trigger, 16 comment, 32 script: the classic trigger record with one
//         more int32 after isComment, and the id of the parent element
//         where the classic record has its categoryIndex
//     64  variable: int32, text, int32 (the variables came above)
//     any other kind: nothing more
//
// 1.31.0's editor wrote the same tree, sub-version 7, under the marker
// 0x80000001 (its header's counts may be 0 although the elements exist; the
// reader uses none of them). Only the full conversion takes that marker.
//
// The tree's categories nest; 1.26 knows only a flat list. Every category
// becomes a top-level one, numbered in file order, and each trigger belongs
// to the category element that is its immediate parent (category 0 when the
// parent is not a category). Comment and script elements become ordinary
// triggers.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <string_view>

#include "driver/object_id.h"
#include "driver/stream_reader.h"
#include "triggers/trigger_model.h"

namespace w3x {

// The trigger file's archive entry.
inline constexpr std::string_view kTriggersEntry = "war3map.wtg";
// The magic every editor writes in front of either layout. The readers skip
// it (a file is read by its version); the survey tells a file of another
// kind by it.
inline constexpr ObjectId kTriggersMagic = "WTG!";

// The classic layout's reader, from just after the version; it fills
// triggerModel(). (The tree layout is read through parseTriggers alone.)
void readClassicTriggers(CStreamReader& stream, std::int32_t v);

// The rules of the readers that change values:
//
// A variable keeps its flag when 1.26 knows its type, and loses it (0)
// otherwise; its values stay.
std::int32_t variableFlagFor126(const std::string& typeName, std::int32_t flag);
// The flat category of a tree trigger: the number the category element
// `parentId` got (categoryOfElement maps element ids to numbers), or 0 when
// the parent is no category (the root, a missing id).
std::int32_t flatCategoryIndex(const std::unordered_map<std::int32_t, std::int32_t>& categoryOfElement,
                               std::int32_t parentId);

// Writes triggerModel() in the classic layout, format version 7.
void writeTriggers(CStreamReader& stream);

// Whether the readers of `layouts` take a file of this version; subVersion
// counts only after a marker.
bool triggerVersionReadable(Conversion layouts, std::int32_t version, std::int32_t subVersion);

// The version of the file in `stream`, behind its magic, and the sub-version
// behind a marker that `layouts` read as one.
LayoutVersion triggerFileVersion(CStreamReader& stream, Conversion layouts);

// Which conversion takes a file of that version (layoutVerdict).
FileVerdict triggerFileVerdict(const LayoutVersion& file);

// Reads a whole file, from its magic, in one of `layouts`, for a map of
// `editorVersion` (as mapEditorVersion() gives it, which decides the preset
// slots); triggerModel() is not touched. Stops the run as convertTriggers
// does.
TriggerModel parseTriggers(CStreamReader& stream, Conversion layouts, std::int32_t editorVersion);

// Replaces triggerModel() by parseTriggers of the map's editor version.
void readTriggersAccepting(CStreamReader& stream, Conversion layouts);

// The converter of war3map.wtg: readTriggersAccepting, then writeTriggers.
// Stops the run on a version it does not know, on a function the 1.32
// catalogue lacks and on a file that ends early.
void convertTriggersAccepting(CStreamReader& stream, Conversion layouts);
// The plain run's converter: convertTriggersAccepting with the plain layouts.
void convertTriggers(CStreamReader& stream);

// convertTriggers once more, on a file it wrote, in place of the model it
// wrote the file from: the trigger model then holds what the file holds,
// which is all the custom text converter walks. The notes that replaced functions
// 1.26 lacks are read as functions without parameters (trigger_entries.h).
// For a file that convertTriggers wrote, the bytes it writes are those it
// was given.
void reconvertWrittenTriggers(CStreamReader& stream);

}  // namespace w3x
