#pragma once

// war3map.wct, the custom script text of a map: one text for the map as a
// whole, with a comment, and one text per trigger. Written in the classic
// layout, version 1.
//
// Classic layout (version v, 0 or 1):
//
//   version v
//   headerComment text, headerTextSize int32        v 1 only
//   headerText text                                 v 1, if headerTextSize
//   entry count; each: size int32, text if size is not 0
//
// Newer layout of the 1.32 editor:
//
//   marker 0x80000004, sub-version s (0 or 1)
//   headerComment, headerTextSize, headerText       s 1 only, as above
//   one entry per trigger of war3map.wtg that is not a comment, with no
//   count in front: the count and the comment flags come from the trigger
//   model, which the trigger converter filled just before
//
// 1.31.0's layout, taken only by the full conversion:
//
//   marker 0x80000001, sub-version 1
//   headerComment, headerTextSize, headerText       as above
//   count n, then int32 values
//
// It is known from one map only, with one trigger and no custom text: n is 1
// and three values 0 follow. What they mean no map shows ("n entries of
// three values" and "n sized texts, then two values" both fit), so only that
// shape is taken: n is the number of triggers of war3map.wtg that are not
// comments (as many as the 1.32 layout has entries), 3n values follow, all
// 0, and the file ends there. Whatever the values mean, no trigger then has
// custom text: each trigger gets an empty entry, as in the 1.32 layout. Any
// other content stops the run with the general message rather than be
// guessed at.
//
// A text (the header's or an entry's) is the `size` bytes that follow its
// size, exactly: 1.26 reads it so. The size usually counts the text and its
// zero byte, but editors also wrote sizes that count bytes after the first
// zero (the size of the buffer the text was in, not of the text), so a text
// is never cut at a zero byte: its bytes and its size are written back as
// they were read. A negative size, or one that reaches past the end of the
// file, stops the run with the general message.

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "driver/stream_reader.h"
#include "triggers/trigger_model.h"

namespace w3x {

// The custom text triggers' archive entry.
inline constexpr std::string_view kCustomTextEntry = "war3map.wct";

struct CustomTextEntry {
    std::int32_t size = 0;  // 0: the trigger has no custom text
    std::string text;       // exactly `size` bytes, zero bytes included
};

struct CustomTextModel {
    std::string headerComment;
    std::int32_t headerTextSize = 0;
    std::string headerText;  // exactly headerTextSize bytes
    std::vector<CustomTextEntry> entries;
};

// The one custom text model of a run.
CustomTextModel& customTextModel();

// Whether the reader of `layouts` takes a file of this version; subVersion
// counts only after a marker. 1.31.0's layout is taken with sub-version 1.
bool customTextVersionReadable(Conversion layouts, std::int32_t version, std::int32_t subVersion);

// Which conversion takes a file of `file`'s version (layoutVerdict; the
// version as readLayoutVersion reads it from the file's start).
FileVerdict customTextVerdict(const LayoutVersion& file);

// Reads a file of one of `layouts`; customTextModel() is not touched. The
// newer layouts hold no entry count: their entries are those of
// `triggerFile`'s triggers (one per trigger that is not a comment), the
// trigger file of the same map as parseTriggers read it.
CustomTextModel parseCustomText(CStreamReader& stream, Conversion layouts, const TriggerModel& triggerFile);

// Replaces customTextModel() by parseCustomText with triggerModel().
void readCustomTextTriggersAccepting(CStreamReader& stream, Conversion layouts);
// readCustomTextTriggersAccepting with the plain layouts.
void readCustomTextTriggers(CStreamReader& stream);
// Writes customTextModel() in the classic layout, version 1.
void writeCustomTextTriggers(CStreamReader& stream);

// The converter of war3map.wct; runs after the trigger converter, with the
// same layouts.
void convertCustomTextTriggersAccepting(CStreamReader& stream, Conversion layouts);
// The plain run's converter: the plain layouts.
void convertCustomTextTriggers(CStreamReader& stream);

}  // namespace w3x
