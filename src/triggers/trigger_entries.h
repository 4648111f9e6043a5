#pragma once

// The entries of a trigger (its events, conditions and actions) and their
// parameters. Both layouts of war3map.wtg store them alike, in format
// version v (4 or 7):
//
//   entry       kind int32
//               groupIndex int32               nested entries only
//               functionName text
//               isEnabled int32
//               n parameters                   n from the 1.32 catalogue
//               childCount int32, children     version 7 only
//
//   parameter   kind int32                     0: a preset
//               value text
//               hasCall int32
//               callKind int32, callName text,
//               hasArguments int32             if hasCall
//               m arguments                    if hasCall and hasArguments;
//                                              m from the 1.32 catalogue
//               callTrailer int32              version 7, if hasCall
//               hasIndex int32
//               one parameter                  if hasIndex: the array index
//
// The file does not say how many parameters a function takes, so every name
// is looked up in the 1.32 catalogue; a name it lacks cannot be walked past.
// While reading, the entries are made loadable by 1.26:
//   - a function or call that 1.26 does not know keeps its place but loses its
//     arguments, its name becomes "\nTrigger: <trigger>\nFunction: <name>",
//     and the entry holding it is disabled (read again, such a note is a
//     function without parameters, left as it is);
//   - a preset 1.26 does not know disables the entry holding it;
//   - maps from editors with 24 player slots get their player, force and
//     colour presets 12 to 23 renumbered to 00 to 11.
// A nested entry is its own entry: what it holds disables it, not its parent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/stream_reader.h"
#include "triggers/trigger_model.h"

namespace w3x {

// The fewest bytes an entry can occupy in the file (a function without
// parameters and without children), for checking entry counts.
std::size_t minEcaBytes(std::int32_t v, bool nested);

// What the entry readers need beside the bytes: the format version, the
// editor version that decides the preset slots (as mapEditorVersion() gives
// it), and the list of the trigger model that records the entries they
// disable.
struct EntryReading {
    std::int32_t v = 0;
    std::int32_t editorVersion = 0;
    std::vector<DisabledEntry>& disabled;
};

// Reads one entry. `triggerName` goes into replacement texts; `nested` is
// true for an entry inside another one. `depth` counts the entries, calls
// and array indexes around this one (0 for a trigger's own entries); a
// nesting far deeper than any editor writes stops the run as a damaged map.
void readEca(CStreamReader& stream, const std::string& triggerName, Eca& eca, const EntryReading& reading,
             bool nested, int depth = 0);

// Reads one parameter; `eca` is the entry that holds it, directly or through
// calls and array indexes, and is the one its checks disable.
void readParameter(CStreamReader& stream, const std::string& triggerName, Eca& eca, Parameter& parameter,
                   const EntryReading& reading, int depth);

// The rules that make an entry loadable by 1.26, applied by the readers:
//
// The text that stands in the converted map for a function 1.26 does not
// know: "\nTrigger: <trigger>\nFunction: <function>".
std::string replacementText(const std::string& triggerName, const std::string& functionName);

// True for a text of that shape. A converted map holds it where the function
// was; read again, it is a function without parameters that 1.26 may keep, so
// converting a converted map changes nothing.
bool isReplacementText(std::string_view name);

// Disables the entry because of `name`, a function, call or preset 1.26
// lacks, and records it in `disabled`.
void disableEntry(Eca& eca, const std::string& triggerName, const std::string& name,
                  std::vector<DisabledEntry>& disabled);

// For a map from an editor with 24 player slots, a player, force or colour
// preset of slot 12 to 23 becomes the one of slot 0 to 11 (renumberPreset);
// other values and maps from older editors keep the value.
void lowerPresetSlot(std::string& value, std::int32_t editorVersion);

// The last two characters of a preset name as a player number: 12 and above
// lose 12 and the number is written back with two digits ("Player17" becomes
// "Player05", "Player5x" becomes "Player05"). A name whose next-to-last
// character is not a digit stays as it is.
void renumberPreset(std::string& value);

// Writers of the same layouts, always format version 7.
void writeEca(CStreamReader& stream, const Eca& eca);
void writeParameter(CStreamReader& stream, const Parameter& parameter);

}  // namespace w3x
